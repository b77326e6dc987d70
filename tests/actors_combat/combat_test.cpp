// The battle controller's fighting services and the effects: who a blow
// hits and in which order, targeting, the spark pool, the shake, the
// skill-show freeze, and the chain and damage counters of the effect layer.

#include "../actors_base/actors_env.h"
#include "battle/Effe.h"
#include "battle/LayerEffe.h"
#include "battle/SpriteField.h"
#include "battle/SpriteHero.h"
#include "battle/SpriteWave.h"
#include "map/ObjItem.h"

namespace {

// A scene and a controller that can be made without loading a level.
class BareScene : public GameScene {
public:
    // Hands back an autoreleased scene with no reference held for the caller, so a caller that
    // needs it past the current pool must retain it. The fixture does so with a RefPtr.
    static BareScene* make() {
        auto* s = new BareScene();
        s->autorelease();
        return s;
    }
};
class BareRun : public GameRun {
public:
    static BareRun* make(GameScene* scene) {
        // The constructor is private, so outside code has to come through make(), which runs
        // init() before anyone sees the controller.
        auto* r = new BareRun(scene);
        r->init();
        r->autorelease();
        return r;
    }

private:
    explicit BareRun(GameScene* scene) : GameRun(scene) {}
};

}  // namespace

class CombatTest : public ActorsEnvTest {
protected:
    void SetUp() override {
        ActorsEnvTest::SetUp();
        // A skip raised in the base SetUp ends just that function, so this one has to test for it
        // and leave before it touches the engine.
        if (IsSkipped()) return;
        scene_ = engine::RefPtr<BareScene>(BareScene::make());
        run_ = BareRun::make(scene_.get());
        // The scene owns the controller from here on: run_ is a plain pointer that stays valid
        // because scene_ is held and run_ is its child.
        scene_->addChild(run_);
        ObjItem* f = ObjItem::create();
        f->setClassId(SpriteBase::kClassField);
        f->setPWidth(3000.f);
        f->setPHeight(720.f);
        field_ = engine::RefPtr<SpriteField>(SpriteField::create(run_, f));
        ASSERT_NE(field_.get(), nullptr);
        ObjItem* w = ObjItem::create();
        w->setClassId(SpriteBase::kClassWave);
        // All three group ids are -1 and the tests put their own actors into the wave through
        // enemy(), so its content and order are known exactly.
        w->setId0(-1);
        w->setId1(-1);
        w->setId2(-1);
        field_->createWave(w);
        // The wave has to be created first and stepped to next; getCurWave() is read after that
        // and asserted, since enemy() uses it unchecked.
        field_->doNextWave();
        wave_ = field_->getCurWave();
        ASSERT_NE(wave_, nullptr);
        run_->setCurField(field_.get());
        hero_ = TestActor::make(SpriteBase::kClassHero);
        // Distances in the blow tests count from this x of 400. All actors share y 160, so x alone
        // decides who is in reach.
        hero_->setPosition(400.f, 160.f);
        run_->addHero(hero_, true);
    }
    // An enemy of the current wave (a recording actor) at x.
    TestActor* enemy(float x, int cls = SpriteBase::kClassEnemy) {
        // The actor joins both the node tree and the wave's enemy list. It does not go into the
        // controller's object vector, which is where boss() puts its actors, and that difference
        // drives the expected hit order.
        TestActor* e = TestActor::make(cls);
        e->setPosition(x, 160.f);
        run_->addChild(e);
        wave_->getEnemies().pushBack(e);
        return e;
    }
    TestActor* boss(float x) {
        // Unlike enemy(), this registers the actor in the object vector and leaves the wave alone,
        // so a blow reaches it after the whole wave.
        TestActor* b = TestActor::make(SpriteBase::kClassBoss);
        b->setPosition(x, 160.f);
        run_->addChild(b);
        run_->getObjVector().pushBack(b);
        return b;
    }
    engine::RefPtr<BareScene> scene_;
    BareRun* run_ = nullptr;
    engine::RefPtr<SpriteField> field_;
    SpriteWave* wave_ = nullptr;
    TestActor* hero_ = nullptr;
};

TEST_F(CombatTest, AHeroBlowHitsEnemiesInOrderThenBosses) {
    GlobalsData::_isMakeStiff = true;
    hero_->setStalemateTime(0.1f);
    // Made first but expected last, which shows that the list decides the order and not age.
    // Distance does not decide either: a, b and c stand 80, 20 and 60 points from the hero and are
    // still hit as a, b, c.
    TestActor* bossNear = boss(450.f);
    TestActor* a = enemy(480.f);
    TestActor* hidden = enemy(450.f);
    hidden->setCurState(18);  // not yet out
    TestActor* invisible = enemy(450.f);
    invisible->setVisible(false);
    TestActor* b = enemy(420.f);
    TestActor* outOfReach = enemy(900.f);
    TestActor* c = enemy(460.f, SpriteBase::kClassBoss);  // a boss standing in the wave counts too
    // Stands exactly where bossNear does, so state 9 alone keeps it from being hit. In the same
    // way hidden and invisible are within reach and differ by state and visibility.
    TestActor* deadBoss = boss(450.f);
    deadBoss->setCurState(9);

    // Empties the records so that the sizes checked below count this single blow.
    for (TestActor* t : {bossNear, a, b, c, hidden, invisible, outOfReach, deadBoss}) t->hurts.clear();
    run_->attCollision(hero_, 1.5f, 3);
    for (TestActor* t : {a, b, c, bossNear}) {
        ASSERT_EQ(t->hurts.size(), 1u);
        EXPECT_EQ(t->hurts[0].attacker, hero_);
        EXPECT_FLOAT_EQ(t->hurts[0].multiplier, 1.5f);
        EXPECT_EQ(t->hurts[0].kind, 3);
    }
    for (TestActor* t : {hidden, invisible, outOfReach, deadBoss}) EXPECT_TRUE(t->hurts.empty());
    // Recorded for the freeze in the order they were hit: the wave first.
    const auto& frozen = hero_->getFrozenTargets();
    ASSERT_EQ(frozen.size(), 4u);
    EXPECT_EQ(frozen.at(0), a);
    EXPECT_EQ(frozen.at(1), b);
    EXPECT_EQ(frozen.at(2), c);
    EXPECT_EQ(frozen.at(3), bossNear);
    // Only ordinary enemies join the hit-stop.
    const auto& stiff = hero_->getStalemateTargets();
    // c was hit third but is missing here because of its boss class, although it sits in the
    // wave's list.
    ASSERT_EQ(stiff.size(), 2u);
    EXPECT_EQ(stiff.at(0), a);
    EXPECT_EQ(stiff.at(1), b);
}

TEST_F(CombatTest, EnemyBlowsHitHeroesThatCanBeHitAndOthersHitNothing) {
    TestActor* second = TestActor::make(SpriteBase::kClassHero);
    second->setPosition(450.f, 160.f);
    run_->addHero(second, false);
    // At 380 it is 20 points from hero_ and 70 from second. The nearer hero is passed over because
    // of state 13, and the blow still lands on the other one.
    TestActor* attacker = enemy(380.f);
    hero_->setCurState(13);  // knocked down: untouchable
    run_->attCollision(attacker, 0.f, 7);
    EXPECT_TRUE(hero_->hurts.empty());
    ASSERT_EQ(second->hurts.size(), 1u);
    EXPECT_EQ(second->hurts[0].kind, 7);
    ASSERT_EQ(attacker->getFrozenTargets().size(), 1u);

    for (int s : {12, 15, 16}) {
        second->setCurState(s);
        // Cleared in each round, so a hit in one state cannot be mistaken for a hit in the next.
        second->hurts.clear();
        run_->attCollision(attacker, 1.f, 0);
        EXPECT_TRUE(second->hurts.empty()) << s;
    }
    // Back in a state that can be hit, and the drop stands where the enemy struck from, so an
    // empty record now comes from the attacker's class or from its being null.
    second->setCurState(0);
    TestActor* drop = TestActor::make(SpriteBase::kClassDrop);
    drop->setPosition(380.f, 160.f);
    run_->addChild(drop);
    run_->attCollision(drop, 1.f, 0);
    run_->attCollision(nullptr, 1.f, 0);
    EXPECT_TRUE(second->hurts.empty());
}

TEST_F(CombatTest, HeroFacesTheNearestEnemyWithin600OrAnyBoss) {
    SpriteHero* hero = SpriteHero::create(0);
    ASSERT_NE(hero, nullptr);
    hero->setPosition(1000.f, 160.f);
    run_->addHero(hero, false);
    // One point past the limit of 600, so with no boss about the answer is null.
    TestActor* far = enemy(1000.f + 601.f);
    EXPECT_EQ(run_->getViewEnemy(hero), nullptr);
    // 2000 points away, yet returned: the limit of 600 does not apply to bosses.
    TestActor* boss2000 = boss(3000.f);
    EXPECT_EQ(run_->getViewEnemy(hero), boss2000);
    // Once an enemy is within 600 the smaller distance wins, 300 against the boss's 2000.
    TestActor* near = enemy(1000.f - 300.f);
    EXPECT_EQ(run_->getViewEnemy(hero), near);
    TestActor* tie = enemy(1000.f + 300.f);  // as near: the earlier one stays
    EXPECT_EQ(run_->getViewEnemy(hero), near);
    // State 18 takes the enemy out of the search, and the equally distant one on the right moves
    // up.
    near->setCurState(18);
    EXPECT_EQ(run_->getViewEnemy(hero), tie);
    TestActor* closeBoss = boss(1000.f + 100.f);
    EXPECT_EQ(run_->getViewEnemy(hero), closeBoss);
    // A boss that is no longer logged in is ignored. The remaining boss is 2000 points away and
    // loses to tie at 300.
    closeBoss->setIsLogin(false);
    EXPECT_EQ(run_->getViewEnemy(hero), tie);
    (void)far;
}

TEST_F(CombatTest, TheEleventhSparkReusesTheFirst) {
    run_->makeHurtEffe();
    auto& pool = run_->getHurtEffeVector();
    ASSERT_EQ(pool.size(), 10u);
    for (SpriteBase* e : pool) {
        EXPECT_TRUE(run_->getObjVector().contains(e));
        EXPECT_EQ(e->getParent(), run_);
        EXPECT_EQ(e->getTag(), GameRun::kTagHurtEffe);
        EXPECT_FALSE(e->isVisible());
    }
    // Ten calls use slots 0 to 9, each at its own x, and the index wraps from 9 back to 0.
    for (int i = 0; i < 10; ++i) run_->setHurtEffe({float(i), 0.f}, 1);
    EXPECT_EQ(run_->getHurtEffeIndex(), 0);
    // The eleventh call overwrites slot 0, and its direction of -1 mirrors the armature. Slot 1
    // still holds x 1 from the second call, so just one slot was touched.
    run_->setHurtEffe({77.f, 5.f}, -1);
    EXPECT_EQ(pool.at(0)->getPosition(), engine::Vec2(77.f, 5.f));
    EXPECT_FLOAT_EQ(pool.at(0)->getChildByTag(Effe::kTagArmature)->getScaleX(), -1.f);
    EXPECT_EQ(pool.at(1)->getPosition(), engine::Vec2(1.f, 0.f));
    EXPECT_EQ(run_->getHurtEffeIndex(), 1);
}

TEST_F(CombatTest, SparkTurnsByItsDraw) {
    Effe* spark = Effe::create(2, true);
    engine::RefPtr<Effe> keep(spark);
    // Two draws are scripted per call. 1 and 359 give hit1 turned by 359 degrees, while 0 and 0
    // give hit0 turned by -30, so hit0 does not use its draw as it stands.
    useRandom({1, 359});
    spark->callEffe();
    EXPECT_FLOAT_EQ(spark->getArmature()->getRotation(), 359.f);
    EXPECT_EQ(spark->getArmature()->getCurrentMovementName(), "hit1");
    useRandom({0, 0});
    spark->callEffe();
    EXPECT_FLOAT_EQ(spark->getArmature()->getRotation(), -30.f);
    EXPECT_EQ(spark->getArmature()->getCurrentMovementName(), "hit0");
    // It hides itself when its movement ends.
    EXPECT_TRUE(spark->isVisible());
    for (int i = 0; i < 60; ++i) spark->getArmature()->update(0.02f);
    EXPECT_FALSE(spark->isVisible());
    EXPECT_TRUE(spark->isFinished());

    // A throw-away effect drops its armature when done.
    Effe* once = Effe::create(3, false);
    engine::RefPtr<Effe> keepOnce(once);
    once->callEffe();
    ASSERT_NE(once->getArmature(), nullptr);
    // The armature is fetched anew on each pass because it becomes null once the movement ends; a
    // pointer kept from before the loop would go stale. The cap of 100 steps covers 2 seconds.
    for (int i = 0; i < 100 && once->getArmature(); ++i) once->getArmature()->update(0.02f);
    EXPECT_EQ(once->getArmature(), nullptr);
    EXPECT_EQ(once->getChildByTag(Effe::kTagArmature), nullptr);
}

TEST_F(CombatTest, ShakeEndsWhereItBegan) {
    engine::Director::instance().runWithScene(scene_.get());
    // The scene has to be running before the shake starts, since the director's steps are what
    // move it forward. This first step passes no time.
    engine::Director::instance().mainLoopStep(0.f);
    // A start away from the origin shows that the shake returns to where it began and not to zero.
    scene_->setPosition(5.f, 7.f);
    run_->VibrationScreen(3);
    run_->VibrationScreen(2);  // a second shake adds up and still ends at the start
    bool moved = false;
    for (int i = 0; i < 30; ++i) {
        engine::Director::instance().mainLoopStep(0.02f);
        moved = moved || scene_->getPosition() != engine::Vec2(5.f, 7.f);
    }
    // Without this check a shake that never ran would pass, as the scene would still be at its
    // start.
    EXPECT_TRUE(moved);
    EXPECT_NEAR(scene_->getPositionX(), 5.f, 1e-4f);
    EXPECT_NEAR(scene_->getPositionY(), 7.f, 1e-4f);
}

TEST_F(CombatTest, SkillShowFreezesEverythingButHeroesAndTheirSkills) {
    TestActor* skill = TestActor::make(SpriteBase::kClassHeroSkill);
    // It shares the object vector with the boss added next, so its class and not its list must
    // spare it from the freeze.
    run_->getObjVector().pushBack(skill);
    TestActor* b = boss(900.f);
    TestActor* e = enemy(600.f);
    run_->setSkillShowPause(true);
    EXPECT_TRUE(b->getPause() && b->getArmature()->isPaused());
    EXPECT_TRUE(e->getPause() && e->isPaused());
    EXPECT_FALSE(hero_->getPause());
    EXPECT_FALSE(skill->getPause());
    run_->setSkillShowPause(false);
    EXPECT_FALSE(b->getPause() || b->getArmature()->isPaused());
    EXPECT_FALSE(e->getPause() || e->isPaused());
}

TEST_F(CombatTest, ChainAndDamageCountersEndWithTheirEffects) {
    LayerEffe* layer = LayerEffe::create(scene_.get());
    ASSERT_NE(layer, nullptr);
    engine::RefPtr<LayerEffe> keep(layer);
    // The record is a static, seeded one below the chain of three so that the chain can beat it.
    GameScene::_MaxLianJi = 2;
    for (int i = 0; i < 3; ++i) {
        // The test adds the damage itself: 3 times 40 makes the 120 expected below. The chain
        // count rises once per pass, so callEffe(0, true) must add nothing or it would read 6.
        GameScene::_shanghaiCount += 40;
        layer->callEffe(0, false);
        layer->callEffe(3, false);
        layer->callEffe(0, true);  // flag true: nothing
        layer->logicUpdate(0.02f);
    }
    EXPECT_EQ(GameScene::_zhanCount, 3);
    EXPECT_EQ(GameScene::_shanghaiCount, 120);
    ASSERT_NE(layer->getEffe(0), nullptr);
    ASSERT_NE(layer->getChainNumber(), nullptr);
    EXPECT_EQ(layer->getChainNumber()->getParent(), layer->getEffe(0));
    // The chain's movement runs out without a fourth hit.
    for (int i = 0; i < 200 && !layer->getEffe(0)->isFinished(); ++i)
        layer->getEffe(0)->getArmature()->update(0.02f);
    for (int i = 0; i < 200 && !layer->getEffe(3)->isFinished(); ++i)
        layer->getEffe(3)->getArmature()->update(0.02f);
    // The counters are settled once both effects have finished and this update has run: the record
    // goes from 2 to 3, then chain and damage are back at 0.
    layer->logicUpdate(0.02f);
    EXPECT_EQ(GameScene::_MaxLianJi, 3);
    EXPECT_EQ(GameScene::_zhanCount, 0);
    EXPECT_EQ(GameScene::_shanghaiCount, 0);
    // A shorter chain leaves the longest alone.
    layer->callEffe(0, false);
    // This chain is one hit long, so its end must not lower the record of 3.
    for (int i = 0; i < 200 && !layer->getEffe(0)->isFinished(); ++i)
        layer->getEffe(0)->getArmature()->update(0.02f);
    layer->logicUpdate(0.02f);
    EXPECT_EQ(GameScene::_MaxLianJi, 3);

    // The critical flash stands in the middle of the screen.
    layer->callEffe(1, false);
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    EXPECT_EQ(layer->getEffe(1)->getPosition(), engine::Vec2(visible.width / 2.f, visible.height / 2.f));
    EXPECT_EQ(layer->getEffe(1)->getArmature()->getArmatureName(), "screenanimation");
}

TEST_F(CombatTest, SkillCaptionsReplaceEachOther) {
    ASSERT_TRUE(engine::ArmatureLibrary::instance().loadResources("arm/1hskillword/1hskillword"));
    LayerEffe* layer = LayerEffe::create(scene_.get());
    engine::RefPtr<LayerEffe> keep(layer);
    ASSERT_NE(layer->getCaptionNode(0), nullptr);
    TestActor* wukong = TestActor::make(SpriteBase::kClassHero, "");
    wukong->setObjId(0);
    layer->showHSkillWord(wukong, 1);
    // Called before the first caption has played out. The single child found in each holder below
    // shows that the second caption removed the first and was not stacked on it.
    layer->showHSkillWord(wukong, 2);
    for (int i = 0; i < 4; ++i) {
        engine::Node* holder = layer->getCaptionNode(i);
        ASSERT_EQ(holder->getChildren().size(), 1u) << i;
        auto* arm = dynamic_cast<engine::Armature*>(holder->getChildren()[0]);
        ASSERT_NE(arm, nullptr);
        EXPECT_EQ(arm->getArmatureName(), "1hskillword");
        // For object id 0 and skill 2 the four holders play movements 8, 9, 10 and 11.
        EXPECT_EQ(arm->getCurrentMovementName(), std::to_string(8 + i));
    }
    EXPECT_EQ(layer->getSkillWordCount(), 0);
}

TEST_F(CombatTest, AnEnemyBlowReachesARealHero) {
    useRandom({}, 99);
    SpriteHero* hero = SpriteHero::create(0);
    ASSERT_NE(hero, nullptr);
    hero->setPosition(400.f, 160.f);
    run_->addHero(hero, false);
    ASSERT_NE(hero->getPro(), nullptr);
    // Copied as a value before the blow, because getPro() points at the live attributes that the
    // blow changes.
    const float hp = hero->getPro()[SpriteBase::kProHP];
    ASSERT_GT(hp, 0.f);
    TestActor* attacker = enemy(380.f);
    attacker->getPro()[SpriteBase::kProAtt] = 50.f;
    run_->attCollision(attacker, 1.f, 0);
    // Just a drop is checked, not its size, so the hero's own attributes may change without
    // breaking the test.
    EXPECT_LT(hero->getPro()[SpriteBase::kProHP], hp);
}
