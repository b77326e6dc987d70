// The hero's states driven by the battle controller's orders, one frame at a
// time, as the controls write them.

#include <cmath>

#include "battle/Joystick.h"
#include "battle/SpriteHeroSkill.h"
#include "heroes_env.h"

namespace {

using HeroBattleTest = HeroEnvTest;

// Taps attack once to start the chain, then `extra` times during attack 1.
void tapChain(HeroBattleTest* t, SpriteHero* hero, int extra) {
    // The order statics are read during the frame, so a tap is written before frame(). Each tap
    // has to write 18 again, because the order is back at 0 after one frame.
    GameRun::_heroAttOrder = 18;
    t->frame();
    ASSERT_EQ(hero->getCurState(), SpriteHero::kAttack1);
    EXPECT_EQ(GameRun::_heroAttOrder, 0) << "a press acts for one frame only";
    for (int i = 0; i < extra; ++i) {
        GameRun::_heroAttOrder = 18;
        t->frame();
        ASSERT_EQ(hero->getCurState(), SpriteHero::kAttack1) << "attack 1 is long enough to buffer the taps";
    }
    // The press that started attack 1 is not counted, so 3 extra taps leave a count of 3. A failed
    // ASSERT in this helper leaves only the helper; the calling test goes on.
    EXPECT_EQ(hero->getAttPressCount(), extra);
}

// runUntil records changes only, and attack 1 is already current when it starts, so the lists
// begin with the second step. Three extra taps give 7, 8, 9 and then stand; seven are all counted,
// yet only five more steps follow.
TEST_F(HeroBattleTest, TapsBufferChainStepsUpToSix) {
    struct Case {
        int extraTaps;
        std::vector<int> states;
    };
    const Case cases[] = {
        {0, {0}}, {3, {7, 8, 9, 0}}, {7, {7, 8, 9, 10, 11, 0}},  // six steps at most
    };
    for (const Case& c : cases) {
        SpriteHero* hero = addHero(0, 600.f + 10.f * c.extraTaps, true);
        ASSERT_NE(hero, nullptr);
        tapChain(this, hero, c.extraTaps);
        std::vector<int> seen;
        EXPECT_TRUE(runUntil(hero, SpriteHero::kStand, 800, &seen));
        EXPECT_EQ(seen, c.states) << c.extraTaps << " extra taps";
        EXPECT_EQ(hero->getComboCount(), 0);
        // frame() updates each logged-in hero in this vector and the order statics are shared, so
        // a hero left over from one case would take the taps of the next.
        run_->getHeroVector().eraseObject(hero);
        hero->removeFromParent();
    }
}

TEST_F(HeroBattleTest, RunningTurnsAttackIntoRunAttack) {
    SpriteHero* hero = addHero(0, 600.f, true);
    GameRun::_heroMoveOrder = 4;
    frame();
    EXPECT_EQ(hero->getCurState(), SpriteHero::kRun);
    EXPECT_FLOAT_EQ(hero->getSpeedNum(), SpriteHero::kRunSpeed);
    // The first frame only has to bring the run state. The position is sampled after it, so the
    // next frame alone must move the hero to the right.
    const float x = hero->getPositionX();
    frame();
    EXPECT_GT(hero->getPositionX(), x);
    // The move order is still 4 here, as nothing clears it the way an attack order is cleared. The
    // press therefore meets a running hero and gives the run attack instead of attack 1.
    GameRun::_heroAttOrder = 18;
    frame();
    EXPECT_EQ(hero->getCurState(), SpriteHero::kRunAttack);
    // Let go: the run attack ends in stand.
    GameRun::_heroMoveOrder = 0;
    EXPECT_TRUE(runUntil(hero, SpriteHero::kStand));
}

TEST_F(HeroBattleTest, LeftOrderFacesLeftAndMoves) {
    SpriteHero* hero = addHero(0, 600.f, true);
    GameRun::_heroMoveOrder = 3;
    frame(5);
    EXPECT_EQ(hero->getDir(), -1);
    EXPECT_LT(hero->getPositionX(), 600.f);
    // Facing left is shown by mirroring the armature, so its x scale is exactly -1 while the
    // hero's direction is -1.
    EXPECT_FLOAT_EQ(hero->getArmature()->getScaleX(), -1.f);
    GameRun::_heroMoveOrder = 0;
    frame();
    // Letting go does not lead straight to stand: a running hero passes through the run-stop state
    // first.
    EXPECT_EQ(hero->getCurState(), SpriteHero::kRunStop);
    EXPECT_TRUE(runUntil(hero, SpriteHero::kStand));
}

TEST_F(HeroBattleTest, JumpLandsOnGroundLine) {
    SpriteHero* hero = addHero(0, 600.f, true);
    GameRun::_heroMoveOrder = 17;
    frame();
    GameRun::_heroMoveOrder = 0;  // the button is released
    EXPECT_EQ(hero->getCurState(), SpriteHero::kJumpPrepare);
    std::vector<int> seen;
    ASSERT_TRUE(runUntil(hero, SpriteHero::kStand, 800, &seen));
    // The prepare state is already current, so it is missing from the list; what follows is 23,
    // 24, 26 and then stand at 0.
    EXPECT_EQ(seen, (std::vector<int>{23, 24, 26, 0}));
    EXPECT_FLOAT_EQ(hero->getPositionY(), 160.f);
}

TEST_F(HeroBattleTest, AttackWhileRisingBecomesJumpAttackOnGroundLine) {
    SpriteHero* hero = addHero(0, 600.f, true);
    GameRun::_heroMoveOrder = 17;
    frame();
    GameRun::_heroMoveOrder = 0;
    ASSERT_TRUE(runUntil(hero, SpriteHero::kJumpUp));
    GameRun::_heroAttOrder = 18;
    frame();
    // A press while rising does not change the state at once. It is buffered as a count of 1 and
    // used up when the jump attack starts, which is why the count is 0 again below.
    ASSERT_EQ(hero->getCurState(), SpriteHero::kJumpUp);
    EXPECT_EQ(hero->getAttPressCount(), 1);
    ASSERT_TRUE(runUntil(hero, SpriteHero::kJumpAttack));
    // The hero is on the ground line in the very frame the jump attack begins, so the attack's own
    // rise starts from 160 and not from the height of the jump.
    EXPECT_FLOAT_EQ(hero->getPositionY(), 160.f);
    EXPECT_EQ(hero->getAttPressCount(), 0);
    EXPECT_TRUE(runUntil(hero, SpriteHero::kStand));
    // The attack's own rise and fall come from its frame events, stepped at
    // the battle's 50 frames a second against the armature's 60, and may
    // leave a point or so; standing puts the hero back on the line.
    EXPECT_FLOAT_EQ(hero->getPositionY(), 160.f);
}

// Reads the two damage thresholds from the hero's own attributes, so the tests can give blows as
// fractions of them and stay valid when the data tables change.
class HeroHurtTest : public HeroEnvTest {
protected:
    void SetUp() override {
        HeroEnvTest::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check addHero
        // would go on with a null run_.
        if (IsSkipped()) return;
        hero = addHero(0, 600.f, true);
        ASSERT_NE(hero, nullptr);
        // No defence, so a blow does exactly the attacker's attack.
        hero->getPro()[SpriteBase::kProDefRate] = 0.f;
        hurt1 = hero->getPro()[SpriteBase::kProHurt1];
        hurt2 = hero->getPro()[SpriteBase::kProHurt2];
        // With a threshold of zero, blows given as a fraction of it would do no damage and the
        // tests would prove nothing.
        ASSERT_GT(hurt1, 0.f);
    }
    // Each blow comes from a new enemy, by default to the right of the hero at 600. hurtBy is
    // called directly, so its effect on state and HP can be checked before any frame runs.
    void hit(float damage, float x = 700.f) {
        HeroTestEnemy* e = HeroTestEnemy::make(damage, x);
        hero->hurtBy(e, 0.f, 0);
    }
    SpriteHero* hero = nullptr;
    float hurt1 = 0.f, hurt2 = 0.f;
};

TEST_F(HeroHurtTest, DamageInThreeSecondsStaggersThenKnocksDown) {
    hit(hurt1 * 0.45f);
    hit(hurt1 * 0.45f);
    EXPECT_EQ(hero->getCurState(), SpriteHero::kStand) << "just under a twelfth: no stagger";
    // No frame has passed since the blows, so the window still has its full three seconds.
    EXPECT_FLOAT_EQ(hero->getHurtTime(), 3.f);
    EXPECT_EQ(hero->getTintValue(), 10);
    // The sum is now 0.45 + 0.45 + 0.2 = 1.1 times the first threshold, enough for a stagger. The
    // attacker stands at 500, left of the hero, so the hero must turn.
    hit(hurt1 * 0.2f, 500.f);
    EXPECT_EQ(hero->getCurState(), SpriteHero::kHurt1);
    EXPECT_EQ(hero->getDir(), -1) << "turns to the attacker";
    hit(hurt2);
    EXPECT_EQ(hero->getCurState(), SpriteHero::kHurt2);
    frame();
    EXPECT_FLOAT_EQ(hero->getHurtValue(), 0.f) << "the knock-down clears the window";
    std::vector<int> seen;
    EXPECT_TRUE(runUntil(hero, SpriteHero::kStand, 800, &seen));
    EXPECT_EQ(seen.front(), SpriteHero::kStandUp);
}

TEST_F(HeroHurtTest, WindowForgetsAfterThreeSeconds) {
    hit(hurt1 * 0.6f);
    // 151 frames of 0.02 s are 3.02 s, just past the window. Had the first blow been kept, 0.6 +
    // 0.6 = 1.2 thresholds would stagger the hero.
    frame(151);
    EXPECT_FLOAT_EQ(hero->getHurtValue(), 0.f);
    hit(hurt1 * 0.6f);
    EXPECT_EQ(hero->getCurState(), SpriteHero::kStand);
}

TEST_F(HeroHurtTest, NoStaggerWhileCasting) {
    hero->setState(SpriteHero::kCallSkill + 1);
    const float hp = hero->getPro()[SpriteBase::kProHP];
    // One and a half times the knock-down threshold would floor a standing hero. During a cast the
    // state holds, but the HP still drops by the full amount.
    hit(hurt2 * 1.5f);
    EXPECT_EQ(hero->getCurState(), SpriteHero::kCallSkill + 1);
    EXPECT_FLOAT_EQ(hero->getPro()[SpriteBase::kProHP], hp - hurt2 * 1.5f);
}

TEST_F(HeroHurtTest, PrologueKeepsOneHp) {
    // With this flag set, a blow of ten times the maximum HP stops at 1 HP, and the counter that a
    // death raises stays at 0.
    GameData::getInstance()->saveIsShiWan(true);
    hit(hero->getPro()[SpriteBase::kProMaxHP] * 10.f);
    EXPECT_FLOAT_EQ(hero->getPro()[SpriteBase::kProHP], 1.f);
    EXPECT_NE(hero->getCurState(), SpriteHero::kDie);
    EXPECT_EQ(GameScene::_SwingCount, 0);
}

TEST_F(HeroHurtTest, DeathLeavesTheFightAndReviveRestores) {
    GameData::getInstance()->saveIsShiWan(false);  // a fresh save still has the prologue ahead
    const float maxHp = hero->getPro()[SpriteBase::kProMaxHP];
    const float att = hero->getPro()[SpriteBase::kProAtt];
    hit(maxHp * 10.f);
    EXPECT_EQ(hero->getCurState(), SpriteHero::kDie);
    EXPECT_EQ(GameScene::_SwingCount, 1);
    hit(maxHp);  // ignored while dead
    EXPECT_EQ(GameScene::_SwingCount, 1);
    // Waits up to 800 frames, or 16 s, for the death to run its course. Once the hero is logged
    // out, frame() no longer updates it.
    for (int i = 0; i < 800 && hero->getIsLogin(); ++i) frame();
    EXPECT_FALSE(hero->getIsLogin());
    EXPECT_FLOAT_EQ(hero->getPositionY(), 160.f);
    // The flag is set by hand because no frame or blow here is relied on to raise it; the revive
    // has to clear it.
    GameScene::_isFail = true;
    hero->doFuHuo();
    EXPECT_TRUE(hero->getIsLogin());
    EXPECT_EQ(hero->getCurState(), SpriteHero::kStand);
    EXPECT_FALSE(GameScene::_isFail);
    EXPECT_TRUE(hero->getIsControl());
    // The revive raises maximum HP and attack to 1.5 times the values taken before the death, and
    // fills HP up to the new maximum.
    EXPECT_FLOAT_EQ(hero->getPro()[SpriteBase::kProMaxHP], maxHp * 1.5f);
    EXPECT_FLOAT_EQ(hero->getPro()[SpriteBase::kProHP], maxHp * 1.5f);
    EXPECT_FLOAT_EQ(hero->getPro()[SpriteBase::kProAtt], att * 1.5f);
}

TEST_F(HeroBattleTest, CompanionKeepsItsDistanceBand) {
    struct Case {
        float companionX;
        int state;
        int dir;
    };
    // Leader at 500 facing right.
    const Case cases[] = {
        {640.f, SpriteHero::kStand, 1},  // 140: stop and face as the leader does
        {650.f, SpriteHero::kStand, 1},  // 150: keep standing (it already stood)
        {660.f, SpriteHero::kStand, 1},  // 160: still inside the band
        {670.f, SpriteHero::kRun, -1},   // 170: run back to the leader
        {330.f, SpriteHero::kRun, 1},
    };
    SpriteHero* leader = addHero(0, 500.f, true);
    ASSERT_NE(leader, nullptr);
    for (const Case& c : cases) {
        SpriteHero* mate = addHero(1, c.companionX, false);
        ASSERT_NE(mate, nullptr);
        // The companion starts facing the opposite way, so a matching direction after the frame
        // proves that it turned.
        mate->setDir(c.dir == 1 ? -1 : 1);
        mate->setIsRun(true);
        frame();
        EXPECT_EQ(mate->getCurState(), c.state) << "companion at " << c.companionX;
        // Direction matters for the runners, at 170 points on either side, and at 140 points,
        // where the companion must copy the leader.
        if (c.state == SpriteHero::kRun) {
            EXPECT_EQ(mate->getDir(), c.dir) << "companion at " << c.companionX;
        }
        if (c.companionX == 640.f) {
            EXPECT_EQ(mate->getDir(), leader->getDir());
        }
        run_->getHeroVector().eraseObject(mate);
        mate->removeFromParent();
    }
}

TEST_F(HeroBattleTest, DuringAScriptTheCompanionOnlyFollows) {
    addHero(0, 400.f, true);
    SpriteHero* mate = addHero(1, 600.f, false);
    // The boss is 50 points from the companion while the leader is 200 away, so with the attack
    // allowed only the script flag makes it turn back.
    HeroTestEnemy* boss = HeroTestEnemy::make(1.f, 650.f);
    boss->setClassId(SpriteBase::kClassBoss);
    run_->addChild(boss);
    run_->getObjVector().pushBack(boss);
    mate->setIsAtt(true);
    Script::setInScriptRunning(true);
    useRandom({}, 0);  // every roll would pick a fight
    frame();
    EXPECT_EQ(mate->getCurState(), SpriteHero::kRun);
    EXPECT_EQ(mate->getDir(), -1) << "back to the leader, away from the boss";
    Script::setInScriptRunning(false);
}

TEST_F(HeroBattleTest, CompanionAttackChanceDecaysFrom70To30) {
    SpriteHero* mate = addHero(1, 600.f, false);
    mate->setResumeRandomAttAndRun();
    EXPECT_EQ(mate->getAttPro(), 70);
    EXPECT_FLOAT_EQ(mate->getAttRunTime(), 10.f);
    // The chance falls in step with the time left: 70 at 10 s, 50 at 5 s and 30 at 0 s, which is 4
    // points a second.
    mate->attRunUpdate(5.f);
    EXPECT_EQ(mate->getAttPro(), 50);
    mate->attRunUpdate(5.f);
    EXPECT_EQ(mate->getAttPro(), 30);
    EXPECT_FLOAT_EQ(mate->getAttRunTime(), 0.f);
}

TEST_F(HeroBattleTest, CompanionFallsBackToChainWhenSkillIsCooling) {
    SpriteHero* leader = addHero(0, 400.f, true);
    SpriteHero* mate = addHero(1, 600.f, false);
    (void)leader;
    // A boss in view 100 points away.
    HeroTestEnemy* boss = HeroTestEnemy::make(1.f, 700.f);
    boss->setClassId(SpriteBase::kClassBoss);
    run_->addChild(boss);
    run_->getObjVector().pushBack(boss);
    mate->setIsAtt(true);
    // Skill 2 still has 5 s to wait, so the draw below picks a skill that cannot be cast and the
    // companion has to start the attack chain instead.
    mate->setSkillTimeValue(2, 5.f);
    useRandom({5, 2});  // the 10 % skill roll wins, skill 2 is drawn
    frame();
    EXPECT_EQ(mate->getCurState(), SpriteHero::kAttack1);
    EXPECT_GE(mate->getAttPressCount(), 9) << "a full chain is buffered";
    EXPECT_EQ(mate->getNearbyEnemyTarget(), nullptr) << "bosses are not remembered";
}

TEST_F(HeroBattleTest, SkillOnCooldownIsRefusedByTheButtonAndCastWithDebug) {
    SpriteHero* hero = addHero(0, 600.f, true);
    hero->setSkillTimeValue(2, 3.f);
    HeroControls::buttonEvent(12, engine::ui::TouchEventType::Began, hero);
    // Checked before the frame, since a frame would clear the order anyway. A zero here shows that
    // the button handler itself refused the press.
    EXPECT_EQ(GameRun::_heroAttOrder, 0);
    frame();
    EXPECT_EQ(hero->getCurState(), SpriteHero::kStand);

    // Debug lifts the cooldown: the same button now writes order 21, although 3 s are still left.
    GlobalsData::_isDebug = true;
    HeroControls::buttonEvent(12, engine::ui::TouchEventType::Began, hero);
    EXPECT_EQ(GameRun::_heroAttOrder, 21);
    frame();
    EXPECT_EQ(hero->getCurState(), SpriteHero::kSkillShow);
    EXPECT_EQ(hero->getSkillIndex(), 2);
    HeroControls::buttonEvent(12, engine::ui::TouchEventType::Ended, hero);
    ASSERT_TRUE(runUntil(hero, SpriteHero::kCallSkill + 2));
    // The cooldown starts with the cast, not with the show state before it. The tolerance covers a
    // frame or two of 0.02 s.
    EXPECT_NEAR(hero->getSkillTime(2), 15.f, 0.05f);
    EXPECT_TRUE(runUntil(hero, SpriteHero::kStand));
    const float t = hero->getSkillTime(2);
    frame(10);
    EXPECT_NEAR(hero->getSkillTime(2), t - 0.2f, 1e-3f);
}

TEST_F(HeroBattleTest, SkillActorsComeFromTheSMovementsAndLaunchOnCast) {
    SpriteHero* hero = addHero(0, 600.f, true);
    run_->addHeroSkill(hero);
    for (int i = 0; i < 4; ++i) {
        ASSERT_FALSE(hero->getSkillEffects(i).empty()) << "skill " << i;
        for (SpriteHeroSkill* skill : hero->getSkillEffects(i)) {
            EXPECT_EQ(skill->getSkillIndex(), i);
            // rfind with position 0 is a prefix test, so the actors of skill 0 must have movement
            // names beginning with s1.
            EXPECT_EQ(skill->getMovementName().rfind("s" + std::to_string(i + 1), 0), 0u);
            EXPECT_FALSE(skill->isVisible());
            EXPECT_EQ(skill->getOwner(), hero);
        }
    }
    // Nothing has been launched yet, and a skill with no running actor counts as over.
    EXPECT_TRUE(hero->isSkillEffeActionOver(1));
    // The hero moves after its actors were made, so finding them at 640 shows that they take its
    // position at the cast.
    hero->setPositionX(640.f);
    hero->setState(SpriteHero::kCallSkill + 1);
    for (SpriteHeroSkill* skill : hero->getSkillEffects(1)) {
        EXPECT_TRUE(skill->isVisible());
        EXPECT_FLOAT_EQ(skill->getPositionX(), 640.f);
    }
    EXPECT_FALSE(hero->isSkillEffeActionOver(1));
    for (SpriteHeroSkill* skill : hero->getSkillEffects(0)) EXPECT_FALSE(skill->isVisible());
}

TEST_F(HeroBattleTest, LimitRectClampsTheHero) {
    // The third value is a width, so the right edge is 100 + 500 = 600. That is where a hero put
    // at 900 ends, while one at 50 is moved up to 100.
    GameScene::limitRect = engine::Rect(100.f, 160.f, 500.f, 400.f);
    SpriteHero* hero = addHero(0, 50.f, true);
    frame();
    EXPECT_FLOAT_EQ(hero->getPositionX(), 100.f);
    hero->setPositionX(900.f);
    frame();
    EXPECT_FLOAT_EQ(hero->getPositionX(), 600.f);
}

}  // namespace
