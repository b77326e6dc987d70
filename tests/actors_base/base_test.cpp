// The actor base: defaults, attributes, element rule, flash, scripts,
// contact rectangles, physics shapes and debug outlines.

#include "actors_env.h"
#include "engine/core/physics.h"
#include "engine/render/draw_node.h"

// Checks single actors: their state history, clamped values, hurt flash and script trigger. Tests
// about plain values pass an empty armature name and get an actor without one; the flash test
// needs the default fixture armature because it reads its colour.
class BaseTest : public ActorsEnvTest {};

TEST_F(BaseTest, DefaultsOfANewActor) {
    TestActor* a = TestActor::make(SpriteBase::kClassEnemy, "");
    // Set by hand, so the false expected below is not a default of the actor.
    a->setIsActivate(false);
    EXPECT_EQ(a->getDir(), 1);
    EXPECT_FLOAT_EQ(a->getScaleSize(), 1.f);
    EXPECT_TRUE(a->getIsLogin());
    EXPECT_FALSE(a->getIsActivate());
    EXPECT_EQ(a->getScriptType(), -1);
    EXPECT_EQ(a->getScriptId(), -1);
    EXPECT_TRUE(a->isActionOver());
    EXPECT_EQ(a->getFrozenType(), -1);
    EXPECT_EQ(a->getFrozenFrame(), -1);
    EXPECT_EQ(a->getArmature(), nullptr);
    // After 4 and then 7 the current and requested states are both 7, and both previous-state
    // fields hold 4.
    a->setState(4);
    a->setState(7);
    EXPECT_EQ(a->getCurState(), 7);
    EXPECT_EQ(a->getReqState(), 7);
    EXPECT_EQ(a->getPreState(), 4);
    EXPECT_EQ(a->getPreState2(), 4);
    // Without an armature the armature-bound operations do nothing.
    a->keyMoveFrame();
    a->playFrozen();
    EXPECT_FALSE(a->getIsFrozen());
    // The rectangle covers the actor's surroundings widely, so false comes from the missing
    // armature and not from a miss.
    EXPECT_FALSE(a->isContactRect(engine::Rect(-1000, -1000, 5000, 5000), false));
}

// Elements 1 to 5 form a ring. Against the next one (1 against 2, or 5 against 1) damage is
// multiplied by 0.75, against the previous one by 1.25. The same element, elements two apart and 0
// leave it unchanged. So does a defender of 2.5: it is not cut to 2, which would give 0.75 for
// attacker 1.
TEST_F(BaseTest, ElementCycleBothWaysAndWithNone) {
    struct Case {
        int a;
        float d;
        float factor;
    };
    const Case cases[] = {
        {1, 2, 0.75f}, {2, 3, 0.75f}, {3, 4, 0.75f}, {4, 5, 0.75f}, {5, 1, 0.75f},  // defender is next
        {2, 1, 1.25f}, {3, 2, 1.25f}, {4, 3, 1.25f}, {5, 4, 1.25f}, {1, 5, 1.25f},  // defender is previous
        {3, 3, 1.f},   {1, 3, 1.f},   {0, 2, 1.f},   {2, 0, 1.f},   {1, 2.5f, 1.f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(SpriteBase::elementFactor(c.a, c.d), c.factor) << c.a << " vs " << c.d;
        EXPECT_FLOAT_EQ(SpriteBase::applyElement(100.f, c.a, c.d), 100.f * c.factor) << c.a << " vs " << c.d;
    }
    EXPECT_FLOAT_EQ(SpriteBase::applyElement(100.f, 1, 2.f), 75.f);
}

TEST_F(BaseTest, HpAndMpClamping) {
    TestActor* a = TestActor::make(SpriteBase::kClassHero, "");
    // Points into the actor's own attribute block, so the results of addHP() and addMP() can be
    // read through it.
    float* p = a->getPro();
    p[SpriteBase::kProMaxHP] = 100.7f;
    p[SpriteBase::kProHP] = 50.f;
    p[SpriteBase::kProMaxMP] = 30.5f;
    p[SpriteBase::kProMP] = 10.f;
    // 50 - 80 stops at 0 instead of -30, and 0 already counts as dead. Adding HP afterwards brings
    // the actor back to life.
    a->addHP(-80.f);
    EXPECT_FLOAT_EQ(p[SpriteBase::kProHP], 0.f);
    EXPECT_TRUE(a->isDead());
    a->addHP(500.f);
    EXPECT_FLOAT_EQ(p[SpriteBase::kProHP], 100.f);  // the fraction of the maximum is dropped
    EXPECT_FALSE(a->isDead());
    a->addMP(100.f);
    // Unlike HP, MP keeps the fraction of its maximum: the cap is 30.5, not 30.
    EXPECT_FLOAT_EQ(p[SpriteBase::kProMP], 30.5f);
    a->addMP(-100.f);
    EXPECT_FLOAT_EQ(p[SpriteBase::kProMP], 0.f);
}

TEST_F(BaseTest, HurtFlashAlternatesAndEndsNormal) {
    TestActor* a = TestActor::make(SpriteBase::kClassEnemy);
    a->setTintValue(SpriteBase::kHurtTintFrames);
    std::vector<bool> red;
    // Ends only because logicUpdate() lowers the tint value each time. Starting from
    // kHurtTintFrames it takes ten updates, the first red and the last back to normal.
    while (a->getTintValue() > 0) {
        a->logicUpdate(0.02f);
        red.push_back(a->getArmature()->getColor() == engine::Color3B(255, 0, 0));
    }
    const std::vector<bool> expected{true, false, true, false, true, false, true, false, true, false};
    EXPECT_EQ(red, expected);
    EXPECT_EQ(a->getArmature()->getColor(), engine::Color3B(255, 255, 255));
}

// scanScript() returns true when it starts no scan and false when it hands the actor to the
// scanner. Each obstacle is set up with the earlier ones removed: no script type, a script already
// running, the actor's script already done.
TEST_F(BaseTest, ScriptTriggerOnlyForALiveActivatedActorWithAScript) {
    GameRun* run = makeRun();
    TestActor* a = TestActor::make(SpriteBase::kClassEnemy);
    run->addChild(a);
    int scans = 0;
    // The scanner is shared by all actors and captures locals of this test by reference, so it has
    // to be cleared before the test returns.
    SpriteBase::setScriptScanner([&](SpriteBase* s) {
        EXPECT_EQ(s, a);
        ++scans;
    });
    EXPECT_TRUE(a->scanScript());  // ScriptType -1
    a->setScriptType(0);
    a->setScriptId(5);
    Script::setInScriptRunning(true);
    EXPECT_TRUE(a->scanScript());
    Script::setInScriptRunning(false);
    a->setIsExecuteSciptOver(true);
    EXPECT_TRUE(a->scanScript());
    a->setIsExecuteSciptOver(false);
    EXPECT_EQ(scans, 0);
    EXPECT_FALSE(a->scanScript());
    EXPECT_EQ(scans, 1);
    // While a scan happens the flash waits.
    a->setTintValue(4);
    a->logicUpdate(0.02f);
    EXPECT_EQ(a->getTintValue(), 4);
    SpriteBase::setScriptScanner({});
}

// Puts fixture actors at a chosen x on y 160. Facing right at scale 1, the attack box spans 0 to
// 100 across and 20 to 100 up from the actor's position, the body -30 to 30 across and 0 to 120
// up. The expected numbers below follow from these.
class ContactTest : public ActorsEnvTest {
protected:
    TestActor* at(float x, int cls = SpriteBase::kClassEnemy) {
        TestActor* a = TestActor::make(cls);
        a->setPosition(x, 160.f);
        return a;
    }
};

TEST_F(ContactTest, WorldRectanglesFollowPositionFacingAndScale) {
    TestActor* a = at(400.f, SpriteBase::kClassHero);
    auto att = a->getContactRects(true);
    ASSERT_EQ(att.size(), 1u);
    EXPECT_EQ(att[0], engine::Rect(400, 180, 100, 80));
    auto body = a->getContactRects(false);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0], engine::Rect(370, 160, 60, 120));
    // Facing left mirrors the box about the actor's x, so 400..500 becomes 300..400.
    a->faceArmature(-1);
    EXPECT_EQ(a->getContactRects(true)[0], engine::Rect(300, 180, 100, 80));
    a->faceArmature(1);
    a->setScaleSize(2.f);
    // Scale applies to the offset as well as the size: the lower edge goes from 160 + 20 to 160 +
    // 40, and 100 x 80 becomes 200 x 160.
    EXPECT_EQ(a->getContactRects(true)[0], engine::Rect(400, 200, 200, 160));
}

TEST_F(ContactTest, GroupTestReturnsEachHitCandidateOnceInOrder) {
    TestActor* hero = at(400.f, SpriteBase::kClassHero);
    TestActor* near = at(450.f);
    TestActor* far = at(700.f);
    TestActor* edge = at(520.f);  // body from 490: overlaps the box ending at 500
    std::vector<SpriteBase*> candidates{far, edge, near, near};
    // Hits are moved out of `candidates` into the result in list order, and the misses stay
    // behind. The hero's box covers 400..500, `near` has its body at 420..480 and `far` at
    // 670..730.
    std::vector<SpriteBase*> hit = hero->contactForGroupDet(candidates);
    ASSERT_EQ(hit.size(), 3u);
    EXPECT_EQ(hit[0], edge);
    EXPECT_EQ(hit[1], near);
    EXPECT_EQ(hit[2], near);  // listed twice, found twice: the list is what it is
    EXPECT_EQ(candidates, std::vector<SpriteBase*>{far});

    std::vector<SpriteBase*> none;
    EXPECT_TRUE(hero->contactForGroupDet(none).empty());
    EXPECT_TRUE(hero->isAttContact(near));
    EXPECT_FALSE(hero->isAttContact(far));
    EXPECT_FALSE(near->isAttContact(hero));  // hero's body at 370..430, near's box 450..550
}

TEST_F(ContactTest, PhysicsShapesCarryTheirTags) {
    TestActor* a = at(400.f);
    a->physicsContour();  // no body yet: nothing
    a->setPhysicsBody(engine::PhysicsBody::create());
    a->setScaleSize(2.f);
    a->physicsContour();
    engine::PhysicsBody* body = a->getPhysicsBody();
    EXPECT_EQ(body->countShapes(SpriteBase::kShapeTagBody), 1u);
    EXPECT_EQ(body->countShapes(SpriteBase::kShapeTagAttack), 1u);
    for (const engine::PhysicsShape& s : body->getShapes()) {
        EXPECT_EQ(s.kind, engine::PhysicsShape::Kind::EdgePolygon);
        if (s.tag == SpriteBase::kShapeTagAttack) {
            // Shape points are relative to the actor and scaled: the far corner of the attack box,
            // (100, 100), doubles to (200, 200).
            EXPECT_EQ(s.points[2], engine::Vec2(200.f, 200.f));
        }
    }
    a->physicsContour();
    EXPECT_EQ(body->getShapes().size(), 2u);  // rebuilt, not added to
}

// The switch is read on each update, and the outlines are children of the battle controller, not
// of the actor. They have to disappear both when the actor is deactivated and when the switch goes
// off, so the test tries each separately.
TEST_F(ContactTest, DebugOutlinesSwitchAtRunTime) {
    GameRun* run = makeRun();
    TestActor* a = at(400.f);
    run->addChild(a);
    a->logicUpdate(0.02f);
    EXPECT_EQ(run->getChildByTag(SpriteBase::kTagDebugBody), nullptr);
    GlobalsData::_isOpenDrawRect = true;
    a->logicUpdate(0.02f);
    a->logicUpdate(0.02f);  // redrawn, not piled up
    ASSERT_EQ(a->getDebugRects().size(), 2u);
    engine::Node* body = run->getChildByTag(SpriteBase::kTagDebugBody);
    engine::Node* att = run->getChildByTag(SpriteBase::kTagDebugAttack);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(att, nullptr);
    EXPECT_EQ(body->getLocalZOrder(), SpriteBase::kZDebugRect);
    EXPECT_EQ(att->getPosition(), engine::Vec2(450.f, 220.f));  // centre of the box
    a->setIsActivate(false);
    a->logicUpdate(0.02f);
    EXPECT_TRUE(a->getDebugRects().empty());
    a->setIsActivate(true);
    GlobalsData::_isOpenDrawRect = false;
    a->logicUpdate(0.02f);
    EXPECT_TRUE(a->getDebugRects().empty());
    EXPECT_EQ(run->getChildByTag(SpriteBase::kTagDebugBody), nullptr);
}
