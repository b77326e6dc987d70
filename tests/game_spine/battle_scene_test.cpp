// The battle scene on the real level 0 map with the real actors: the layer
// table, the party, the parallax after a frame, the card and result layers,
// and the endless transfer.

#include "app/LoadingScene.h"
#include "battle/Joystick.h"
#include "battle/LayerEffe.h"
#include "battle/SpriteHero.h"
#include "battle_ui/LayerCard.h"
#include "battle_ui/LayerFail.h"
#include "battle_ui/LayerSucceed.h"
#include "battle_ui/LayerUiData.h"
#include "engine/core/physics.h"
#include "engine/render/grid_node.h"
#include "map/LayerBg.h"
#include "map/LayerFar.h"
#include "map/LayerFg.h"
#include "map/LayerMap.h"
#include "platform/HostBridge.h"
#include "script/Script.h"
#include "spine_env.h"

// createScene() takes no arguments: the map comes from the static GameScene::_maplayer and the
// party from GlobalsData. SetUp therefore fills both and loads the armatures before a test body
// builds a scene.
class BattleSceneTest : public SpineEnvTest {
protected:
    void SetUp() override {
        SpineEnvTest::SetUp();
        GlobalsData::_curLevel = 0;
        GameScene::_maplayer = LayerMap::create(0, 0);
        ASSERT_NE(GameScene::_maplayer, nullptr);
        // The tests drain the autorelease pool between scenes, so the map needs a reference of its
        // own to outlive the drains; TearDown gives it back.
        GameScene::_maplayer->retain();
        GlobalsData::_heroIDP01 = 0;
        GlobalsData::_heroIDP02 = 1;
        // What the loading scene would have loaded, at once.
        for (const pathType& e : LoadingScene::buildLoadList(0))
            if (e.type == pathType::kArmature) engine::ArmatureLibrary::instance().loadResources(e.path, 4);
        engine::ArmatureLibrary::instance().loadResources("hero/tangseng/tangseng", 4);
        engine::ArmatureLibrary::instance().loadResources("arm/3hskillword/3hskillword", 4);
    }
    void TearDown() override {
        // Scenes that never ran go first, while their listeners still exist.
        engine::AutoreleasePool::instance().drain();
        // The reset lets go of the running scene, and the drain after it clears what that leaves
        // in the pool. The map is released last because the scenes refer to it.
        engine::Director::instance().reset();
        engine::AutoreleasePool::instance().drain();
        if (GameScene::_maplayer) GameScene::_maplayer->release();
        GameScene::_maplayer = nullptr;
        SpineEnvTest::TearDown();
    }
};

TEST_F(BattleSceneTest, LayersStackInTheirOrderWithTheWorldInsideTheGridNode) {
    GameScene* scene = GameScene::createScene();
    ASSERT_NE(scene, nullptr);
    engine::GridNode* grid = scene->getGridNodeTarget();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getParent(), scene);
    EXPECT_EQ(grid->getLocalZOrder(), -1);
    // Z values compare among siblings alone. The four rows under the grid (-1 to 3) order the
    // world, and the grid itself sits at -1 in the scene, so the whole world draws below the
    // scene's own layers at 4 to 10.
    struct Row {
        engine::Node* layer;
        engine::Node* parent;
        int z;
    } rows[] = {
        {scene->getLayerFar(), grid, -1},     {scene->getLayerBg(), grid, 0},
        {scene->getGameRun(), grid, 1},       {scene->getLayerFg(), grid, 3},
        {scene->getLayerEffe(), scene, 4},    {scene->getLayerUiData(), scene, 5},
        {scene->getLayerSucceed(), scene, 6}, {scene->getLayerFail(), scene, 7},
        {scene->getCardLayer(), scene, 8},    {scene->getLayerScript(), scene, 10},
    };
    for (const Row& r : rows) {
        ASSERT_NE(r.layer, nullptr) << r.z;
        EXPECT_EQ(r.layer->getParent(), r.parent) << r.z;
        EXPECT_EQ(r.layer->getLocalZOrder(), r.z);
    }
    EXPECT_FALSE(scene->getLayerFail()->isVisible());
    EXPECT_FALSE(scene->getLayerSucceed()->isVisible());
    EXPECT_FALSE(scene->getCardLayer()->isVisible());
    EXPECT_EQ(scene->getLayerMap(), GameScene::_maplayer);
    ASSERT_NE(scene->getPhysicsWorld(), nullptr);
    EXPECT_EQ(scene->getPhysicsWorld()->getGravity(), engine::Vec2(0.f, 0.f));
    EXPECT_TRUE(scene->getPhysicsWorld()->isAutoStep());

    // Bounds from the map; every decoration of drawing layer 0 or 1 is shown once.
    const engine::Size map = GameScene::_maplayer->getMapContentSize();
    EXPECT_EQ(GameScene::limitRect, engine::Rect(0, 0, map.width, map.height));
    EXPECT_EQ(GameScene::_MapContenSize, map);
    // Adding a comparison adds 0 or 1. A decoration whose getLay() is neither 0 nor 1 counts for
    // neither side, so the size checks also fail if such a piece is put into one of the two
    // layers.
    size_t back = 0, front = 0;
    for (ObjType* d : GameScene::_maplayer->getDecorations()) {
        back += d->getLay() == 0;
        front += d->getLay() == 1;
    }
    EXPECT_EQ(scene->getLayerBg()->getDecorations().size(), back);
    EXPECT_EQ(scene->getLayerFg()->getDecorations().size(), front);
}

TEST_F(BattleSceneTest, PartyFollowsTheChosenHeroes) {
    struct Case {
        // -1 leaves a slot empty. With {-1, 2} the second choice moves up and becomes the
        // controlled hero; with {-1, -1} the party falls back to hero 0, so there is still someone
        // to control.
        int p1, p2;
        std::vector<int> heroes;
    } cases[] = {{0, 1, {0, 1}}, {-1, 2, {2}}, {-1, -1, {0}}, {1, -1, {1}}};
    for (const Case& c : cases) {
        GlobalsData::_heroIDP01 = c.p1;
        GlobalsData::_heroIDP02 = c.p2;
        GameScene* scene = GameScene::createScene();
        ASSERT_NE(scene, nullptr);
        GameRun* run = scene->getGameRun();
        auto& heroes = run->getHeroVector();
        ASSERT_EQ(heroes.size(), c.heroes.size()) << c.p1 << "," << c.p2;
        for (size_t i = 0; i < heroes.size(); ++i) EXPECT_EQ(heroes.at(i)->getObjId(), c.heroes[i]);
        EXPECT_EQ(run->getCurHeroActor(), heroes.at(0));
        EXPECT_TRUE(run->getCurHero()->getIsControl());
        EXPECT_EQ(heroes.at(0)->getParent(), run);
        EXPECT_TRUE(run->getObjVector().contains(heroes.at(0)));
        if (heroes.size() == 2) {
            EXPECT_FALSE(static_cast<SpriteHero*>(heroes.at(1))->getIsControl());
            EXPECT_FLOAT_EQ(heroes.at(1)->getPositionX(), heroes.at(0)->getPositionX() - 60);
        }
        // The scene never ran, so this drain destroys it before the next case changes the hero ids
        // and builds another.
        engine::AutoreleasePool::instance().drain();
    }
}

TEST_F(BattleSceneTest, ParallaxFollowsTheCameraAfterEachFrame) {
    GameScene* scene = GameScene::createScene();
    ASSERT_NE(scene, nullptr);
    auto& director = engine::Director::instance();
    director.runWithScene(scene);
    GameRun* run = scene->getGameRun();
    // Far enough right that the camera has to leave the left edge: centred on 2500 the world would
    // stand at 640 - 2500 = -1860. Map bounds or a field's pan can give another value, so the test
    // asks just for a negative x and compares the layers with the x it reads.
    run->getCurHeroActor()->setPositionX(2500);
    for (int i = 0; i < 3; ++i) director.mainLoopStep(0.02f);
    const float x = run->getPositionX();
    EXPECT_LT(x, 0);
    EXPECT_FLOAT_EQ(scene->getLayerBg()->getPositionX(), x);
    EXPECT_FLOAT_EQ(scene->getLayerFg()->getPositionX(), x);
    float xs[3];
    // The far layer moves at half the camera's speed: with the world at -1000, copyPositions gets
    // -500. The expected places come from the layer's own function, so this checks which offset it
    // is fed and not the arithmetic inside it.
    LayerFar::copyPositions(x * 0.5f, 1280, xs);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(scene->getLayerFar()->getCopy(i)->getPositionX(), xs[i]);
    EXPECT_GT(GameScene::gameTime, 0.f);
}

TEST_F(BattleSceneTest, HidingTheCardsDoesNotBringTheResultBack) {
    GameScene* scene = GameScene::createScene();
    ASSERT_NE(scene, nullptr);
    // The result layer starts hidden. Without showing it first, the check that the cards hide it
    // would pass even if they did nothing to it.
    scene->getLayerSucceed()->setVisible(true);
    scene->setShowLayerCard(true);
    EXPECT_TRUE(scene->getCardLayer()->isVisible());
    EXPECT_FALSE(scene->getLayerSucceed()->isVisible());
    scene->setShowLayerCard(false);
    EXPECT_FALSE(scene->getCardLayer()->isVisible());
    EXPECT_FALSE(scene->getLayerSucceed()->isVisible());
}

TEST_F(BattleSceneTest, EndlessTransferStoresTheRecordOnlyWhenBeaten) {
    GlobalsData::_curFightingType = 2;
    // {7, 5}: a shorter run leaves the record at 7. {5, 5}: a tie changes nothing. {5, 8}: the
    // longer run replaces it. The counters are static and outlive a scene, so the loop sets them
    // afresh for each case.
    struct Case {
        int stored, run, after;
    } cases[] = {{7, 5, 7}, {5, 5, 5}, {5, 8, 8}};
    for (const Case& c : cases) {
        GameData::getInstance()->saveEndlessWave(c.stored);
        GameScene::_endlessWaveCount = c.run;
        GameScene::_endlessBossCount = 2;
        GameScene* scene = GameScene::createScene();
        ASSERT_NE(scene, nullptr);
        scene->gotoTransferScene(0);
        EXPECT_EQ(GameData::getInstance()->getEndlessWave(), c.after) << c.stored << " " << c.run;
        EXPECT_EQ(GameScene::_endlessBossCount, 3);
        // The test does not pin the next level but checks its range: 0 to 15 without 5 and 11,
        // which leaves 14 possible levels.
        EXPECT_NE(GlobalsData::_curLevel, 5);
        EXPECT_NE(GlobalsData::_curLevel, 11);
        EXPECT_GE(GlobalsData::_curLevel, 0);
        EXPECT_LE(GlobalsData::_curLevel, 15);
        // A scene change takes effect at the next main loop step; before it getRunningScene()
        // would not yet give the loading scene.
        engine::Director::instance().mainLoopStep(0.02f);
        EXPECT_NE(dynamic_cast<LoadingScene*>(engine::Director::instance().getRunningScene()), nullptr);
        engine::AutoreleasePool::instance().drain();
    }
}

namespace {
// Counts the exit requests the battle scene sends to the host.
class ExitCountingBridge : public HostBridge {
public:
    int exits = 0;

protected:
    bool doOpenAD(int) override { return true; }
    bool doCallGameExit() override {
        ++exits;
        return true;
    }
    bool doShowMoreGame() override { return true; }
    bool doSendEvent(Event, int) override { return true; }
};
}  // namespace

TEST_F(BattleSceneTest, BattleKeysNeverAskForTheExitDialogButBackDoes) {
    auto owned = std::make_unique<ExitCountingBridge>();
    // install() takes the ownership, so this raw pointer is the way to read the counter. It is
    // valid until install(nullptr) at the end, after the last read.
    ExitCountingBridge* bridge = owned.get();
    HostBridge::install(std::move(owned));
    GameScene* scene = GameScene::createScene();
    ASSERT_NE(scene, nullptr);
    engine::Director::instance().runWithScene(scene);
    engine::Director::instance().mainLoopStep(0.02f);
    auto& dispatcher = engine::Director::instance().getEventDispatcher();
    for (engine::KeyCode key : {engine::KeyCode::Left, engine::KeyCode::Right, engine::KeyCode::J,
                                engine::KeyCode::Space, engine::KeyCode::K, engine::KeyCode::Tab}) {
        // Both halves of a stroke are sent, since Escape below asks for the exit on its release
        // alone and a battle key could slip through the same way.
        dispatcher.dispatchKeyPressed(key);
        dispatcher.dispatchKeyReleased(key);
    }
    EXPECT_EQ(bridge->exits, 0);
    // Nor when the stick does not take them (its node paused): the scene
    // itself passes on only keys bound to no control.
    ASSERT_NE(scene->getLayerUiData()->getJoystick(), nullptr);
    scene->getLayerUiData()->getJoystick()->pause();
    for (engine::KeyCode key : {engine::KeyCode::Right, engine::KeyCode::J, engine::KeyCode::Space})
        dispatcher.dispatchKeyReleased(key);
    EXPECT_EQ(bridge->exits, 0);
    dispatcher.dispatchKeyReleased(engine::KeyCode::Escape);
    EXPECT_EQ(bridge->exits, 1);
    HostBridge::install(nullptr);
}
