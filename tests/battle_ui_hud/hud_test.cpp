// The battle HUD over a real battle: cool-down texts and overlays, the enemy
// panel's time-out and its slide into the boss panel's place, the party's
// panels and swap button, the revive badge, the wave counter, the arrow and
// the hero swap animation.

#include <cmath>

#include "battle/SpriteBoss.h"
#include "engine/ui/widgets.h"
#include "tests/battle_ui_hud/ui_env.h"

namespace ui = engine::ui;

// Checks LayerUiData by changing the state it displays and reading its widgets back. Most tests
// open a real battle, write hero attributes, skill timers, wave counters or a fixture enemy, and
// then either call logicUpdate or waveUpdate directly or step whole frames. A direct call with 0
// seconds refreshes the display without letting the battle move on. Stepped time runs in frames of
// 0.02 s, so 0.2 s is 10 frames. The cool-down format is a static function and is tested without a
// battle.
TEST(CoolDownText, WholeSecondsThenSixtiethsWithoutLeadingZeros) {
    // The part after the point counts sixtieths of a second, cut to a whole number: 2.25 gives
    // 0.25 * 60 = 15, so "2.15"; 0.05 gives 3, so "0.3"; 29.99 gives 59.4, so "29.59".
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{2.25f, "2.15"}, {0.5f, "0.30"}, {6.5f, "6.30"},
                 {10.f, "10.0"},  {0.05f, "0.3"}, {29.99f, "29.59"}};
    for (const auto& c : cases) EXPECT_EQ(LayerUiData::coolDownText(c.seconds), c.text) << c.seconds;
}

class HudTest : public BattleUiTest {};

TEST_F(HudTest, CoolDownTextsAndOverlaysFollowTheControlledHero) {
    ASSERT_NE(openBattle(0, 0), nullptr);
    SpriteHero* h = hero(0);
    ASSERT_TRUE(h && h->getIsControl());
    h->setSkillTimeValue(0, 2.25f);
    h->setSkillTimeValue(1, 0.5f);
    h->setSkillTimeValue(2, 0.f);
    h->setSkillTimeValue(3, SpriteHero::_maxSkillTime[3]);
    // No time passes in this refresh, so the timers are shown just as they were set.
    hud()->logicUpdate(0.f);

    ASSERT_NE(hud()->getSkillCDText(0), nullptr);
    EXPECT_TRUE(hud()->getSkillCDText(0)->isVisible());
    EXPECT_EQ(hud()->getSkillCDText(0)->getString(), "2.15");
    EXPECT_EQ(hud()->getSkillCDText(1)->getString(), "0.30");
    EXPECT_FALSE(hud()->getSkillCDText(2)->isVisible()) << "no cool-down left: no text";
    // The overlay shows the time left as a share of the skill's full cool-down, here 7 seconds:
    // 2.25 / 7 is about 32.1 percent.
    EXPECT_NEAR(hud()->getSkillOverlay(0)->getPercentage(), 2.25f * 100.f / 7.f, 1e-3);
    EXPECT_FLOAT_EQ(hud()->getSkillOverlay(2)->getPercentage(), 0.f);
    EXPECT_FLOAT_EQ(hud()->getSkillOverlay(3)->getPercentage(), 100.f) << "a skill just used is full";
    // The skill icons are the current hero's.
    EXPECT_NE(hud()->getSkillButton(0)->getChildByTag(LayerUiData::kTagSkillIconBase + 1), nullptr);
    EXPECT_NE(hud()->getSkillButton(3)->getChildByTag(LayerUiData::kTagSkillIconBase + 4), nullptr);
}

TEST_F(HudTest, HeroPanelShowsHpLevelAndTheSmallCopySitsLower) {
    ASSERT_NE(openBattle(0, 0, 1), nullptr);
    ASSERT_EQ(run()->getHeroVector().size(), 2u);
    hud()->logicUpdate(0.f);
    ui::Layout* big = hud()->getHeroPanel(0);
    ui::Layout* small = hud()->getHeroPanel(1);
    ASSERT_TRUE(big && small);
    EXPECT_TRUE(big->isVisible());
    EXPECT_TRUE(small->isVisible());
    EXPECT_FLOAT_EQ(small->getScale(), 0.5f);
    // The y axis points up, so 120 less is 120 points lower on the screen.
    EXPECT_FLOAT_EQ(hud()->getHeroPanelHome(1).y, hud()->getHeroPanelHome(0).y - 120.f);
    // Index 1 is the current HP and index 2 the maximum. The pointer leads to the live values, so
    // pro[2] can still be used after the HP is changed below.
    const float* pro = hero(0)->getPro();
    auto* hp = big->getChildByTag<ui::Text*>(LayerUiData::kTagHeroHpText);
    auto* hpMax = big->getChildByTag<ui::Text*>(LayerUiData::kTagHeroHpMaxText);
    ASSERT_TRUE(hp && hpMax);
    EXPECT_EQ(hp->getString(), std::to_string(int(pro[1])));
    EXPECT_EQ(hpMax->getString(), "/" + std::to_string(int(pro[2])));
    // Half the HP gone: the bar follows.
    hero(0)->getPro()[1] = pro[2] / 2.f;
    hud()->logicUpdate(0.f);
    EXPECT_NEAR(big->getChildByTag<ui::LoadingBar*>(LayerUiData::kTagHeroHpBar)->getPercent(), 50.f, 0.01f);
}

TEST_F(HudTest, APartyOfOneHidesTheSwapButtonAPartyOfTwoShowsIt) {
    // With no second hero given, openBattle passes -1 and the party has one member.
    ASSERT_NE(openBattle(0, 0), nullptr);
    step(2);
    engine::Node* swap = hudNode(LayerUiData::kTagSwap);
    ASSERT_NE(swap, nullptr);
    EXPECT_FALSE(swap->isVisible());
    EXPECT_FALSE(hud()->getHeroPanel(1)->isVisible()) << "one hero, one panel";
    // iconExchange moves nothing with one hero.
    const engine::Vec2 before = hud()->getHeroPanel(0)->getPosition();
    hud()->iconExchange();
    step(20);
    EXPECT_EQ(hud()->getHeroPanel(0)->getPosition().x, before.x);
    EXPECT_EQ(hud()->getHeroPanel(0)->getPosition().y, before.y);

    // hud() and run() go through battle_, so it is cleared together with the director and does not
    // keep naming the first battle.
    engine::Director::instance().reset();
    battle_ = nullptr;
    ASSERT_NE(openBattle(0, 0, 2), nullptr);
    step(2);
    EXPECT_TRUE(hudNode(LayerUiData::kTagSwap)->isVisible());
}

TEST_F(HudTest, TheSwapAnimationSwapsHeroesAndPanelsThenClearsTheBusyFlag) {
    ASSERT_NE(openBattle(0, 0, 1), nullptr);
    step(2);
    SpriteHero* first = run()->getCurHero();
    ASSERT_EQ(first, hero(0));
    tap(hudNode(LayerUiData::kTagSwap));
    // The flag is up as soon as the press is handled, before any frame is stepped; that is what
    // lets the next press be ignored.
    EXPECT_TRUE(LayerUiData::isActionSkillUIing);
    // A second press during the animation does nothing.
    tap(hudNode(LayerUiData::kTagSwap));
    stepSeconds(0.2f);
    EXPECT_EQ(run()->getCurHero(), first) << "the swap itself comes in the second half";
    stepSeconds(0.2f);
    EXPECT_EQ(run()->getCurHero(), hero(1));
    EXPECT_TRUE(LayerUiData::isActionSkillUIing) << "skill buttons still flying home";
    // This makes 0.8 s since the press, enough for the buttons to be back.
    stepSeconds(0.4f);
    EXPECT_FALSE(LayerUiData::isActionSkillUIing);
    // Had the second press been queued, another swap would have brought the first hero back by
    // now.
    EXPECT_EQ(run()->getCurHero(), hero(1));
    // The new leader's panel is in the big slot at full size, the other small.
    EXPECT_FLOAT_EQ(hud()->getHeroPanel(1)->getPositionY(), hud()->getHeroPanelHome(0).y);
    EXPECT_FLOAT_EQ(hud()->getHeroPanel(1)->getScale(), 1.f);
    EXPECT_FLOAT_EQ(hud()->getHeroPanel(0)->getPositionY(), hud()->getHeroPanelHome(1).y);
    EXPECT_FLOAT_EQ(hud()->getHeroPanel(0)->getScale(), 0.5f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(hud()->getSkillButton(i)->getPositionX(), hud()->getSkillHome(i).x);
        EXPECT_FLOAT_EQ(hud()->getSkillButton(i)->getPositionY(), hud()->getSkillHome(i).y);
    }
}

TEST_F(HudTest, EveryPanelCarriesTheBadgeAfterARevive) {
    ASSERT_NE(openBattle(0, 0, 1), nullptr);
    hud()->logicUpdate(0.f);
    EXPECT_EQ(hud()->getHeroPanel(0)->getChildByTag(LayerUiData::kTagReviveBadge), nullptr);
    // A bonus above zero is how the HUD learns of a revive. The value is static, so the fixture
    // resets it around each test.
    SpriteHero::bonusAttrPer = 0.5f;
    hud()->logicUpdate(0.f);
    // The second refresh would show up a badge that is added again on each update.
    hud()->logicUpdate(0.f);
    for (int i = 0; i < 2; ++i) {
        int badges = 0;
        for (engine::Node* c : hud()->getHeroPanel(i)->getChildren())
            badges += c->getTag() == LayerUiData::kTagReviveBadge;
        EXPECT_EQ(badges, 1) << "panel " << i << ": one badge, added once";
    }
}

TEST_F(HudTest, WaveCounterShowsStartedOverTotalAndAWholePercent) {
    ASSERT_NE(openBattle(0, 0), nullptr);
    // The counters are statics and no frame is stepped in this test, so the battle cannot change
    // them between these lines and the checks.
    GameScene::_sumWaveNum = 3;
    GameScene::_activateWaveCount = 0;
    hud()->waveUpdate(0.f);
    EXPECT_EQ(hud()->getWaveText()->getString(), "0/3");
    EXPECT_FLOAT_EQ(hud()->getWaveBar()->getPercent(), 0.f);
    GameScene::_activateWaveCount = 1;
    hud()->waveUpdate(0.f);
    EXPECT_EQ(hud()->getWaveText()->getString(), "1/3");
    // One wave of three is 33.33 percent, cut to 33.
    EXPECT_FLOAT_EQ(hud()->getWaveBar()->getPercent(), 33.f);
    // A total of zero leaves no ratio to take, and the bar must then read 0.
    GameScene::_sumWaveNum = 0;
    GameScene::_activateWaveCount = 0;
    hud()->waveUpdate(0.f);
    EXPECT_FLOAT_EQ(hud()->getWaveBar()->getPercent(), 0.f) << "a level without waves";
    EXPECT_FALSE(hud()->getEndlessBox()->isVisible()) << "endless box only in the endless mode";
}

TEST_F(HudTest, EnemyPanelTimesOutTwoSecondsAfterTheLastHitKeepingItsValues) {
    ASSERT_NE(openBattle(0, 0), nullptr);
    // create() returns an autoreleased object; the RefPtr keeps it alive across the frames stepped
    // below.
    engine::RefPtr<UiFixtureEnemy> enemy(UiFixtureEnemy::create(30.f, 120.f));
    hud()->setEnemyInfo(enemy.get());
    ui::Layout* panel = hud()->getEnemyPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getChildByTag<ui::Text*>(LayerUiData::kTagEnemyHpText)->getString(), "30/120");
    EXPECT_FLOAT_EQ(panel->getChildByTag<ui::LoadingBar*>(LayerUiData::kTagEnemyHpBar)->getPercent(), 25.f);
    EXPECT_EQ(panel->getChildByTag<ui::Text*>(LayerUiData::kTagEnemyName)->getString(), "imp");
    // Only the enemy changes here. The panel takes its values in setEnemyInfo, so the bar stays at
    // 30 / 120 = 25 percent.
    enemy->getPro()[1] = 0.f;
    stepSeconds(1.5f);
    EXPECT_FLOAT_EQ(panel->getChildByTag<ui::LoadingBar*>(LayerUiData::kTagEnemyHpBar)->getPercent(), 25.f)
        << "not refreshed while shown";
    hud()->setEnemyInfo(enemy.get());  // a further hit restarts the two seconds
    // Now 3.4 s after the first hit but 1.9 s after the second, so the panel is up only if the
    // timer was restarted. The next 0.2 s brings it to 2.1 s and past the limit.
    stepSeconds(1.9f);
    EXPECT_TRUE(panel->isVisible());
    stepSeconds(0.2f);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FLOAT_EQ(hud()->getShowEnemyTime(), 0.f);
}

TEST_F(HudTest, EnemyPanelMovesUpWithoutABossAndBackDownWhenOneEnters) {
    ASSERT_NE(openBattle(5, 0), nullptr);
    SpriteBoss* boss = nullptr;
    // The boss is found among the direct children of the running battle. The cast to SpriteBase
    // drops nodes that are not actors, and the class id has to match before the static_cast to
    // SpriteBoss.
    for (engine::Node* c : run()->getChildren())
        if (auto* a = dynamic_cast<SpriteBase*>(c); a && a->getClassId() == SpriteBase::kClassBoss)
            boss = static_cast<SpriteBoss*>(a);
    ASSERT_NE(boss, nullptr) << "level 5 has a boss";
    ui::Layout* panel = hud()->getEnemyPanel();
    const engine::Vec2 home = hud()->getEnemyPanelHome();
    const engine::Vec2 bossHome = hud()->getBossPanelHome();
    const float distance = std::fabs(home.y - bossHome.y);
    ASSERT_GT(distance, 0.f);

    engine::RefPtr<UiFixtureEnemy> enemy(UiFixtureEnemy::create(50.f, 100.f));
    hud()->setEnemyInfo(enemy.get());
    step();
    EXPECT_FALSE(hud()->getIsAdJustUi());
    // 360 points a second.
    const int frames = int(std::ceil(distance / 360.f / 0.02f));
    // One frame was already stepped above, so this makes frames - 1 in all, one short of arriving.
    step(frames - 2);
    EXPECT_NE(panel->getPositionY(), bossHome.y) << "still on its way";
    // Two frames more than needed: the panel has to stop exactly at the boss panel's place and not
    // run past it.
    step(3);
    EXPECT_FLOAT_EQ(panel->getPositionY(), bossHome.y);

    hud()->setTargBoss(boss);
    hud()->setEnemyInfo(enemy.get());
    step();
    EXPECT_TRUE(hud()->getBossPanel()->isVisible());
    EXPECT_TRUE(hud()->getIsExistBoss());
    EXPECT_TRUE(hud()->getIsAdJustUi());
    // With the step above this is again two frames more than the way back needs.
    step(frames + 1);
    EXPECT_FLOAT_EQ(panel->getPositionY(), home.y);

    // The boss's HP gone: panel hidden, boss forgotten.
    boss->getPro()[1] = 0.f;
    hud()->logicUpdate(0.f);
    EXPECT_FALSE(hud()->getBossPanel()->isVisible());
    EXPECT_EQ(hud()->getTargBoss(), nullptr);
}

TEST_F(HudTest, ArrowShowsOnTheSideAskedAndHidingWithoutOneDoesNothing) {
    ASSERT_NE(openBattle(0, 0), nullptr);
    hud()->showArrows(0, false);  // none shown
    // The battle may have put up an arrow of its own while opening. Hiding takes some frames, so
    // the loop asks and steps until it is gone.
    while (hud()->getArrow()) {
        hud()->showArrows(0, false);
        stepSeconds(0.3f);
    }
    hud()->showArrows(0, false);
    EXPECT_EQ(hud()->getArrow(), nullptr);
    hud()->showArrows(1, true);
    ASSERT_NE(hud()->getArrow(), nullptr);
    EXPECT_FLOAT_EQ(hud()->getArrow()->getPositionX(), 0.75f * 1280.f);
    // Asked for the other side while one is still up, the arrow must be there at once: a quarter
    // of 1280 is 320, where it stood at 960 before.
    hud()->showArrows(0, true);
    EXPECT_FLOAT_EQ(hud()->getArrow()->getPositionX(), 0.25f * 1280.f);
    hud()->showArrows(0, false);
    stepSeconds(0.3f);
    EXPECT_EQ(hud()->getArrow(), nullptr);
}
