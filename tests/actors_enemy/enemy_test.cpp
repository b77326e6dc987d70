// Enemies: attributes, AI with a scripted random source, reactions, death,
// activation, and one punch from a hero's frame event to the enemy's hurt.

#include <cmath>

#include "../actors_base/actors_env.h"
#include "battle/Effe.h"
#include "battle/SpriteEnemy.h"
#include "battle/SpriteField.h"
#include "battle/SpriteHero.h"
#include "battle/SpriteWave.h"
#include "map/ObjItem.h"

namespace {

// Builds a level 1 record whose view is the attack reach and whose viewFloat is the spread around
// it. A spread of 0 makes the reach exactly 300, so tests can stand one point outside it.
ObjItem* enemyRecord(float x, float view = 300.f, float viewFloat = 0.f) {
    ObjItem* o = ObjItem::create();
    o->setClassId(SpriteBase::kClassEnemy);
    o->setType(0);
    o->setPX(x);
    o->setLv(1);
    o->setView(view);
    o->setViewFloat(viewFloat);
    o->setSpeeds(100);
    return o;
}

}  // namespace

class EnemyTest : public ActorsEnvTest {
protected:
    void SetUp() override {
        ActorsEnvTest::SetUp();
        // A skip in the base SetUp does not stop this function, so it has to leave by itself
        // before using the controller.
        if (IsSkipped()) return;
        run_ = makeRun();
        ASSERT_NE(run_, nullptr);
        // The party: a real hero, whom the enemies watch and hit and who
        // shares their experience.
        party_ = SpriteHero::create(0);
        ASSERT_NE(party_, nullptr);
        party_->setPosition(400.f, 160.f);
        run_->addHero(party_, true);
        // The blows come from a stand-in hero whose attack is known.
        hero_ = TestActor::make(SpriteBase::kClassHero);
        hero_->setPosition(400.f, 160.f);
        hero_->getPro()[SpriteBase::kProAtt] = 100.f;
    }
    // A released enemy standing at x, facing dir, hunting or not.
    SpriteEnemy* enemyAt(float x, int dir, bool hunting = false, float view = 300.f, float viewFloat = 0.f) {
        SpriteEnemy* e = SpriteEnemy::create(nullptr, enemyRecord(x, view, viewFloat));
        // EXPECT and not ASSERT, because an ASSERT needs a function returning void and this one
        // returns the enemy.
        EXPECT_NE(e, nullptr);
        run_->addChild(e);
        // create() leaves an enemy invisible and in kNonactivated. These lines release it by hand,
        // with no wave and no entrance movement, so that it is ready to decide or be hit at once.
        e->setVisible(true);
        e->setIsActivate(true);
        e->setDir(dir);
        e->setState(SpriteEnemy::kStand);
        e->setIsFindHero(hunting);
        return e;
    }
    // Runs the enemy's update and then its armature, as a frame does.
    void frame(SpriteEnemy* e) {
        // The logic runs first and the armature second, so a movement that ends in this frame is
        // seen by the logic in the next one.
        e->logicUpdate(0.02f);
        e->getArmature()->update(0.02f);
    }
    GameRun* run_ = nullptr;
    SpriteHero* party_ = nullptr;
    TestActor* hero_ = nullptr;
};

TEST_F(EnemyTest, AttributesFromTheTableDifficultyAndEndlessRun) {
    Person* p = ReadData::getInstance()->getPerson(1, 0);
    ASSERT_NE(p, nullptr);
    ObjItem* rec = enemyRecord(500.f);
    rec->setLv(3);
    SpriteEnemy* normal = SpriteEnemy::create(nullptr, rec);
    const float L = 3.f;
    // The expected values come from the same table row the enemy uses, so new balance figures do
    // not break the test. Health grows with the square of the level: at level 3 it is 9 * life_a +
    // 3 * life_b + life_c, and attack is 3 * att_a + att_b.
    const float hp = L * p->life_a * L + L * p->life_b + p->life_c;
    const float att = L * p->att_a + p->att_b;
    EXPECT_FLOAT_EQ(normal->getPro()[SpriteBase::kProMaxHP], hp);
    EXPECT_FLOAT_EQ(normal->getPro()[SpriteBase::kProHP], hp);
    EXPECT_FLOAT_EQ(normal->getPro()[SpriteBase::kProAtt], att);
    EXPECT_FLOAT_EQ(normal->getPro()[SpriteBase::kProShuXing], float(p->leixing2));
    EXPECT_FALSE(normal->isVisible());
    EXPECT_EQ(normal->getCurState(), SpriteEnemy::kNonactivated);
    EXPECT_EQ(normal->getArmName(), "enemy-01");
    EXPECT_FLOAT_EQ(normal->getScaleSize(), 1.f);

    GlobalsData::_curFightingType = 1;
    // Each mode needs a new enemy made from the same record, since the mode is set before create()
    // and the attributes are read right after it.
    SpriteEnemy* hard = SpriteEnemy::create(nullptr, rec);
    EXPECT_FLOAT_EQ(hard->getPro()[SpriteBase::kProMaxHP], hp * 1.4f);

    GlobalsData::_curFightingType = 2;
    GameScene::_endlessWaveCount = 10;
    SpriteEnemy* endless = SpriteEnemy::create(nullptr, rec);
    // At wave count 10, health and attack are three times the table value. The tolerance grows
    // with the value because the float products may round differently.
    EXPECT_NEAR(endless->getPro()[SpriteBase::kProMaxHP], hp * 3.f, hp * 1e-5f);
    EXPECT_NEAR(endless->getPro()[SpriteBase::kProAtt], att * 3.f, att * 1e-5f);
    // The size follows the wave count to the power 0.05: 10 gives about 1.122.
    EXPECT_NEAR(endless->getScaleSize(), std::pow(10.0, 0.05), 1e-5);
    EXPECT_FLOAT_EQ(endless->getScaleX(), endless->getScaleSize());
    GameScene::_endlessWaveCount = 1000;
    // 1000 to the power 0.05 would be about 1.41, so the size is held at its upper limit of 1.3.
    EXPECT_FLOAT_EQ(SpriteEnemy::create(nullptr, rec)->getScaleSize(), 1.3f);
}

TEST_F(EnemyTest, NoticesAHeroOnlyWhenFacingIt) {
    useRandom({}, 99);                   // no chance ever wins: no wandering
    SpriteEnemy* e = enemyAt(500.f, 1);  // hero 100 points behind
    // Several calls, so that a notice that came a little late would show up as well.
    for (int i = 0; i < 5; ++i) e->getActionType();
    EXPECT_FALSE(e->getIsFindHero());
    e->setDir(-1);
    e->getActionType();
    EXPECT_TRUE(e->getIsFindHero());
    e->setDir(1);  // it never forgets
    e->getActionType();
    EXPECT_TRUE(e->getIsFindHero());

    SpriteEnemy* far = enemyAt(1200.f, -1);  // 800 away: too far
    far->getActionType();
    EXPECT_FALSE(far->getIsFindHero());
}

TEST_F(EnemyTest, ChasesBeyondReachAttacksWithinAndBacksOffClose) {
    useRandom({}, 0);  // every chance wins, every spread draw is 0
    // One point beyond the reach of 300. The chase order holds for 30 decisions, and no attack is
    // ordered along with it.
    SpriteEnemy* chaser = enemyAt(400.f + 301.f, -1, true);
    chaser->getActionType();
    EXPECT_EQ(chaser->getMoveOrder(), SpriteEnemy::kOrderRunLeft);
    EXPECT_EQ(chaser->getAttOrder(), SpriteEnemy::kOrderNone);
    EXPECT_FALSE(chaser->getIsRetreat());
    EXPECT_EQ(chaser->getDecisionCount(), 30);
    EXPECT_EQ(chaser->getDir(), -1);

    SpriteEnemy* attacker = enemyAt(400.f + 200.f, -1, true);
    attacker->getActionType();
    EXPECT_EQ(attacker->getAttOrder(), SpriteEnemy::kOrderAttack);
    EXPECT_EQ(attacker->getMoveOrder(), SpriteEnemy::kOrderNone);
    // getActionType() just leaves an order; the state changes when doStand() carries it out. That
    // is why the order is checked first and the state after this call.
    attacker->doStand();
    EXPECT_EQ(attacker->getCurState(), SpriteEnemy::kAttack1);  // 3 + 0

    // At 80 points it runs away (backwards, still facing the hero) and
    // keeps running for 30 frames before it decides anything else.
    SpriteEnemy* close = enemyAt(400.f - 80.f, 1, true);
    // The enemy at 320 faces right towards the hero at 400. Its order is kOrderRunRight, the way
    // it faces, and the retreat flag turns the actual movement to the left.
    close->getActionType();
    EXPECT_TRUE(close->getIsRetreat());
    EXPECT_EQ(close->getMoveOrder(), SpriteEnemy::kOrderRunRight);
    EXPECT_EQ(close->getDecisionCount(), 30);
    close->doStand();
    ASSERT_EQ(close->getCurState(), SpriteEnemy::kRun);
    EXPECT_FLOAT_EQ(close->getArmature()->getScaleX(), -1.f);
    const float x0 = close->getPositionX();
    close->doRun(0.02f);
    // Speed 100 times 0.02 seconds is 2 points, taken off x because it is backing away.
    EXPECT_FLOAT_EQ(close->getPositionX(), x0 - 2.f);  // away from the hero on its right

    // 200 points is well within attack reach, so an attack would be chosen at once if the
    // countdown did not hold the old order.
    close->setPositionX(400.f - 200.f);
    for (int i = 0; i < 30; ++i) {
        close->getActionType();
        ASSERT_EQ(close->getMoveOrder(), SpriteEnemy::kOrderRunRight) << i;
        ASSERT_EQ(close->getAttOrder(), SpriteEnemy::kOrderNone) << i;
    }
    // The 30 calls above used up the countdown, and the 31st is the first that may decide again.
    close->getActionType();
    EXPECT_EQ(close->getAttOrder(), SpriteEnemy::kOrderAttack);
}

TEST_F(EnemyTest, ReachSpreadsByTheViewFloat) {
    // Reach = 300 - 50 + draw % 100: a draw of 99 gives 349, of 0 gives 250.
    useRandom({99}, 0);
    // 340 points away against a reach of 349, so it attacks. The scripted value feeds the reach
    // draw and later draws fall back to 0.
    SpriteEnemy* e = enemyAt(400.f + 340.f, -1, true, 300.f, 50.f);
    e->getActionType();
    EXPECT_EQ(e->getAttOrder(), SpriteEnemy::kOrderAttack);
    useRandom({0}, 0);
    // 260 points away against a reach of 250. It chases, although the plain view of 300 would have
    // covered the distance.
    SpriteEnemy* f = enemyAt(400.f + 260.f, -1, true, 300.f, 50.f);
    f->getActionType();
    EXPECT_EQ(f->getMoveOrder(), SpriteEnemy::kOrderRunLeft);
    EXPECT_EQ(f->getAttOrder(), SpriteEnemy::kOrderNone);
}

TEST_F(EnemyTest, ReactionsByKindAndAirborneState) {
    // One row gives the state before the blow, the kind of blow and the state expected after it.
    struct Case {
        int state;
        int kind;
        int expected;
    };
    // The same kind can end differently in the air: kind 0 gives kHurt1 from kStand but kAirHurt
    // from kAirUp. Kind 7 ends in kEndHurt from the ground and from kAirDown alike. Kind 8,
    // written 2 + 6, leads to state 14.
    const Case cases[] = {
        {SpriteEnemy::kStand, 0, SpriteEnemy::kHurt1},
        {SpriteEnemy::kRun, 2, SpriteEnemy::kHurt1},
        {SpriteEnemy::kStand, 1, SpriteEnemy::kHurt1},
        {SpriteEnemy::kStand, 4, SpriteEnemy::kAirHurt},
        {SpriteEnemy::kStand, 2 + 6, 14},
        {SpriteEnemy::kStand, 7, SpriteEnemy::kEndHurt},
        {SpriteEnemy::kAirDown, 7, SpriteEnemy::kEndHurt},
        {SpriteEnemy::kAirUp, 0, SpriteEnemy::kAirHurt},
        {SpriteEnemy::kHurtLift, 4, SpriteEnemy::kAirHurt},
        {SpriteEnemy::kAirHurt, 1, SpriteEnemy::kAirHurt},
    };
    useRandom({}, 99);
    for (const Case& c : cases) {
        SpriteEnemy* e = enemyAt(450.f, -1);
        // The blow takes about 100, so a million health keeps death from replacing the reaction
        // under test. Maximum and current health are set together to keep them equal.
        e->getPro()[SpriteBase::kProMaxHP] = e->getPro()[SpriteBase::kProHP] = 1e6f;
        e->setState(c.state);
        e->hurtBy(hero_, 1.f, c.kind);
        EXPECT_EQ(e->getCurState(), c.expected) << "state " << c.state << " kind " << c.kind;
        EXPECT_EQ(e->getTintValue(), SpriteBase::kHurtTintFrames);
    }
}

TEST_F(EnemyTest, DamageWithElementCriticalAndFactor) {
    hero_->getPro()[SpriteBase::kProShuXing] = 1.f;
    // With a rate of 0.5, a draw of 49 is critical and a draw of 60 is not.
    hero_->getPro()[SpriteBase::kProBaoJiRate] = 0.5f;
    struct Case {
        long critDraw;  // first random draw: the critical test
        float enemyElement;
        float multiplier;
        float expected;
    };
    // The order of the steps shows in the second row: 100 is doubled to 200, then 75 percent of it
    // leaves 150. A factor of 0 leaves the damage at 100 and does not cancel it.
    const Case cases[] = {
        {60, 2.f, 1.f, 75.f},   // advantaged defender: 100 * 75 / 100
        {49, 2.f, 1.f, 150.f},  // critical: doubled before the element
        {60, 5.f, 1.f, 125.f},  // 1 is strong against 5
        {60, 0.f, 1.f, 100.f},  // defender without element
        {60, 3.f, 2.f, 200.f},  // factor above 0 scales
        {60, 3.f, 0.f, 100.f},  // factor 0 does not
    };
    for (const Case& c : cases) {
        useRandom({c.critDraw}, 99);
        // The damage counter is static and adds up over blows, so it is reset for each row to be
        // compared with one blow.
        GameScene::_shanghaiCount = 0;
        SpriteEnemy* e = enemyAt(450.f, -1);
        // Points into the enemy's live attributes, so reading through p after the blow gives the
        // new health.
        float* p = e->getPro();
        p[SpriteBase::kProMaxHP] = p[SpriteBase::kProHP] = 1000.f;
        p[SpriteBase::kProShuXing] = c.enemyElement;
        e->hurtBy(hero_, c.multiplier, 0);
        EXPECT_FLOAT_EQ(1000.f - p[SpriteBase::kProHP], c.expected) << c.critDraw << "/" << c.enemyElement;
        EXPECT_EQ(GameScene::_shanghaiCount, int(c.expected));
    }
    // No attacker, no damage; a dying enemy takes nothing more.
    SpriteEnemy* e = enemyAt(450.f, -1);
    const float hp = e->getPro()[SpriteBase::kProHP];
    e->hurtBy(nullptr, 1.f, 0);
    // Without an attacker the call must return with the health unchanged and must not read
    // attributes through the null pointer.
    EXPECT_FLOAT_EQ(e->getPro()[SpriteBase::kProHP], hp);
}

TEST_F(EnemyTest, DeathOnTheGroundFallsApartOnce) {
    useRandom({}, 99);
    SpriteEnemy* e = enemyAt(450.f, -1);
    float* p = e->getPro();
    // 50 health against a blow of 100: the first hit kills, and on the ground the state goes
    // straight to kDie.
    p[SpriteBase::kProHP] = 50.f;
    e->hurtBy(hero_, 1.f, 0);
    EXPECT_EQ(e->getCurState(), SpriteEnemy::kDie);
    EXPECT_TRUE(e->isDead());
    const int total = GameScene::_shanghaiCount;
    // Counted after the killing blow. The second blow must not raise it, and the later rise shows
    // that the pieces are added while the death plays and not by the blow itself.
    const size_t children = run_->getChildren().size();
    e->hurtBy(hero_, 1.f, 0);  // ignored: nothing dropped or counted twice
    EXPECT_EQ(GameScene::_shanghaiCount, total);
    EXPECT_EQ(run_->getChildren().size(), children);
    // Ends as soon as the enemy logs out. The cap of 200 frames, 4 seconds, keeps a death that
    // never ends from hanging the test.
    for (int i = 0; i < 200 && e->getIsLogin(); ++i) frame(e);
    EXPECT_FALSE(e->getIsLogin());
    EXPECT_FALSE(e->isVisible());
    EXPECT_FLOAT_EQ(e->getPositionY(), 160.f);
    EXPECT_GT(run_->getChildren().size(), children);  // the pieces fly in the battle layer
}

TEST_F(EnemyTest, DeathInTheAirFallsToTheGroundBeforeLeaving) {
    useRandom({}, 99);
    SpriteEnemy* e = enemyAt(450.f, -1);
    // 160 points above the ground line of 160, so there is a real fall to follow.
    e->setPositionY(320.f);
    e->setState(SpriteEnemy::kAirDown);
    e->getPro()[SpriteBase::kProHP] = 50.f;
    e->hurtBy(hero_, 1.f, 0);
    // The blow takes more than the 50 health left, yet the state is not kDie: a death in the air
    // first plays the hurt and reaches kAirDie later in the fall.
    EXPECT_EQ(e->getCurState(), SpriteEnemy::kAirHurt);  // still airborne
    bool sawAirDie = false;
    float lowest = 1e9f;
    for (int i = 0; i < 400 && e->getIsLogin(); ++i) {
        frame(e);
        sawAirDie = sawAirDie || e->getCurState() == SpriteEnemy::kAirDie;
        // Heights count only while it is logged in. A jump to the ground in the very frame of
        // leaving would therefore not lower this value, and the last check would fail.
        if (e->getIsLogin()) lowest = std::min(lowest, e->getPositionY());
    }
    EXPECT_TRUE(sawAirDie);
    EXPECT_FALSE(e->getIsLogin());
    EXPECT_FLOAT_EQ(e->getPositionY(), 160.f);
    EXPECT_FLOAT_EQ(lowest, 160.f);  // it stood on the ground line before it left
}

TEST_F(EnemyTest, FallsLandOnTheGroundLine) {
    useRandom({}, 99);
    SpriteEnemy* down = enemyAt(450.f, -1);
    // Enough health to survive the blow, so this follows the path of getting up again and not the
    // one of dying.
    down->getPro()[SpriteBase::kProMaxHP] = down->getPro()[SpriteBase::kProHP] = 1e6f;
    down->setPositionY(300.f);
    down->hurtBy(hero_, 1.f, 7);  // knocked down in the air
    ASSERT_EQ(down->getCurState(), SpriteEnemy::kEndHurt);
    // Runs until the state changes, so the next lines see the enemy in the very frame it lands:
    // already in kEndUp and exactly on the ground line.
    for (int i = 0; i < 200 && down->getCurState() == SpriteEnemy::kEndHurt; ++i) frame(down);
    EXPECT_EQ(down->getCurState(), SpriteEnemy::kEndUp);
    EXPECT_FLOAT_EQ(down->getPositionY(), 160.f);
    for (int i = 0; i < 200 && down->getCurState() != SpriteEnemy::kStand; ++i) frame(down);
    EXPECT_EQ(down->getCurState(), SpriteEnemy::kStand);  // lying -> getting up -> stand
}

TEST_F(EnemyTest, FrozenOnlyWhileHurtAndAlive) {
    SpriteEnemy* e = enemyAt(450.f, -1);
    EXPECT_FALSE(e->isFrozenType());
    e->setState(SpriteEnemy::kHurt1);
    EXPECT_TRUE(e->isFrozenType());
    e->setState(SpriteEnemy::kEndUp);
    EXPECT_TRUE(e->isFrozenType());
    // The state is still kEndUp, which counted as frozen a line earlier, so it is the health of 0
    // that turns the answer.
    e->getPro()[SpriteBase::kProHP] = 0.f;
    EXPECT_FALSE(e->isFrozenType());
}

class WaveEnemyTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        if (IsSkipped()) return;
        ObjItem* f = ObjItem::create();
        f->setClassId(SpriteBase::kClassField);
        f->setPWidth(3000.f);
        f->setPHeight(720.f);
        field_ = SpriteField::create(run_, f);
        ASSERT_NE(field_, nullptr);
        engine::RefPtr<SpriteField> keep(field_);
        // field_ is a plain pointer for the tests; this member holds the reference that keeps the
        // field alive for the whole test.
        keep_ = keep;
        run_->setCurField(field_);
    }
    // Makes a wave with one group of count enemies, the other two group ids being -1. A scriptType
    // of 0 or more makes it a scripted wave, while the default of -1 gives a plain one.
    SpriteWave* addWave(int count, int scriptType = -1) {
        ObjItem* w = ObjItem::create();
        w->setClassId(SpriteBase::kClassWave);
        w->setPX(1000.f);
        w->setType(1);
        w->setActivation(10000.f);
        w->setId0(0);
        w->setNum0(count);
        w->setId1(-1);
        w->setId2(-1);
        w->setScriptType(scriptType);
        w->setScriptId(scriptType >= 0 ? 1 : -1);
        field_->createWave(w);
        // The new wave becomes current here, so getCurWave() must come after it. The wave is then
        // activated by hand and createEquip() run, before the tests read its enemies.
        field_->doNextWave();
        SpriteWave* wave = field_->getCurWave();
        wave->setIsActivate(true);
        wave->createEquip();
        return wave;
    }
    SpriteField* field_ = nullptr;
    engine::RefPtr<SpriteField> keep_;
};

TEST_F(WaveEnemyTest, ScriptedWavesComeOutOnAlternateSides) {
    useRandom({}, 99);
    SpriteWave* wave = addWave(4, 0);
    ASSERT_EQ(wave->getEnemies().size(), 4u);
    std::vector<float> offsets;
    for (SpriteBase* b : wave->getEnemies()) {
        auto* e = static_cast<SpriteEnemy*>(b);
        // Releases share one timer on the wave, and each release restarts it. Setting it before
        // every update lets all four come out without waiting.
        wave->setOutEnemyCount(1.f);  // the release timer has run
        e->logicUpdate(0.02f);
        EXPECT_TRUE(e->isVisible());
        EXPECT_TRUE(e->getIsActivate());
        EXPECT_EQ(e->getCurState(), SpriteEnemy::kShow);
        // Measured from the hero at x 400. The enemies come out in pairs, left then right, and the
        // second pair stands 30 points further out than the first.
        offsets.push_back(e->getPositionX() - 400.f);
    }
    EXPECT_EQ(offsets, (std::vector<float>{-300.f, 300.f, -330.f, 330.f}));
    EXPECT_TRUE(wave->getIsContinuous());
}

TEST_F(WaveEnemyTest, AContinuousWaveReleasesOneEnemyPerFifthOfASecond) {
    useRandom({}, 99);  // 99 % 1000 - 500: 401 points left of the wave
    SpriteWave* wave = addWave(2);
    auto* first = static_cast<SpriteEnemy*>(wave->getEnemies().at(0));
    auto* second = static_cast<SpriteEnemy*>(wave->getEnemies().at(1));
    // The first enemy comes out without the timer being set, so a new wave does not make it wait.
    first->logicUpdate(0.02f);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FLOAT_EQ(first->getPositionX(), 1000.f - 401.f);
    second->logicUpdate(0.02f);
    EXPECT_FALSE(second->isVisible());  // the timer restarted at 0
    // Exactly 0.2 is enough, so the limit itself already counts as elapsed.
    wave->setOutEnemyCount(0.2f);
    second->logicUpdate(0.02f);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(WaveEnemyTest, OnePunchFromTheHerosFrameEventToTheEnemysHurt) {
    useRandom({}, 99);
    // The hero: the real armature, whose attack movement carries "Layerattack".
    TestActor* wukong = TestActor::make(SpriteBase::kClassHero, "wukong");
    wukong->forwardAttacks = true;
    wukong->setPosition(400.f, 160.f);
    wukong->getPro()[SpriteBase::kProAtt] = 100.f;
    run_->addChild(wukong);
    // The spark pool has to be filled before the punch, because the hit takes its spark from it.
    run_->makeHurtEffe();
    ASSERT_EQ(run_->getHurtEffeVector().size(), size_t(GameRun::kHurtEffeCount));

    SpriteWave* wave = addWave(2);
    auto* target = static_cast<SpriteEnemy*>(wave->getEnemies().at(0));
    auto* hidden = static_cast<SpriteEnemy*>(wave->getEnemies().at(1));
    target->logicUpdate(0.02f);  // released
    ASSERT_TRUE(target->isVisible());
    // Set after the release, which chose a position of its own. The enemy is also taken out of its
    // entrance state so that it reacts like a standing one.
    target->setPosition(500.f, 160.f);
    target->setState(SpriteEnemy::kStand);
    hidden->setPosition(500.f, 160.f);  // in reach, but not yet out (state 18)
    float* p = target->getPro();
    p[SpriteBase::kProMaxHP] = p[SpriteBase::kProHP] = 1000.f;
    // No element on the defender, so the damage stays exactly 100 and 1000 becomes 900.
    p[SpriteBase::kProShuXing] = 0.f;
    const float hiddenHp = hidden->getPro()[SpriteBase::kProHP];

    wukong->playState(6);  // attack1: Layerattack "1,0" at frame 10
    // 14 single frames pass the event at frame 10 once, and the attack count of 1 confirms it.
    for (int i = 0; i < 14; ++i) wukong->frames(1);
    ASSERT_EQ(wukong->attacks.size(), 1u);
    EXPECT_FLOAT_EQ(p[SpriteBase::kProHP], 900.f);
    EXPECT_EQ(target->getCurState(), SpriteEnemy::kHurt1);
    EXPECT_EQ(target->getTintValue(), SpriteBase::kHurtTintFrames);
    EXPECT_EQ(GameScene::_shanghaiCount, 100);
    EXPECT_FLOAT_EQ(hidden->getPro()[SpriteBase::kProHP], hiddenHp);
    EXPECT_EQ(run_->getHurtEffeIndex(), 1);  // one spark played
    auto* spark = static_cast<Effe*>(run_->getHurtEffeVector().at(0));
    EXPECT_TRUE(spark->isVisible());
    // The spark appears 60 points from the enemy, on the side opposite to its direction value: at
    // x 560 for direction -1 and 440 for 1.
    EXPECT_FLOAT_EQ(spark->getPositionX(), 500.f - 60.f * float(target->getDir()));
    ASSERT_EQ(wukong->getFrozenTargets().size(), 1u);  // recorded for a freeze
    EXPECT_EQ(wukong->getFrozenTargets().at(0), target);

    // Facing away the same blow misses.
    wukong->faceArmature(-1);
    // The drawn side and the logical direction are separate settings, so both are turned.
    wukong->setDir(-1);
    wukong->playState(6);
    for (int i = 0; i < 14; ++i) wukong->frames(1);
    // The second attack was recorded, so the frame event did fire. The unchanged health is
    // therefore a miss and not a punch that never came.
    EXPECT_EQ(wukong->attacks.size(), 2u);
    EXPECT_FLOAT_EQ(p[SpriteBase::kProHP], 900.f);
}

TEST_F(EnemyTest, AnEnemyAttackFrameHitsTheHeroInFrontOfIt) {
    useRandom({}, 99);
    SpriteEnemy* e = enemyAt(480.f, -1);  // the hero stands 80 points to its left
    e->setState(SpriteEnemy::kAttack1);   // "Layerattack" at frame 16
    const float hp = party_->getPro()[SpriteBase::kProHP];
    // Just the armature is stepped, not logicUpdate(), so the enemy's own decisions cannot
    // interrupt the attack. 40 steps make 0.8 seconds.
    for (int i = 0; i < 40; ++i) e->getArmature()->update(0.02f);
    EXPECT_LT(party_->getPro()[SpriteBase::kProHP], hp);
    // The enemy finds party_ through the controller. hero_ stands on the same spot but was never
    // added, so one target is recorded.
    ASSERT_EQ(e->getFrozenTargets().size(), 1u);
    EXPECT_EQ(e->getFrozenTargets().at(0), party_);
}
