// Frame events, frame-driven movement, blank screen, hit-stop and freezing.

#include "actors_env.h"

namespace {

// The bone's name decides what an event does, so the tests pass a real bone along with a text of
// their own. The actor must have an armature.
engine::Bone* bone(SpriteBase* a, const char* name) { return a->getArmature()->getBone(name); }

}  // namespace

// Tests frame events mostly by calling onFrameEvent() directly with a chosen text and frame, then
// moving the armature's playhead and running the update under test. The hero is a child of a
// battle controller, whose blank-screen count is shared.
class FramesTest : public ActorsEnvTest {
protected:
    void SetUp() override {
        ActorsEnvTest::SetUp();
        // A skip in the base SetUp() only leaves that function. Without this check the actor would
        // be built although no armatures were loaded.
        if (IsSkipped()) return;
        run_ = makeRun();
        ASSERT_NE(run_, nullptr);
        actor_ = TestActor::make(SpriteBase::kClassHero);
        run_->addChild(actor_);
        actor_->setPosition(400.f, 160.f);
    }
    // Plays the 30-frame movement "move" and puts the playhead on `frame`
    // with PreFrameIndex there too.
    void startMoveAt(int frame) {
        actor_->playState(1);
        // Half a frame extra puts the playhead in the middle of the frame, so a small rounding
        // error cannot land it on a neighbour: frame 5 is 5.5 / 60 s.
        actor_->getArmature()->update((float(frame) + 0.5f) / 60.f);
        actor_->setCurFrameIndex(frame);
        // With both indices on the same frame, the next update counts only the frames played after
        // this call.
        actor_->setPreFrameIndex(frame);
    }
    GameRun* run_ = nullptr;
    TestActor* actor_ = nullptr;
};

// The text is "distance,end": the target is end - 1 and the speed is the distance over the frames
// left to it. "120,11" at frame 5 gives target 10 and 120 / 5 = 24. Frames beyond the target do
// not count, so playheads 8, 12 and 14 move 3 * 24 + 2 * 24 + 0 = 120. "120,6" at frame 5 leaves
// no frame to move in, so no move starts.
TEST_F(FramesTest, HorizontalMovesFollowTheirFrames) {
    struct Case {
        const char* name;
        int dir;
        const char* text;
        int eventFrame;
        std::vector<int> frames;  // playheads of the following updates
        float expectedDx;
        float expectedSpeed;
        int expectedTarget;
    };
    const Case cases[] = {
        {"spread over 5..10", 1, "120,11", 5, {6, 7, 8, 9, 10}, 120.f, 24.f, 10},
        {"facing left", -1, "120,11", 5, {6, 7, 8, 9, 10}, -120.f, 24.f, 10},
        {"stops at the target", 1, "120,11", 5, {8, 12, 14}, 120.f, 24.f, 10},
        {"end frame is current + 1", 1, "120,6", 5, {6, 7}, 0.f, 0.f, 0},
        {"dx 0", 1, "0,20", 5, {6, 7}, 0.f, 0.f, 0},
        {"no end frame", 1, "50", 5, {6, 7}, 0.f, 0.f, 0},
        {"skip 8 to 12 over target 10", 1, "10,11", 8, {12}, 10.f, 5.f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        actor_->setPosition(400.f, 160.f);
        actor_->setDir(c.dir);
        startMoveAt(c.eventFrame);
        actor_->onFrameEvent(bone(actor_, "Layerx"), c.text, c.eventFrame, c.eventFrame);
        EXPECT_FLOAT_EQ(actor_->getFrameSpeedX(), c.expectedSpeed);
        EXPECT_EQ(actor_->getTargFrameX(), c.expectedTarget);
        int at = c.eventFrame;
        for (int f : c.frames) {
            // Advances by the difference in whole frames, which keeps the half-frame offset from
            // startMoveAt().
            actor_->getArmature()->update(float(f - at) / 60.f);
            at = f;
            ASSERT_EQ(actor_->getArmature()->getCurrentFrameIndex(), f);
            actor_->keyMoveFrame();
        }
        EXPECT_NEAR(actor_->getPositionX() - 400.f, c.expectedDx, 1e-3f);
        EXPECT_FLOAT_EQ(actor_->getPositionY(), 160.f);  // horizontal only
    }
}

TEST_F(FramesTest, VerticalMoveIsNotFlippedAndGravityStillCoversIt) {
    actor_->setDir(-1);
    startMoveAt(0);
    actor_->onFrameEvent(bone(actor_, "Layery"), "100,11", 0, 0);
    // 100 over the 10 frames from 0 to target 10. The facing of -1 changes neither its sign nor
    // the x position.
    EXPECT_FLOAT_EQ(actor_->getFrameSpeedY(), 10.f);
    EXPECT_EQ(actor_->getTargFrameY(), 10);
    // Gravity 2: the speed starts higher by a * n / 2 so the sum over the
    // move is still about dy.
    actor_->onFrameEvent(bone(actor_, "Layeradd"), "2", 0, 0);
    EXPECT_FLOAT_EQ(actor_->getAddVelocity(), 2.f);
    // 10 + 2 * 10 / 2 = 20.
    EXPECT_FLOAT_EQ(actor_->getFrameSpeedY(), 20.f);
    // One frame later the step reduces the speed by one acceleration.
    actor_->getArmature()->update(1.f / 60.f);
    // Has to run before keyMoveFrame(): the speed drops from 20 to 18 first and the actor then
    // moves by 18, from 160 to 178.
    actor_->keyAddVelocityUpDate();
    EXPECT_FLOAT_EQ(actor_->getFrameSpeedY(), 18.f);
    actor_->keyMoveFrame();
    EXPECT_FLOAT_EQ(actor_->getPositionY(), 178.f);
    EXPECT_FLOAT_EQ(actor_->getPositionX(), 400.f);
    // Negative or zero gravity is ignored.
    actor_->onFrameEvent(bone(actor_, "Layeradd"), "-1", 1, 1);
    EXPECT_FLOAT_EQ(actor_->getAddVelocity(), 2.f);
}

// From 3 to 6, k is 3, s is 6 and c is 3, so 10 drops to 7; with target 4 passed on the way
// another 3 goes, leaving 4. From 3 to 5, s is 3 and the halving drops the fraction, so c is 1.
// With no frame advanced the speed stays at 10.
TEST_F(FramesTest, GravityStepCountsSkippedFrames) {
    struct Case {
        int pre, cur, target;
        float expectedSpeed;  // from 10 with AddVelocity 1
    };
    // k frames advanced: s = k(k+1)/2, c = 1 when s < 2 else s / 2; one more
    // c when the target frame was passed in between.
    const Case cases[] = {{3, 3, 10, 10.f}, {3, 4, 10, 9.f},  {3, 5, 10, 9.f},
                          {3, 6, 10, 7.f},  {8, 12, 10, 0.f}, {3, 6, 4, 4.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pre << "->" << c.cur);
        startMoveAt(c.cur);
        actor_->setPreFrameIndex(c.pre);
        actor_->setTargFrameY(c.target);
        actor_->setFrameSpeedY(10.f);
        actor_->setAddVelocity(1.f);
        actor_->keyAddVelocityUpDate();
        EXPECT_FLOAT_EQ(actor_->getFrameSpeedY(), c.expectedSpeed);
        EXPECT_EQ(actor_->getCurFrameIndex(), c.cur);
    }
}

// The text is "multiplier,kind", and a missing kind is 0. ",7" yields kind 0 as well, so nothing
// is read after an empty first part. Text that is no number still delivers an attack, with
// multiplier 0.
TEST_F(FramesTest, AttackTextParsing) {
    struct Case {
        const char* text;
        float multiplier;
        int kind;
    };
    const Case cases[] = {
        {"1.5", 1.5f, 0}, {"2,7", 2.f, 7}, {",7", 0.f, 0}, {"0.6,4", 0.6f, 4}, {"abc", 0.f, 0}};
    for (const Case& c : cases) {
        actor_->attacks.clear();
        actor_->onFrameEvent(bone(actor_, "Layerattack"), c.text, 3, 3);
        ASSERT_EQ(actor_->attacks.size(), 1u) << c.text;
        EXPECT_FLOAT_EQ(actor_->attacks[0].first, c.multiplier) << c.text;
        EXPECT_EQ(actor_->attacks[0].second, c.kind) << c.text;
    }
    // Empty text, an invisible, logged-out or sleeping actor: no attack.
    actor_->attacks.clear();
    actor_->onFrameEvent(bone(actor_, "Layerattack"), "", 3, 3);
    // Visibility and login are restored before the next flag is cleared, so each of the three is
    // shown to block the attack alone.
    actor_->setVisible(false);
    actor_->onFrameEvent(bone(actor_, "Layerattack"), "1", 3, 3);
    actor_->setVisible(true);
    actor_->setIsLogin(false);
    actor_->onFrameEvent(bone(actor_, "Layerattack"), "1", 3, 3);
    actor_->setIsLogin(true);
    actor_->setIsActivate(false);
    actor_->onFrameEvent(bone(actor_, "Layerattack"), "1", 3, 3);
    EXPECT_TRUE(actor_->attacks.empty());
}

// Here the events come from the playing timeline instead of direct calls. The move at frame 2 ends
// at target 9, so 40 is spread over 7 frames; after nine frames in total the attack at frame 8 has
// fired once.
TEST_F(FramesTest, TheRealArmatureDeliversItsEvents) {
    actor_->playState(2);  // "attack": Layerx 40,10 at 2, Layerattack 2,7 at 8
    actor_->frames(3);
    EXPECT_FLOAT_EQ(actor_->getFrameSpeedX(), 40.f / 7.f);
    EXPECT_EQ(actor_->getTargFrameX(), 9);
    actor_->frames(6);
    ASSERT_EQ(actor_->attacks.size(), 1u);
    EXPECT_FLOAT_EQ(actor_->attacks[0].first, 2.f);
    EXPECT_EQ(actor_->attacks[0].second, 7);
    EXPECT_TRUE(actor_->getIsCanFrozen());
}

// The controller keeps one sum for the battle, while the actor remembers its own share so it can
// give back exactly that. Without an end frame the event adds 10; four frames played return 4, and
// text "0" returns the remaining 6.
TEST_F(FramesTest, BlankScreenCountsAreTakenBack) {
    startMoveAt(3);
    actor_->onFrameEvent(bone(actor_, "Layerblankscreen"), "1", 3, 3);
    EXPECT_EQ(GameRun::_blankscreenframesum, 10);
    EXPECT_EQ(actor_->getBlankScreenFrameIndex(), 10);
    actor_->getArmature()->update(4.f / 60.f);
    actor_->keyMoveFrame();
    EXPECT_EQ(GameRun::_blankscreenframesum, 6);
    actor_->onFrameEvent(bone(actor_, "Layerblankscreen"), "0", 7, 7);
    EXPECT_EQ(GameRun::_blankscreenframesum, 0);
    EXPECT_EQ(actor_->getBlankScreenFrameIndex(), 0);

    // With an end frame: from origin to end; a new one first returns the old.
    actor_->onFrameEvent(bone(actor_, "Layerblankscreen"), "1,53", 0, 2);
    EXPECT_EQ(GameRun::_blankscreenframesum, 53);
    // The 53 still pending are returned before 20 - 10 = 10 is added, so the sum is 10 and not 63.
    actor_->onFrameEvent(bone(actor_, "Layerblankscreen"), "1,20", 10, 10);
    EXPECT_EQ(GameRun::_blankscreenframesum, 10);
    // An end not after the origin gives its pending frames back.
    actor_->onFrameEvent(bone(actor_, "Layerblankscreen"), "1,5", 10, 10);
    EXPECT_EQ(GameRun::_blankscreenframesum, 0);
    EXPECT_EQ(actor_->getBlankScreenFrameIndex(), 0);

    // The shared count never goes below 0.
    GameRun::_blankscreenframesum = 2;
    run_->addBlankScreenFrame(-5);
    EXPECT_EQ(GameRun::_blankscreenframesum, 0);
}

// The switch is checked when the event arrives, so the same event is ignored first and takes
// effect once it is on.
TEST_F(FramesTest, StiffOnlyWhenSwitchedOn) {
    actor_->onFrameEvent(bone(actor_, "Layerstiff"), "0.1", 1, 1);
    EXPECT_FLOAT_EQ(actor_->getStalemateTime(), 0.f);
    GlobalsData::_isMakeStiff = true;
    actor_->onFrameEvent(bone(actor_, "Layerstiff"), "0.1", 1, 1);
    EXPECT_FLOAT_EQ(actor_->getStalemateTime(), 0.1f);
}

// The attacker collects its targets, and stalemateUpdate() pauses all of them together until the
// time is used up. Three updates of 0.03 s make 0.09 s, still under 0.1; the fourth passes it,
// resumes everyone and clears the list and the time.
TEST_F(FramesTest, HitStopPausesAttackerAndTargetsThenResumesThem) {
    GlobalsData::_isMakeStiff = true;
    TestActor* e1 = TestActor::make(SpriteBase::kClassEnemy);
    TestActor* e2 = TestActor::make(SpriteBase::kClassEnemy);
    TestActor* iced = TestActor::make(SpriteBase::kClassEnemy);
    run_->addChild(e1);
    run_->addChild(e2);
    run_->addChild(iced);
    // Frozen before the hit-stop starts. Being frozen does not set the pause flag, which is why
    // getPause() stays false for this enemy throughout.
    iced->setFrozen(0.f, 0);

    actor_->onFrameEvent(bone(actor_, "Layerstiff"), "0.1", 1, 1);
    actor_->addStalemateTarget(e1);
    actor_->addStalemateTarget(e2);
    actor_->addStalemateTarget(e1);    // once only
    actor_->addStalemateTarget(iced);  // frozen: not taken
    ASSERT_EQ(actor_->getStalemateTargets().size(), 2u);

    for (int i = 0; i < 3; ++i) {
        actor_->stalemateUpdate(0.03f);
        EXPECT_TRUE(actor_->getPause()) << i;
        EXPECT_TRUE(e1->getPause() && e2->getPause()) << i;
        EXPECT_TRUE(e1->getArmature()->isPaused()) << i;
        EXPECT_FALSE(iced->getPause()) << i;
    }
    actor_->stalemateUpdate(0.03f);  // 0.12 s have passed
    EXPECT_FALSE(actor_->getPause());
    EXPECT_FALSE(e1->getPause() || e2->getPause());
    EXPECT_FALSE(e2->getArmature()->isPaused());
    EXPECT_TRUE(actor_->getStalemateTargets().empty());
    EXPECT_FLOAT_EQ(actor_->getStalemateTime(), 0.f);

    // A frozen enemy that is in the list is not resumed by the hit-stop.
    actor_->onFrameEvent(bone(actor_, "Layerstiff"), "0.05", 1, 1);
    actor_->addStalemateTarget(e1);
    actor_->stalemateUpdate(0.01f);
    ASSERT_TRUE(e1->getPause());
    // Freezes the enemy while the hit-stop holds it. When the hit-stop ends, only the attacker
    // resumes, and relieveFrozen() must then clear the pause left on the enemy.
    e1->setFrozen(0.f, 0);
    actor_->stalemateUpdate(0.1f);
    EXPECT_FALSE(actor_->getPause());
    EXPECT_TRUE(e1->getPause());
    // ... until its ice goes: then it moves again instead of staying paused.
    e1->relieveFrozen();
    EXPECT_FALSE(e1->getPause());
    EXPECT_FALSE(e1->getArmature()->isPaused());

    // Without targets nothing is paused.
    actor_->onFrameEvent(bone(actor_, "Layerstiff"), "0.05", 1, 1);
    actor_->stalemateUpdate(0.01f);
    EXPECT_FALSE(actor_->getPause());
}

// Only the skill actor is told to pause. The call passes to its owner and from there to the
// owner's shadow, and resuming takes the same path.
TEST_F(FramesTest, PausingASkillActorPausesItsOwnerAndAHeroItsShadow) {
    TestActor* skill = TestActor::make(SpriteBase::kClassHeroSkill);
    skill->owner = actor_;
    engine::Armature* shadow = engine::Armature::create("fx_actor");
    // The shadow is never added to a parent node, so this reference keeps it alive for the whole
    // test.
    engine::RefPtr<engine::Armature> keep(shadow);
    actor_->shadow = shadow;
    skill->setPauseSchedulerAndActions(true);
    EXPECT_TRUE(skill->getPause());
    EXPECT_TRUE(actor_->getPause());
    EXPECT_TRUE(shadow->isPaused());
    skill->setPauseSchedulerAndActions(false);
    EXPECT_FALSE(actor_->getPause());
    EXPECT_FALSE(shadow->isPaused());
}

// The event arms the attacker, addFrozenObj() collects those it hits, and the next logicUpdate()
// freezes them, empties the list and ends the effect. A target whose isFrozenType() is false stays
// free.
TEST_F(FramesTest, FreezingHitsFreezeOnTheNextUpdateOnly) {
    TestActor* early = TestActor::make(SpriteBase::kClassEnemy);
    TestActor* late = TestActor::make(SpriteBase::kClassEnemy);
    TestActor* notNow = TestActor::make(SpriteBase::kClassEnemy);
    notNow->canFreeze = false;
    for (TestActor* e : {early, late, notNow}) {
        run_->addChild(e);
        // The ice nodes must exist before the visibility checks below use them.
        e->initFrozen();
        ASSERT_NE(e->getIceFront(), nullptr);
    }
    actor_->onFrameEvent(bone(actor_, "LayerFrozen"), "1", 8, 8);
    actor_->addFrozenObj(early);
    actor_->addFrozenObj(notNow);
    EXPECT_FALSE(early->getIsFrozen());  // not in the same frame
    actor_->logicUpdate(0.02f);
    EXPECT_TRUE(early->getIsFrozen());
    EXPECT_TRUE(early->getIceFront()->isVisible());
    EXPECT_TRUE(early->getIceBack()->isVisible());
    EXPECT_FALSE(notNow->getIsFrozen());
    EXPECT_TRUE(actor_->getFrozenTargets().empty());

    // The update above used up the event, so a hit that comes afterwards freezes nobody.
    actor_->addFrozenObj(late);
    actor_->logicUpdate(0.02f);
    EXPECT_FALSE(late->getIsFrozen());

    // The pose stays while the timeline runs on; the ice ends the freeze.
    early->playState(1);
    early->setCurState(6);
    // Thawed and frozen again because the frozen type is taken from the current state at the
    // moment of freezing, here 6.
    early->relieveFrozen();
    early->setFrozen(0.f, 0);
    EXPECT_EQ(early->getFrozenType(), 6);
    EXPECT_TRUE(early->getArmature()->isPoseFrozen());
    // Five and a half frames of time move the timeline to frame 5 although the displayed pose is
    // held.
    early->frozenUpdate(5.5f / 60.f);
    EXPECT_EQ(early->getArmature()->getCurrentFrameIndex(), 5);
    early->relieveFrozen();
    EXPECT_FALSE(early->getIsFrozen());
    EXPECT_EQ(early->getFrozenType(), -1);
    EXPECT_FALSE(early->getArmature()->isPoseFrozen());
    EXPECT_FALSE(early->getIceFront()->isVisible());

    // The dark mirror stays on the ground line.
    early->setPositionY(200.f);
    early->logicUpdate(0.02f);
    EXPECT_FLOAT_EQ(early->getIceBack()->getPositionY(), -80.f);
}

TEST_F(FramesTest, WhileFrozenOnlyMovementAndAttackEventsCount) {
    // Switched on so that the zero hit-stop time below is due to the ice and not to the switch.
    GlobalsData::_isMakeStiff = true;
    actor_->setFrozen(0.f, 0);
    startMoveAt(0);
    // Target 3 from frame 0, so 30 / 3 = 10: a frozen actor still takes its frame-driven moves.
    actor_->onFrameEvent(bone(actor_, "Layerx"), "30,4", 0, 0);
    actor_->onFrameEvent(bone(actor_, "Layerattack"), "1", 0, 0);
    actor_->onFrameEvent(bone(actor_, "Layerstiff"), "0.2", 0, 0);
    actor_->onFrameEvent(bone(actor_, "Layerblankscreen"), "1", 0, 0);
    actor_->onFrameEvent(bone(actor_, "LayerFrozen"), "1", 0, 0);
    EXPECT_FLOAT_EQ(actor_->getFrameSpeedX(), 10.f);
    EXPECT_EQ(actor_->attacks.size(), 1u);
    EXPECT_FLOAT_EQ(actor_->getStalemateTime(), 0.f);
    EXPECT_EQ(GameRun::_blankscreenframesum, 0);
    EXPECT_FALSE(actor_->getIsCanFrozen());
}

// The loop movement is 10 frames long, so the 30 frames after the first complete it three times.
// For a looping movement one finished round already counts as over. Starting another movement sets
// the count back to 0, and "move" with its 30 frames is over after 40 more.
TEST_F(FramesTest, MovementCallbacksCountLoopsAndCompletion) {
    actor_->playState(3);  // "loop", 10 frames
    EXPECT_FALSE(actor_->isActionOver());
    actor_->frames(1);
    for (int i = 0; i < 30; ++i) actor_->frames(1);
    EXPECT_EQ(actor_->getRawTake(), 3);
    EXPECT_TRUE(actor_->isActionOver());
    actor_->playState(1);
    actor_->frames(1);
    EXPECT_EQ(actor_->getRawTake(), 0);
    EXPECT_FALSE(actor_->isActionOver());
    actor_->frames(40);
    EXPECT_TRUE(actor_->isActionOver());
}
