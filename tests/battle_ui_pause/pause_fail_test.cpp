// The pause screen pushed over a battle and the failure layer: continue
// pops once however often it is pressed, quit leaves for the hub from the
// suspended battle, the failure layer swallows what lies below it, and a
// party can be revived each time it falls.

#include "app/LoadingScene.h"
#include "battle_ui/LayerFail.h"
#include "battle_ui/LayerStop.h"
#include "engine/ui/widgets.h"
#include "tests/battle_ui_hud/ui_env.h"

namespace ui = engine::ui;
using TouchType = engine::ui::TouchEventType;

// Tests what happens when a battle is suspended or lost. Pausing pushes a scene over the battle,
// so the size of the director's scene stack tells whether the battle is covered (2) or stands
// alone (1), while GameScene::gameTime tells whether it is running. The helpers find the pause
// layer in the running scene, press its buttons, and bring the party down until the failure layer
// shows. Outcomes are read from the running scene and from BattleSummary.
class PauseFailTest : public BattleUiTest {
protected:
    // Gives null when the running scene has no pause layer directly below it, as is the case while
    // the battle itself runs.
    LayerStop* pauseLayer() {
        engine::Scene* top = engine::Director::instance().getRunningScene();
        // Without a running scene the loop walks an empty vector.
        for (engine::Node* c : top ? top->getChildren() : std::vector<engine::Node*>{})
            if (auto* stop = dynamic_cast<LayerStop*>(c)) return stop;
        return nullptr;
    }
    ui::Widget* stopButton(LayerStop* stop, int tag) {
        return ui::findByTag<ui::Widget>(stop->getRootNode(), tag);
    }
    // Calls the layer's handler directly, with no hit test by the dispatcher, so the press arrives
    // wherever the button is drawn.
    void press(LayerStop* stop, int tag) {
        ui::Widget* b = stopButton(stop, tag);
        stop->touchEvent(b, TouchType::Began);
        stop->touchEvent(b, TouchType::Ended);
    }
    // Kills the whole party and steps until the failure layer shows.
    bool fallAndWaitForFailure() {
        // The HP of the whole party is gone before the first hero enters the dying state, so no
        // hero dies while another still has HP.
        for (SpriteBase* h : run()->getHeroVector()) h->getPro()[1] = 0.f;
        for (SpriteBase* h : run()->getHeroVector()) static_cast<SpriteHero*>(h)->setState(SpriteHero::kDie);
        // Waits at most 600 frames, or 12 seconds of game time; after that the caller's assertion
        // fails and the test does not hang.
        for (int i = 0; i < 600; ++i) {
            step();
            if (battle_->getLayerFail()->isVisible()) return true;
        }
        return false;
    }
};

TEST_F(PauseFailTest, ThePauseButtonPushesAPauseSceneThatHoldsTheBattle) {
    // The pause button is hidden while the prologue is pending (a fresh save).
    GameData::getInstance()->saveIsShiWan(false);
    ASSERT_NE(openBattle(0, 0), nullptr);
    step(5);
    tap(hudNode(LayerUiData::kTagPause));
    step();
    auto& director = engine::Director::instance();
    EXPECT_EQ(director.getSceneStackSize(), 2u);
    LayerStop* stop = pauseLayer();
    ASSERT_NE(stop, nullptr);
    // The layer's opening animation has to finish before its scale is checked.
    stepSeconds(0.4f);
    EXPECT_FLOAT_EQ(stop->getScale(), 1.f) << "grown to 1.1 and settled at 1.0";
    const float time = GameScene::gameTime;
    stepSeconds(1.f);
    EXPECT_FLOAT_EQ(GameScene::gameTime, time) << "the battle does not run under the pause screen";
}

TEST_F(PauseFailTest, ContinuePressedTwiceWithinAThirdOfASecondPopsOnce) {
    ASSERT_NE(openBattle(0, 0), nullptr);
    step(5);
    // Called directly, so it does not matter that a fresh save hides the pause button.
    hud()->pauseView();
    step();
    stepSeconds(0.4f);
    LayerStop* stop = pauseLayer();
    ASSERT_NE(stop, nullptr);
    press(stop, LayerStop::kTagContinue);
    EXPECT_TRUE(stop->getIsBusy());
    // Long enough for some frames to pass, short enough that the first press has not yet popped
    // the scene.
    stepSeconds(0.1f);
    press(stop, LayerStop::kTagContinue);  // ignored: busy
    press(stop, LayerStop::kTagQuit);      // ignored as well
    stepSeconds(0.5f);
    auto& director = engine::Director::instance();
    // Popping twice would have removed the battle as well and left the director without a scene.
    EXPECT_EQ(director.getSceneStackSize(), 1u);
    EXPECT_EQ(director.getRunningScene(), battle_) << "the battle is back, not popped as well";
    EXPECT_FALSE(director.isEnded());
    const float time = GameScene::gameTime;
    // Ten frames add 0.2 s if the battle runs; under the pause screen the time stood still.
    step(10);
    EXPECT_GT(GameScene::gameTime, time) << "and it runs again";
}

TEST_F(PauseFailTest, QuitFromThePauseScreenReachesTheHubPath) {
    ASSERT_NE(openBattle(0, 0), nullptr);
    step(5);
    hud()->pauseView();
    step();
    stepSeconds(0.4f);
    LayerStop* stop = pauseLayer();
    ASSERT_NE(stop, nullptr);
    press(stop, LayerStop::kTagQuit);
    bool loadingHub = false;
    // The scene is checked after each frame, for up to 1.2 s, and the loop stops as soon as the
    // loading scene appears. Scene id 1 leads to the hub, while openBattle uses 0 for a battle.
    for (int i = 0; i < 60 && !loadingHub; ++i) {
        step();
        auto* loading = dynamic_cast<LoadingScene*>(engine::Director::instance().getRunningScene());
        loadingHub = loading && loading->getSceneId() == 1;
    }
    EXPECT_TRUE(loadingHub) << "quit leads to the loading scene towards the hub";
    EXPECT_EQ(engine::Director::instance().getSceneStackSize(), 1u)
        << "the pause scene and the battle are gone";
}

TEST_F(PauseFailTest, TheFailureLayerSwallowsPressesOnTheHudBelowIt) {
    GameData::getInstance()->saveIsShiWan(false);  // the pause button shows
    ASSERT_NE(openBattle(0, 0), nullptr);
    step(5);
    auto& d = engine::Director::instance().getEventDispatcher();
    ui::Widget* jump = ui::findByTag<ui::Widget>(hud()->getRootNode(), LayerUiData::kTagJump);
    ASSERT_NE(jump, nullptr);
    // Without the layer, the jump button writes its order.
    d.dispatchTouchBegan(3, centreOf(jump));
    // The jump button writes order 17 while it is held, and letting go puts back 0. This shows the
    // press works before the layer is there to stop it.
    EXPECT_EQ(GameRun::getMoveOrder(), 17);
    d.dispatchTouchEnded(3, centreOf(jump));
    EXPECT_EQ(GameRun::getMoveOrder(), 0);

    // Shows the layer without killing the party, so the layer is what differs between this press
    // and the one before.
    battle_->setShowLayerFail(true);
    step();
    d.dispatchTouchBegan(3, centreOf(jump));
    EXPECT_EQ(GameRun::getMoveOrder(), 0) << "the press never reaches the HUD";
    d.dispatchTouchEnded(3, centreOf(jump));
    // The pause button is covered as well.
    ASSERT_TRUE(hudNode(LayerUiData::kTagPause)->isVisible());
    tap(hudNode(LayerUiData::kTagPause));
    step();
    EXPECT_EQ(engine::Director::instance().getSceneStackSize(), 1u);
    // Keys drive the same buttons: they stop under the layer too.
    EXPECT_FALSE(hud()->pressButton(LayerUiData::kTagJump, true));
    EXPECT_EQ(GameRun::getMoveOrder(), 0);
}

TEST_F(PauseFailTest, APartyCanBeRevivedEachTimeItFalls) {
    ASSERT_NE(openBattle(0, 0), nullptr);
    step(5);
    // The second round shows that nothing left over from the first revive blocks the next defeat
    // or the next revive.
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(fallAndWaitForFailure()) << "round " << round;
        EXPECT_TRUE(GameScene::_isFail);
        LayerFail* fail = battle_->getLayerFail();
        tap(ui::findNodeByTag(fail->getRootNode(), LayerFail::kTagRevive));
        // The layer is gone as soon as the tap is handled, while the failure flag is checked only
        // after two more frames.
        EXPECT_FALSE(fail->isVisible()) << "round " << round;
        step(2);
        EXPECT_FALSE(GameScene::_isFail) << "round " << round;
        EXPECT_GT(hero(0)->getPro()[1], 0.f) << "round " << round;
        ASSERT_FALSE(BattleSummary::entries().empty());
        // Both revives count in the same battle's entry: 1 after the first round, 2 after the
        // second.
        EXPECT_EQ(BattleSummary::entries().back().revives, round);
        // For 0.6 s more the layer must stay away; a party still taken for dead would bring it
        // back.
        step(30);
        EXPECT_FALSE(fail->isVisible()) << "the battle goes on, round " << round;
    }
    // After two revives the bonus is still 0.5, so it does not add up with each one.
    EXPECT_FLOAT_EQ(SpriteHero::bonusAttrPer, 0.5f) << "the revive bonus stays";
}

TEST_F(PauseFailTest, GivingUpLeavesForTheHub) {
    ASSERT_NE(openBattle(0, 0), nullptr);
    step(5);
    ASSERT_TRUE(fallAndWaitForFailure());
    LayerFail* fail = battle_->getLayerFail();
    tap(ui::findNodeByTag(fail->getRootNode(), LayerFail::kTagGiveUp));
    step(3);
    auto* loading = dynamic_cast<LoadingScene*>(engine::Director::instance().getRunningScene());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getSceneId(), 1);
    ASSERT_FALSE(BattleSummary::entries().empty());
    // Giving up closes the battle's entry as a loss, and the entry can still be read after the
    // scene has changed.
    EXPECT_EQ(BattleSummary::entries().back().result, "loss");
}
