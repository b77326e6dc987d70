// The boss: attributes, choosing a skill and walking to its distance,
// cool-downs, the stun allowance, freezing, activation, script standing and
// death.

#include <cmath>

#include "battle/SpriteField.h"
#include "battle/SpriteWave.h"
#include "bosses_env.h"
#include "engine/core/random.h"

namespace {

struct BossSetup {
    float x = 1000.f;
    float view[3] = {300.f, 300.f, 300.f};
    float spread[3] = {0.f, 0.f, 0.f};
    int yunHp = 1000;
    int speed = 100;
    int fieldId = 0;
    int wave = 0;
    int scriptType = -1;
    int scriptId = -1;
};

SpriteBoss* makeBoss(GameRun* run, const BossSetup& s, bool activated = true) {
    ObjItem* o = ObjItem::create();
    o->setClassId(SpriteBase::kClassBoss);
    o->setType(0);
    o->setPX(s.x);
    o->setLv(1);
    o->setSpeeds(s.speed);
    o->setView(s.view[0]);
    o->setViewFloat(s.spread[0]);
    o->setView2(s.view[1]);
    o->setViewFloat2(s.spread[1]);
    o->setView3(s.view[2]);
    o->setViewFloat3(s.spread[2]);
    o->setYunHp(s.yunHp);
    o->setFieldId(s.fieldId);
    o->setWave(s.wave);
    o->setScriptType(s.scriptType);
    o->setScriptId(s.scriptId);
    SpriteBoss* boss = SpriteBoss::create(run, o);
    if (!boss) return nullptr;
    run->addChild(boss, 0, GameRun::kTagBoss);
    run->getObjVector().pushBack(boss);
    run->addBossSkill(boss);
    if (activated) {
        boss->setVisible(true);
        boss->setIsActivate(true);
        boss->setState(SpriteBoss::kStand);
        // Plenty of hit points: these tests are about what blows do.
        boss->getPro()[SpriteBase::kProMaxHP] = 1e6f;
        boss->getPro()[SpriteBase::kProHP] = 1e6f;
    }
    return boss;
}

Dummy* addHero(GameRun* run, float x, bool control = true) {
    Dummy* hero = Dummy::make(SpriteBase::kClassHero, "fx_caster");
    hero->setPosition(x, SpriteBase::kGroundY);
    run->addHero(hero, control);
    return hero;
}

// One battle frame of 0.02 s: the boss's update, then its armature's step.
void tick(SpriteBoss* boss) {
    boss->logicUpdate(0.02f);
    if (boss->getArmature()) boss->getArmature()->update(0.02f);
}

// Ticks until the boss is in `state` or `limit` frames have gone; the
// number of frames it took (limit + 1 when it never got there).
int tickUntil(SpriteBoss* boss, int state, int limit) {
    for (int i = 1; i <= limit; ++i) {
        tick(boss);
        if (boss->getCurState() == state) return i;
    }
    return limit + 1;
}

}  // namespace

class BossTest : public BossesEnvTest {};

TEST_F(BossTest, SetUpFromTheMapObjectAndItsPersonRow) {
    GameRun* run = GameRun::create(nullptr);
    BossSetup s;
    s.fieldId = 4;
    s.wave = 2;
    SpriteBoss* boss = makeBoss(run, s, false);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getCurState(), SpriteBoss::kNonactivated);
    EXPECT_FALSE(boss->isVisible());
    EXPECT_FALSE(boss->isDead());
    EXPECT_EQ(boss->getArmName(), "BOSS-1");
    EXPECT_EQ(boss->getBFieldId(), 4);
    EXPECT_EQ(boss->getBWave(), 2);
    EXPECT_FLOAT_EQ(boss->getPos().x, 1000.f);
    EXPECT_FLOAT_EQ(boss->getPos().y, SpriteBase::kGroundY);
    EXPECT_EQ(boss->getBYunHp(), 1000);
    EXPECT_FLOAT_EQ(boss->getSpeedNum(), 100.f);
    const Person* p = ReadData::getInstance()->getPerson(2, 0);
    ASSERT_NE(p, nullptr);
    const float* pro = boss->getPro();
    EXPECT_FLOAT_EQ(pro[SpriteBase::kProLevel], 1.f);
    EXPECT_FLOAT_EQ(pro[SpriteBase::kProMaxHP], p->life_a + p->life_b + p->life_c);
    EXPECT_FLOAT_EQ(pro[SpriteBase::kProHP], pro[SpriteBase::kProMaxHP]);
    EXPECT_FLOAT_EQ(pro[SpriteBase::kProAtt], p->att_a + p->att_b);
    EXPECT_FLOAT_EQ(pro[SpriteBase::kProShuXing], float(p->leixing2));

    // Hard battles make bosses 40 % stronger; the endless mode does not.
    GlobalsData::_curFightingType = 1;
    SpriteBoss* hard = makeBoss(run, s, false);
    EXPECT_FLOAT_EQ(hard->getPro()[SpriteBase::kProMaxHP], pro[SpriteBase::kProMaxHP] * 1.4f);
    EXPECT_FLOAT_EQ(hard->getPro()[SpriteBase::kProAtt], pro[SpriteBase::kProAtt] * 1.4f);
    GlobalsData::_curFightingType = 2;
    SpriteBoss* endless = makeBoss(run, s, false);
    EXPECT_FLOAT_EQ(endless->getPro()[SpriteBase::kProMaxHP], pro[SpriteBase::kProMaxHP]);
    GlobalsData::_curFightingType = 0;

    EXPECT_EQ(SpriteBoss::create(run, nullptr), nullptr);
}

TEST_F(BossTest, ABossKindWithoutARecordIsLeftOut) {
    // Such a boss would stand with no hit points, never to be beaten, and the
    // level would never end; the controller's map loading skips a boss that
    // is not created. A known kind next to it is still made.
    GameRun* run = GameRun::create(nullptr);
    for (int type : {99, -1, 6}) {
        ObjItem* o = ObjItem::create();
        o->setClassId(SpriteBase::kClassBoss);
        o->setType(type);
        o->setPX(1000.f);
        o->setLv(1);
        EXPECT_EQ(SpriteBoss::create(run, o), nullptr) << type;
    }
    BossSetup s;
    SpriteBoss* known = makeBoss(run, s, false);
    ASSERT_NE(known, nullptr);
    EXPECT_GT(known->getPro()[SpriteBase::kProHP], 0.f);
}

TEST_F(BossTest, WalksToTheSkillDistanceThenAttacks) {
    // BView 300 with no spread: an attack only at exactly 300 points.
    struct Case {
        float heroX;
        float endX;  // where the boss attacks from
        int dirAtEnd;
    };
    const Case cases[] = {
        {1300.f, 1000.f, 1},  // exact: attack at once
        {700.f, 1000.f, -1},  // exact, on the left
        {1500.f, 1200.f, 1},  // 500 away: 200 towards
        {500.f, 800.f, -1},   // 500 away on the left
        {1100.f, 800.f, 1},   // 100 away: 200 away from the hero, still facing it
        {900.f, 1200.f, -1},
    };
    for (const Case& c : cases) {
        GameRun* run = GameRun::create(nullptr);
        addHero(run, c.heroX);
        SpriteBoss* boss = makeBoss(run, BossSetup{});
        const int took = tickUntil(boss, SpriteBoss::kSkill0, 200);
        ASSERT_LE(took, 200) << "hero at " << c.heroX;
        EXPECT_FLOAT_EQ(boss->getPositionX(), c.endX) << "hero at " << c.heroX;
        EXPECT_EQ(boss->getDir(), c.dirAtEnd) << "hero at " << c.heroX;
        EXPECT_FALSE(boss->getIsGoto());
        EXPECT_FALSE(boss->getIsRetreat());
        EXPECT_FLOAT_EQ(boss->getgotoLength(), 0.f);
        EXPECT_EQ(boss->getAttSkillId(), 0);
        // 2 points a frame: 100 frames of walking, plus starting and attacking.
        if (c.endX == 1000.f) {
            EXPECT_EQ(took, 1);
        } else {
            EXPECT_LE(took, 102);
        }
    }
}

TEST_F(BossTest, ARetreatRunsAwayWithTheArmatureTurnedAway) {
    GameRun* run = GameRun::create(nullptr);
    addHero(run, 1100.f);
    SpriteBoss* boss = makeBoss(run, BossSetup{});
    tick(boss);  // decides and starts running
    tick(boss);
    EXPECT_EQ(boss->getCurState(), SpriteBoss::kRun);
    EXPECT_TRUE(boss->getIsRetreat());
    EXPECT_EQ(boss->getDir(), 1);
    EXPECT_FLOAT_EQ(boss->getArmature()->getScaleX(), -1.f);
    EXPECT_LT(boss->getPositionX(), 1000.f);
}

TEST_F(BossTest, SpreadWidensTheDistanceBand) {
    // Spread 60: j from 0..59; with j drawn as 50 an attack comes at 340.
    GameRun* run = GameRun::create(nullptr);
    addHero(run, 1340.f);
    BossSetup s;
    s.spread[0] = 60.f;
    SpriteBoss* boss = makeBoss(run, s);
    useRandom({50}, 0);
    tick(boss);
    EXPECT_EQ(boss->getCurState(), SpriteBoss::kSkill0);
    EXPECT_FLOAT_EQ(boss->getPositionX(), 1000.f);
    // With j drawn as 10 the same place is too far: it walks the 40 points.
    GameRun* run2 = GameRun::create(nullptr);
    addHero(run2, 1340.f);
    SpriteBoss* boss2 = makeBoss(run2, s);
    useRandom({10}, 0);
    tick(boss2);
    EXPECT_TRUE(boss2->getIsGoto());
    EXPECT_FLOAT_EQ(boss2->getgotoLength(), 40.f);
}

TEST_F(BossTest, TargetsTheOtherHeroWhenItIsAtLeastAsClose) {
    GameRun* run = GameRun::create(nullptr);
    addHero(run, 1600.f, true);
    addHero(run, 700.f, false);  // 300 to the left, nearer than the leader
    SpriteBoss* boss = makeBoss(run, BossSetup{});
    tick(boss);
    EXPECT_EQ(boss->getCurState(), SpriteBoss::kSkill0);
    EXPECT_EQ(boss->getDir(), -1);
}

TEST_F(BossTest, DoesNothingWhileEverySkillCoolsDown) {
    GameRun* run = GameRun::create(nullptr);
    addHero(run, 1500.f);
    SpriteBoss* boss = makeBoss(run, BossSetup{});
    for (int i = 0; i < SpriteBoss::kSkillCount; ++i) boss->setSkillTime(i);
    for (int i = 0; i < 50; ++i) tick(boss);  // 1 s: all still cooling
    EXPECT_EQ(boss->getCurState(), SpriteBoss::kStand);
    EXPECT_FLOAT_EQ(boss->getPositionX(), 1000.f);
    EXPECT_FALSE(boss->getIsGoto());
    EXPECT_EQ(boss->getMoveOrder(), 0);
    EXPECT_EQ(boss->getAttOrder(), 0);
    EXPECT_NEAR(boss->getSkillTime(0), 1.f, 1e-3);
    EXPECT_NEAR(boss->getSkillTime(2), 14.f, 1e-3);
    // Nor does a boss whose chances all fail (draws of 99).
    GameRun* run2 = GameRun::create(nullptr);
    addHero(run2, 1300.f);
    SpriteBoss* boss2 = makeBoss(run2, BossSetup{});
    useRandom(std::vector<long>{}, 99);
    for (int i = 0; i < 10; ++i) tick(boss2);
    EXPECT_EQ(boss2->getCurState(), SpriteBoss::kStand);
}

TEST_F(BossTest, ChancesAreFortySixtyEighty) {
    GameRun* run = GameRun::create(nullptr);
    addHero(run, 1300.f);
    SpriteBoss* boss = makeBoss(run, BossSetup{});
    struct Case {
        std::vector<long> draws;
        int skill;  // -1: none
    };
    // A draw d passes a chance p when d % 100 <= p.
    const Case cases[] = {
        {{40}, 0},
        {{41, 60}, 1},
        {{41, 61, 80}, 2},
        {{41, 61, 81}, -1},
    };
    for (const Case& c : cases) {
        useRandom(c.draws, 99);
        boss->setAttSkillId(-1);
        boss->setAttOrder(0);
        boss->getActionTypeFor(run->getCurHeroActor(), nullptr);
        EXPECT_EQ(boss->getAttSkillId(), c.skill);
        EXPECT_EQ(boss->getAttOrder(), c.skill >= 0 ? 18 : 0);
    }
}

TEST_F(BossTest, AfterSkillTwoOnlySkillsZeroAndOneForFifteenSeconds) {
    GameRun* run = GameRun::create(nullptr);
    addHero(run, 1300.f);
    SpriteBoss* boss = makeBoss(run, BossSetup{});
    auto gen = std::make_shared<engine::Lcg48>(7);
    useRandomSource([gen] { return gen->next(); });
    std::vector<float> skill2At;
    int uses[3] = {0, 0, 0};
    int prev = boss->getCurState();
    for (int f = 0; f < 50 * 50; ++f) {  // 50 s
        tick(boss);
        const int s = boss->getCurState();
        if (s != prev && s >= SpriteBoss::kSkill0 && s <= SpriteBoss::kSkill2) {
            ++uses[s - SpriteBoss::kSkill0];
            if (s == SpriteBoss::kSkill2) skill2At.push_back(float(f + 1) * 0.02f);
        }
        prev = s;
    }
    ASSERT_GE(skill2At.size(), 2u);
    for (size_t i = 1; i < skill2At.size(); ++i) EXPECT_GE(skill2At[i] - skill2At[i - 1], 15.f - 0.021f);
    EXPECT_GT(uses[0], 5);
    EXPECT_GT(uses[1], 2);
}

TEST_F(BossTest, WalkThatReachesTheLimitEndsWithAnAttack) {
    GameScene::limitRect = engine::Rect(0.f, 0.f, 1100.f, 720.f);
    GameRun* run = GameRun::create(nullptr);
    addHero(run, 1600.f);  // 600 away: a 300-point walk, but the field ends at 1100
    SpriteBoss* boss = makeBoss(run, BossSetup{});
    const int took = tickUntil(boss, SpriteBoss::kSkill0, 200);
    EXPECT_LE(took, 53);
    EXPECT_FLOAT_EQ(boss->getPositionX(), 1100.f);
    EXPECT_FALSE(boss->getIsGoto());

    // Backing away into the left end does the same.
    GameScene::limitRect = engine::Rect(900.f, 0.f, 2000.f, 720.f);
    GameRun* run2 = GameRun::create(nullptr);
    addHero(run2, 1100.f);
    SpriteBoss* boss2 = makeBoss(run2, BossSetup{});
    EXPECT_LE(tickUntil(boss2, SpriteBoss::kSkill0, 200), 53);
    EXPECT_FLOAT_EQ(boss2->getPositionX(), 900.f);
}

TEST_F(BossTest, StunAllowanceCountsOnlyOutsideTheStun) {
    GameRun* run = GameRun::create(nullptr);
    addHero(run, 3000.f);
    SpriteBoss* boss = makeBoss(run, BossSetup{});
    for (int i = 0; i < SpriteBoss::kSkillCount; ++i) boss->setSkillTime(i);  // keep it standing
    Dummy* hitter = Dummy::make(SpriteBase::kClassHero);
    hitter->getPro()[SpriteBase::kProBaoJiRate] = 0.f;
    const auto hit = [&](float damage) {
        hitter->getPro()[SpriteBase::kProAtt] = damage;
        boss->hurtBy(hitter, 0.f, 0);
    };
    EXPECT_FALSE(boss->isFrozenType());
    hit(400.f);
    hit(400.f);
    EXPECT_EQ(boss->getCurState(), SpriteBoss::kStand);
    EXPECT_FLOAT_EQ(boss->getHurtCount(), 800.f);
    hit(300.f);
    EXPECT_EQ(boss->getCurState(), SpriteBoss::kHurtStop);
    EXPECT_FLOAT_EQ(boss->getHurtTime(), 3.f);
    EXPECT_TRUE(boss->isFrozenType());
    hit(500.f);
    hit(900.f);
    EXPECT_FLOAT_EQ(boss->getHurtCount(), 1100.f);
    EXPECT_FLOAT_EQ(boss->getHurtTime(), 3.f);
    EXPECT_EQ(GameScene::_shanghaiCount, 2500);
    // 3 s at 50 frames a second.
    const int took = tickUntil(boss, SpriteBoss::kStand, 200);
    EXPECT_NEAR(took, 150, 1);
    EXPECT_FLOAT_EQ(boss->getHurtCount(), 0.f);
    EXPECT_FLOAT_EQ(boss->getHurtTime(), 0.f);
    EXPECT_FALSE(boss->isFrozenType());
    hit(400.f);
    EXPECT_FLOAT_EQ(boss->getHurtCount(), 400.f);
    EXPECT_EQ(boss->getCurState(), SpriteBoss::kStand);
}

TEST_F(BossTest, StunInterruptsAWalkThatResumesAfterwards) {
    GameRun* run = GameRun::create(nullptr);
    addHero(run, 1500.f);
    SpriteBoss* boss = makeBoss(run, BossSetup{});
    tick(boss);
    tick(boss);
    ASSERT_EQ(boss->getCurState(), SpriteBoss::kRun);
    Dummy* hitter = Dummy::make(SpriteBase::kClassHero);
    hitter->getPro()[SpriteBase::kProAtt] = 1000.f;
    boss->hurtBy(hitter, 0.f, 0);
    ASSERT_EQ(boss->getCurState(), SpriteBoss::kHurtStop);
    const float stunnedAt = boss->getPositionX();
    for (int i = 0; i < 100; ++i) tick(boss);
    EXPECT_FLOAT_EQ(boss->getPositionX(), stunnedAt);  // it does not move while stunned
    // After the stun it finds its distance again and attacks from 1200.
    EXPECT_LE(tickUntil(boss, SpriteBoss::kSkill0, 300), 300);
    EXPECT_FLOAT_EQ(boss->getPositionX(), 1200.f);
}

TEST_F(BossTest, DamageWithCriticalsElementsAndMultiplier) {
    GameRun* run = GameRun::create(nullptr);
    SpriteBoss* boss = makeBoss(run, BossSetup{});
    boss->getPro()[SpriteBase::kProShuXing] = 2.f;
    Dummy* hero = Dummy::make(SpriteBase::kClassHero);
    float* hp = boss->getPro() + SpriteBase::kProHP;
    struct Case {
        float att;
        float crit;
        float element;
        float multiplier;
        long draw;  // the critical roll
        float expected;
    };
    const Case cases[] = {
        {100.f, 0.f, 0.f, 0.f, 0, 100.f},    // plain
        {100.f, 0.5f, 0.f, 0.f, 49, 200.f},  // critical
        {100.f, 0.5f, 0.f, 0.f, 50, 100.f},  // roll too high
        {100.f, 0.f, 1.f, 0.f, 0, 75.f},     // boss of the next element
        {100.f, 0.f, 3.f, 0.f, 0, 125.f},    // boss of the previous element
        {100.f, 0.f, 0.f, 1.5f, 0, 150.f},   // multiplier
        {100.f, 1.f, 1.f, 2.f, 0, 300.f},    // all three
    };
    for (const Case& c : cases) {
        hero->getPro()[SpriteBase::kProAtt] = c.att;
        hero->getPro()[SpriteBase::kProBaoJiRate] = c.crit;
        hero->getPro()[SpriteBase::kProShuXing] = c.element;
        useRandom({c.draw}, 0);
        const float before = *hp;
        boss->hurtBy(hero, c.multiplier, 0);
        EXPECT_FLOAT_EQ(before - *hp, c.expected) << c.att << " crit " << c.crit << " el " << c.element;
        EXPECT_EQ(boss->getTintValue(), SpriteBase::kHurtTintFrames);
    }
    const SpriteBoss::Blow none = SpriteBoss::blowOf(nullptr);
    EXPECT_FLOAT_EQ(none.damage, 0.f);
}

TEST_F(BossTest, ActivatesOnItsFieldAndWaveWithTheFlash) {
    GameRun* run = GameRun::create(nullptr);
    addHero(run, 500.f);
    ObjItem* fr = ObjItem::create();
    fr->setClassId(SpriteBase::kClassField);
    fr->setType(3);
    fr->setPWidth(2000.f);
    fr->setPHeight(720.f);
    SpriteField* field = SpriteField::create(run, fr);
    ObjItem* wr = ObjItem::create();
    wr->setClassId(SpriteBase::kClassWave);
    wr->setFieldId(3);
    wr->setType(1);
    SpriteWave* wave = SpriteWave::create(field, wr);
    field->getWaves().pushBack(wave);
    field->doNextWave();
    ASSERT_EQ(field->getCurWave(), wave);
    ASSERT_EQ(field->getWaveCount(), 1);
    run->setCurField(field);

    BossSetup s;
    s.x = 1400.f;
    s.fieldId = 3;
    s.wave = 1;
    SpriteBoss* boss = makeBoss(run, s, false);
    BossSetup other = s;
    other.wave = 2;
    SpriteBoss* later = makeBoss(run, other, false);
    boss->setPositionX(50.f);  // it appears where the map put it

    tick(boss);  // wave not yet activated
    EXPECT_EQ(boss->getCurState(), SpriteBoss::kNonactivated);
    wave->setIsActivate(true);
    wave->setIsContinuous(true);
    wave->setOutEnemyCount(0.1f);  // enemies still coming out
    tick(boss);
    EXPECT_EQ(boss->getCurState(), SpriteBoss::kNonactivated);
    EXPECT_FALSE(boss->isVisible());
    wave->setOutEnemyCount(0.2f);
    tick(boss);
    EXPECT_EQ(boss->getCurState(), SpriteBoss::kShow);
    EXPECT_TRUE(boss->isVisible());
    EXPECT_TRUE(boss->getIsActivate());
    EXPECT_FLOAT_EQ(boss->getPositionX(), 1400.f);
    EXPECT_EQ(boss->getDir(), -1);  // faces the hero
    EXPECT_TRUE(wave->getIsContinuous());
    EXPECT_FLOAT_EQ(wave->getOutEnemyCount(), 0.f);
    bool flash = false;
    for (engine::Node* child : boss->getChildren()) {
        auto* arm = dynamic_cast<engine::Armature*>(child);
        if (arm && arm->getArmatureName() == "dajitxanimation") flash = true;
    }
    if (engine::ArmatureLibrary::instance().hasArmature("dajitxanimation")) {
        EXPECT_TRUE(flash);
    }
    // The boss of the next wave waits.
    tick(later);
    EXPECT_EQ(later->getCurState(), SpriteBoss::kNonactivated);
    // Appearing ends in stand (no script).
    EXPECT_LE(tickUntil(boss, SpriteBoss::kStand, 60), 60);
}

TEST_F(BossTest, StandsForItsScriptUntilTheScriptHasRun) {
    GameRun* run = GameRun::create(nullptr);
    addHero(run, 3000.f);
    BossSetup s;
    s.scriptType = 0;
    s.scriptId = 2;
    SpriteBoss* boss = makeBoss(run, s);
    boss->setState(SpriteBoss::kShow);
    Script::setInScriptRunning(true);
    ASSERT_LE(tickUntil(boss, SpriteBoss::kScriptStand, 60), 60);
    EXPECT_EQ(boss->getArmature()->getCurrentMovementIndex(), 0);
    for (int i = 0; i < 30; ++i) tick(boss);
    EXPECT_EQ(boss->getCurState(), SpriteBoss::kScriptStand);
    Script::setInScriptRunning(false);
    for (int i = 0; i < 30; ++i) tick(boss);
    EXPECT_EQ(boss->getCurState(), SpriteBoss::kScriptStand);  // its script has not run yet
    boss->setIsExecuteSciptOver(true);
    EXPECT_LE(tickUntil(boss, SpriteBoss::kStand, 120), 120);

    // While a script runs a standing boss neither walks nor attacks.
    Script::setInScriptRunning(true);
    for (int i = 0; i < 20; ++i) tick(boss);
    EXPECT_EQ(boss->getCurState(), SpriteBoss::kStand);
    EXPECT_FLOAT_EQ(boss->getPositionX(), 1000.f);
    Script::setInScriptRunning(false);
}

TEST_F(BossTest, DiesFallsAndLeaves) {
    // No party: the experience share would go to real heroes only.
    GameRun* run = GameRun::create(nullptr);
    SpriteBoss* boss = makeBoss(run, BossSetup{});
    boss->getPro()[SpriteBase::kProHP] = 50.f;
    boss->setPositionY(260.f);
    Dummy* hero = Dummy::make(SpriteBase::kClassHero);
    hero->getPro()[SpriteBase::kProAtt] = 80.f;
    boss->hurtBy(hero, 0.f, 0);
    EXPECT_EQ(boss->getCurState(), SpriteBoss::kDie);
    EXPECT_TRUE(boss->isDead());
    EXPECT_FLOAT_EQ(boss->getPro()[SpriteBase::kProHP], 0.f);
    // Blows on a dying boss change nothing.
    const int total = GameScene::_shanghaiCount;
    boss->hurtBy(hero, 0.f, 0);
    EXPECT_EQ(GameScene::_shanghaiCount, total);
    boss->setAddVelocity(5.f);
    for (int i = 0; i < 60 && boss->getIsLogin(); ++i) tick(boss);
    EXPECT_FALSE(boss->getIsLogin());
    EXPECT_FALSE(boss->isVisible());
    EXPECT_FLOAT_EQ(boss->getPositionY(), SpriteBase::kGroundY);
}
