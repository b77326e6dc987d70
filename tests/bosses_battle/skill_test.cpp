// Skill effect actors: assembly from one movement's bones, launch and
// restart, hiding at the end, which attacks count, and pausing with the owner.

#include <set>

#include "battle/SpriteHero.h"
#include "bosses_env.h"

namespace {

std::set<std::string> boneNames(engine::Armature* arm) {
    std::set<std::string> names;
    for (engine::Bone* b : arm->getBones()) names.insert(b->getBoneName());
    return names;
}

// The boss of the fixture ("BOSS-1"), activated and standing at x.
SpriteBoss* makeBoss(GameRun* run, float x) {
    ObjItem* o = ObjItem::create();
    o->setClassId(SpriteBase::kClassBoss);
    o->setType(0);
    o->setPX(x);
    o->setLv(1);
    o->setSpeeds(100);
    o->setScriptType(-1);
    o->setScriptId(-1);
    SpriteBoss* boss = SpriteBoss::create(run, o);
    if (!boss) return nullptr;
    run->addChild(boss, 0, GameRun::kTagBoss);
    run->getObjVector().pushBack(boss);
    run->addBossSkill(boss);
    boss->setVisible(true);
    boss->setIsActivate(true);
    boss->setState(SpriteBoss::kStand);
    return boss;
}

}  // namespace

class SkillActorTest : public BossesEnvTest {};

TEST_F(SkillActorTest, HoldsTheMovementsBonesAndTheirAncestorsPosedAtTheFirstFrame) {
    Dummy* hero = Dummy::make(SpriteBase::kClassHero, "fx_caster");
    hero->setObjId(2);
    SpriteHeroSkill* fx = SpriteHeroSkill::create(hero, 0, "s1_first");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->getClassId(), SpriteBase::kClassHeroSkill);
    EXPECT_EQ(fx->getObjId(), 2);
    EXPECT_EQ(fx->getArmName(), "fx_caster");
    EXPECT_FALSE(fx->isVisible());
    EXPECT_TRUE(fx->getIsActivate());
    EXPECT_EQ(fx->getOwner(), hero);
    EXPECT_EQ(fx->getSkillIndex(), 0);
    EXPECT_EQ(fx->getMovementName(), "s1_first");

    engine::Armature* arm = fx->getArmature();
    ASSERT_NE(arm, nullptr);
    // fx_a is animated; its parent "arm" and grandparent "hip" are not, but
    // must be there to carry it. Bones of other movements stay out.
    EXPECT_EQ(boneNames(arm), (std::set<std::string>{"hip", "arm", "fx_a", "Layerx", "Layerattack"}));
    engine::Bone* fxa = arm->getBone("fx_a");
    ASSERT_NE(fxa, nullptr);
    ASSERT_NE(fxa->getParentBone(), nullptr);
    EXPECT_EQ(fxa->getParentBone()->getBoneName(), "arm");
    EXPECT_EQ(fxa->getParentBone()->getParentBone()->getBoneName(), "hip");
    // The ancestors show nothing; the effect bone shows its first key frame
    // (its rest display is none) at hip (0,100) + arm (40,20) + its x 10.
    EXPECT_EQ(arm->getBone("arm")->getDisplayIndex(), -1);
    EXPECT_EQ(arm->getBone("hip")->getDisplayIndex(), -1);
    EXPECT_EQ(fxa->getDisplayIndex(), 0);
    EXPECT_FLOAT_EQ(fxa->getArmaturePosition().x, 50.f);
    EXPECT_FLOAT_EQ(fxa->getArmaturePosition().y, 120.f);

    // createBone returns what is there and builds a missing chain on demand.
    EXPECT_EQ(fx->createBone("fx_a"), fxa);
    EXPECT_EQ(fx->createBone("no such bone"), nullptr);
    engine::Bone* body = fx->createBone("0body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getDisplayIndex(), -1);

    SpriteHeroSkill* other = SpriteHeroSkill::create(hero, 1, "s2_blast");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(boneNames(other->getArmature()), (std::set<std::string>{"fx_b", "Layerblankscreen"}));
    EXPECT_EQ(SpriteHeroSkill::getInstance(), other);
}

TEST_F(SkillActorTest, BadOwnersAndMovementsAreHarmless) {
    EXPECT_EQ(SpriteHeroSkill::create(nullptr, 0, "s1_first"), nullptr);
    EXPECT_EQ(SpriteBossSkill::create(nullptr, 0, "s1_first"), nullptr);
    Dummy* hero = Dummy::make(SpriteBase::kClassHero, "fx_caster");
    SpriteHeroSkill* missing = SpriteHeroSkill::create(hero, 0, "s9_none");
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(missing->getArmature(), nullptr);
    EXPECT_TRUE(missing->getArmature()->getBones().empty());
    missing->openSkill({10.f, 160.f});
    missing->logicUpdate(0.02f);
    missing->keyAttackFrame(1.f, 0);

    // An owner without an armature: the data named by its ArmName is used.
    Dummy* bare = Dummy::make(SpriteBase::kClassHero);
    bare->setArmName("fx_caster");
    SpriteHeroSkill* fromLibrary = SpriteHeroSkill::create(bare, 0, "s1_second");
    ASSERT_NE(fromLibrary, nullptr);
    ASSERT_NE(fromLibrary->getArmature(), nullptr);
    EXPECT_NE(fromLibrary->getArmature()->getBone("fx_b"), nullptr);
    bare->setArmName("not loaded");
    SpriteHeroSkill* none = SpriteHeroSkill::create(bare, 0, "s1_second");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getArmature(), nullptr);
    none->openSkill({0.f, 160.f});
    none->logicUpdate(0.02f);
}

TEST_F(SkillActorTest, RelaunchRestartsAtTheOwnersNewPlaceAndFacing) {
    GameRun* run = GameRun::create(nullptr);
    Dummy* hero = Dummy::make(SpriteBase::kClassHero, "fx_caster");
    run->addChild(hero);
    SpriteHeroSkill* fx = SpriteHeroSkill::create(hero, 0, "s1_first");
    run->addChild(fx, 1, GameRun::kTagHeroSkill);
    hero->setPosition(100.f, 160.f);
    fx->openSkill(hero->getPosition());
    EXPECT_TRUE(fx->isVisible());
    EXPECT_EQ(fx->getDir(), 1);
    // An update before the armature has stepped once must not take the
    // fresh launch for a finished one.
    fx->logicUpdate(0.02f);
    EXPECT_TRUE(fx->isVisible());
    for (int i = 0; i < 8; ++i) {
        frames(fx->getArmature(), 1);
        fx->logicUpdate(1.f / 60.f);
    }
    // "Layerx" 40 over frames 0..10 carries the actor forwards.
    EXPECT_GT(fx->getPositionX(), 120.f);
    EXPECT_GT(fx->getArmature()->getCurrentFrameIndex(), 5);

    hero->setPosition(400.f, 200.f);
    hero->setDir(-1);
    fx->openSkill(hero->getPosition());
    EXPECT_TRUE(fx->isVisible());
    EXPECT_FLOAT_EQ(fx->getPositionX(), 400.f);
    EXPECT_FLOAT_EQ(fx->getPositionY(), 200.f);
    EXPECT_EQ(fx->getDir(), -1);
    EXPECT_FLOAT_EQ(fx->getArmature()->getScaleX(), -1.f);
    EXPECT_EQ(fx->getArmature()->getCurrentFrameIndex(), 0);
    EXPECT_FALSE(fx->isActionOver());
    // The second play moves left from the new place.
    for (int i = 0; i < 8; ++i) {
        frames(fx->getArmature(), 1);
        fx->logicUpdate(1.f / 60.f);
    }
    EXPECT_LT(fx->getPositionX(), 380.f);

    // At the end of the movement it hides and waits.
    for (int i = 0; i < 20; ++i) {
        frames(fx->getArmature(), 1);
        fx->logicUpdate(1.f / 60.f);
    }
    EXPECT_FALSE(fx->isVisible());
    const float waitedAt = fx->getPositionX();
    fx->logicUpdate(0.02f);
    EXPECT_FLOAT_EQ(fx->getPositionX(), waitedAt);
    EXPECT_EQ(fx->getParent(), run);
}

TEST_F(SkillActorTest, HiddenHeroSkillNeverHitsWhileBossSkillAlwaysTests) {
    GameRun* run = GameRun::create(nullptr);
    Dummy* hero = Dummy::make(SpriteBase::kClassHero, "fx_caster");
    hero->setPosition(100.f, 160.f);
    run->addHero(hero, true);
    // A boss-class target the hero skill may hit, standing in the effect.
    Dummy* target = Dummy::make(SpriteBase::kClassBoss, "fx_caster");
    target->setPosition(100.f, 160.f);
    run->addChild(target);
    run->getObjVector().pushBack(target);

    SpriteHeroSkill* fx = SpriteHeroSkill::create(hero, 0, "s1_first");
    run->addChild(fx, 1, GameRun::kTagHeroSkill);
    fx->setPosition(100.f, 160.f);
    fx->keyAttackFrame(1.f, 0);  // hidden: no test at all
    EXPECT_TRUE(target->hurts.empty());
    fx->openSkill(hero->getPosition());
    fx->keyAttackFrame(1.5f, 3);
    ASSERT_EQ(target->hurts.size(), 1u);
    EXPECT_EQ(target->hurts[0].attacker, fx);
    EXPECT_FLOAT_EQ(target->hurts[0].multiplier, 1.5f);
    EXPECT_EQ(target->hurts[0].kind, 3);
    // The movement's own attack event (frame 5) hits too.
    frames(fx->getArmature(), 6);
    EXPECT_EQ(target->hurts.size(), 2u);
    fx->setVisible(false);
    fx->keyAttackFrame(1.f, 0);
    EXPECT_EQ(target->hurts.size(), 2u);
    EXPECT_TRUE(hero->hurts.empty());  // hero skills never hit heroes

    // A boss skill tests its attack boxes shown or not, and hits heroes.
    SpriteBoss* boss = makeBoss(run, 100.f);
    ASSERT_NE(boss, nullptr);
    ASSERT_FALSE(boss->getSkillEffects(0).empty());
    SpriteBossSkill* bfx = boss->getSkillEffects(0).at(0);
    bfx->setPosition(100.f, 160.f);
    ASSERT_FALSE(bfx->isVisible());
    bfx->keyAttackFrame(2.f, 0);
    ASSERT_EQ(hero->hurts.size(), 1u);
    EXPECT_EQ(hero->hurts[0].attacker, bfx);
    EXPECT_EQ(target->hurts.size(), 2u);
}

TEST_F(SkillActorTest, BlankBackgroundIsGivenBackWhenTheActorHides) {
    GameRun* run = GameRun::create(nullptr);
    Dummy* hero = Dummy::make(SpriteBase::kClassHero, "fx_caster");
    run->addChild(hero);
    SpriteHeroSkill* fx = SpriteHeroSkill::create(hero, 1, "s2_blast");
    run->addChild(fx, 1, GameRun::kTagHeroSkill);
    // Created hidden, its first play adds nothing.
    frames(fx->getArmature(), 20);
    EXPECT_EQ(GameRun::_blankscreenframesum, 0);
    fx->openSkill({0.f, 160.f});
    for (int i = 0; i < 3; ++i) {
        frames(fx->getArmature(), 1);
        fx->logicUpdate(1.f / 60.f);
    }
    // "1,40" at frame 1 asks for 39 frames, more than the 15-frame movement.
    EXPECT_GT(GameRun::_blankscreenframesum, 30);
    for (int i = 0; i < 20 && fx->isVisible(); ++i) {
        frames(fx->getArmature(), 1);
        fx->logicUpdate(1.f / 60.f);
    }
    EXPECT_FALSE(fx->isVisible());
    EXPECT_EQ(GameRun::_blankscreenframesum, 0);
    EXPECT_EQ(fx->getBlankScreenFrameIndex(), 0);
}

TEST_F(SkillActorTest, BossListsOneCastLaunchesEveryActorOfTheSkill) {
    GameRun* run = GameRun::create(nullptr);
    SpriteBoss* boss = makeBoss(run, 700.f);
    ASSERT_NE(boss, nullptr);
    // "skill1", "stand" and "stunned" begin with "s" but are no effects.
    ASSERT_EQ(boss->getSkillEffects(0).size(), 2u);
    EXPECT_EQ(boss->getSkillEffects(0).at(0)->getMovementName(), "s1_first");
    EXPECT_EQ(boss->getSkillEffects(0).at(1)->getMovementName(), "s1_second");
    ASSERT_EQ(boss->getSkillEffects(1).size(), 1u);
    EXPECT_EQ(boss->getSkillEffects(1).at(0)->getMovementName(), "s2_blast");
    ASSERT_EQ(boss->getSkillEffects(2).size(), 1u);
    EXPECT_EQ(boss->getSkillEffects(2).at(0)->getMovementName(), "s3_tail");
    // The controller put every effect on the field.
    for (int i = 0; i < SpriteBoss::kSkillCount; ++i)
        for (SpriteBossSkill* fx : boss->getSkillEffects(i)) {
            EXPECT_EQ(fx->getParent(), run);
            EXPECT_TRUE(run->getObjVector().contains(fx));
            EXPECT_EQ(fx->getClassId(), SpriteBase::kClassBossSkill);
            EXPECT_EQ(fx->getObjId(), boss->getBType());
            EXPECT_EQ(fx->getBoss(), boss);
            EXPECT_EQ(fx->getOwner(), boss);
        }

    boss->setDir(-1);
    boss->setPositionY(180.f);
    boss->setAttSkillId(0);
    boss->setState(SpriteBoss::kSkill0);
    EXPECT_FLOAT_EQ(boss->getSkillTime(0), 2.f);
    EXPECT_FALSE(boss->isSkillEffeActionOver(0));
    for (SpriteBossSkill* fx : boss->getSkillEffects(0)) {
        EXPECT_TRUE(fx->isVisible());
        EXPECT_FLOAT_EQ(fx->getPositionX(), 700.f);
        EXPECT_FLOAT_EQ(fx->getPositionY(), 180.f);
        EXPECT_EQ(fx->getDir(), -1);
    }
    EXPECT_TRUE(boss->isSkillEffeActionOver(1));
    EXPECT_FALSE(boss->getSkillEffects(1).at(0)->isVisible());

    // What a hit hands the hero: the boss's attack and element.
    SpriteBossSkill* fx = boss->getSkillEffects(0).at(0);
    boss->getPro()[SpriteBase::kProAtt] = 123.f;
    boss->getPro()[SpriteBase::kProShuXing] = 2.f;
    EXPECT_FLOAT_EQ(fx->getAttCount(), 123.f);
    EXPECT_EQ(fx->getNature(), 2);
}

TEST_F(SkillActorTest, PausingTheBossPausesItsEffectsAndAnEffectPausesTheBoss) {
    GameRun* run = GameRun::create(nullptr);
    SpriteBoss* boss = makeBoss(run, 700.f);
    ASSERT_NE(boss, nullptr);
    boss->setPauseSchedulerAndActions(true);
    EXPECT_TRUE(boss->getPause());
    for (int i = 0; i < SpriteBoss::kSkillCount; ++i)
        for (SpriteBossSkill* fx : boss->getSkillEffects(i)) EXPECT_TRUE(fx->getPause());
    boss->setPauseSchedulerAndActions(false);
    for (int i = 0; i < SpriteBoss::kSkillCount; ++i)
        for (SpriteBossSkill* fx : boss->getSkillEffects(i)) EXPECT_FALSE(fx->getPause());

    SpriteBossSkill* fx = boss->getSkillEffects(1).at(0);
    fx->setPauseSchedulerAndActions(true);
    EXPECT_TRUE(fx->getPause());
    EXPECT_TRUE(boss->getPause());
    // A paused boss does nothing in its update.
    const float x = boss->getPositionX();
    boss->setMoveOrder(12);
    boss->logicUpdate(0.02f);
    EXPECT_EQ(boss->getCurState(), SpriteBoss::kStand);
    EXPECT_FLOAT_EQ(boss->getPositionX(), x);
    fx->setPauseSchedulerAndActions(false);
    EXPECT_FALSE(boss->getPause());
}

TEST_F(SkillActorTest, BossSkillHitOnAnAdvantagedHeroDealsThreeQuartersBeforeReduction) {
    GameRun* run = GameRun::create(nullptr);
    SpriteBoss* boss = makeBoss(run, 700.f);
    ASSERT_NE(boss, nullptr);
    SpriteHero* hero = SpriteHero::create(0);
    ASSERT_NE(hero, nullptr);
    run->addHero(hero, true);
    hero->setPosition(650.f, 160.f);
    SpriteBossSkill* fx = boss->getSkillEffects(0).at(0);
    boss->getPro()[SpriteBase::kProAtt] = 100.f;
    boss->getPro()[SpriteBase::kProShuXing] = 2.f;
    float* pro = hero->getPro();
    struct Case {
        float heroElement;
        float expected;  // after the hero's 20 % reduction
    };
    const Case cases[] = {
        {3.f, 60.f},   // the boss's element is weak against the hero's: 75
        {1.f, 100.f},  // strong against it: 125
        {0.f, 80.f},   // no element: 100
    };
    for (const Case& c : cases) {
        pro[SpriteBase::kProShuXing] = c.heroElement;
        pro[SpriteBase::kProDefRate] = 0.2f;
        pro[SpriteBase::kProMaxHP] = 100000.f;
        pro[SpriteBase::kProHP] = 100000.f;
        hero->hurtBy(fx, 0.f, 0);
        EXPECT_FLOAT_EQ(100000.f - pro[SpriteBase::kProHP], c.expected) << "hero element " << c.heroElement;
    }
    // The hero turns towards the boss, not towards the effect.
    fx->setPosition(100.f, 160.f);
    pro[SpriteBase::kProHurt1] = 1.f;
    hero->setDir(-1);
    hero->hurtBy(fx, 0.f, 0);
    EXPECT_EQ(hero->getDir(), 1);
}
