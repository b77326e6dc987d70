// Playback of armatures: frame events (exact and skipped frames), loops,
// completion, restarts, callbacks that remove or destroy the armature, the
// freeze rule, contours under pose, flip and scale, and assembling an
// armature from one movement's bones.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/armature.h"
#include "engine/armature/armature_library.h"
#include "engine/armature/armature_reader.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"

using namespace engine;

namespace {

// Plays the "fighter" fixture by hand and checks what comes out of it: frame index, events, pose
// and contours. The fixture's listeners append to events_ and movements_, which the tests read
// after stepping. Most tests call update with multiples of this constant, so that times can be
// written as frames; others put the armature into a running scene and let the director step it.
// Listeners are also used to remove, release or restart the armature in the middle of a step.
// Further tests cover assembled armatures, the debug overlay and bones that outlive their
// armature.
constexpr float kFrame = 1.f / 60.f;  // one authored frame of the fixtures

// One delivered event. `origin` is the frame it is keyed at and `current` the frame the step ended
// on; they differ when a step jumps over the key.
struct FrameEvent {
    std::string bone, text;
    int origin, current;
};

// Gives a test a fresh "fighter" with both listeners recording. The listeners capture the fixture,
// and a test may replace one of them when it needs to act inside the callback.
class ArmaturePlayback : public ::testing::Test {
protected:
    void SetUp() override {
        FileSystem::instance().setDefaultPath(std::string(JW_SOURCE_DIR) + "/tests/engine_armature/fixtures");
        ArmatureLibrary::instance().removeAll();
        ASSERT_TRUE(ArmatureLibrary::instance().addDescription("fighter.ExportJson"));
        // create hands out an autoreleased object, and arm_ takes a reference of its own, so the
        // armature survives a drain of the pool.
        arm_ = Armature::create("fighter");
        ASSERT_NE(arm_.get(), nullptr);
        arm_->setFrameEventListener([this](Bone* bone, const std::string& text, int origin, int current) {
            events_.push_back({bone->getBoneName(), text, origin, current});
        });
        arm_->setMovementEventListener([this](Armature*, MovementEventType type, const std::string& name) {
            // Recorded as kind and name joined, such as "loop:stand", so that count() can compare
            // plain strings.
            movements_.push_back(std::string(type == MovementEventType::Start      ? "start:"
                                             : type == MovementEventType::Complete ? "complete:"
                                                                                   : "loop:") +
                                 name);
        });
    }
    void TearDown() override {
        // The fixture's reference goes first, then whatever the director holds, and the drain
        // frees what is left in the pool. The armature's listeners point at this fixture, so it
        // should not outlive the test.
        arm_.reset();
        Director::instance().reset();
        AutoreleasePool::instance().drain();
    }
    // Counts exact matches only, so "start:stand" does not count "loop:stand".
    int count(const std::string& what) const {
        int n = 0;
        for (const auto& m : movements_) n += m == what;
        return n;
    }

    RefPtr<Armature> arm_;
    std::vector<FrameEvent> events_;
    std::vector<std::string> movements_;
};

TEST_F(ArmaturePlayback, EventKeyedAtFiveIsReachedExactlyFrameByFrame) {
    ASSERT_TRUE(arm_->play("attack"));
    // A step of zero length starts the movement without advancing it, so the steps after it land
    // on frames 1, 2, 3 and so on.
    arm_->update(0.f);  // start
    for (int i = 0; i < 4; ++i) arm_->update(kFrame);
    EXPECT_EQ(arm_->getCurrentFrameIndex(), 4);
    EXPECT_TRUE(events_.empty());
    arm_->update(kFrame);
    EXPECT_EQ(arm_->getCurrentFrameIndex(), 5);
    // The fifth step lands on frame 5, where two bones have an event. Both belong to this one
    // step.
    ASSERT_EQ(events_.size(), 2u);
    // Same frame: file order (Layerx before Layerattack).
    EXPECT_EQ(events_[0].bone, "Layerx");
    EXPECT_EQ(events_[0].text, "120,11");
    EXPECT_EQ(events_[0].origin, 5);
    EXPECT_EQ(events_[0].current, 5);
    EXPECT_EQ(events_[1].bone, "Layerattack");
    EXPECT_EQ(events_[1].text, "1.5");
    arm_->update(kFrame);
    EXPECT_EQ(events_.size(), 2u) << "an event fires once per pass";
}

TEST_F(ArmaturePlayback, SkippedFramesDeliverOriginAndReachedFrame) {
    ASSERT_TRUE(arm_->play("attack"));
    // Starting costs no time: the first update after play already covers its full three frames.
    arm_->update(3 * kFrame);
    EXPECT_EQ(arm_->getCurrentFrameIndex(), 3);
    EXPECT_TRUE(events_.empty());
    arm_->update(5 * kFrame);  // 3 -> 8 passes 5 and lands on 8
    EXPECT_EQ(arm_->getCurrentFrameIndex(), 8);
    // Two events at frame 5 and one at frame 8 are due in this step. They come in timeline order,
    // and each gets 8 as the reached frame, because the position is moved before the events are
    // delivered.
    ASSERT_EQ(events_.size(), 3u);
    EXPECT_EQ(events_[0].origin, 5);
    EXPECT_EQ(events_[0].current, 8);
    EXPECT_EQ(events_[1].origin, 5);
    EXPECT_EQ(events_[1].current, 8);
    EXPECT_EQ(events_[2].text, "eight");
    EXPECT_EQ(events_[2].origin, 8);
    EXPECT_EQ(events_[2].current, 8);
}

TEST_F(ArmaturePlayback, GameRateStepsAt60FpsAuthoringSkipButNeverMiss) {
    // 50 Hz logic over a 60 fps movement: 1.2 frames per step.
    ASSERT_TRUE(arm_->play("attack"));
    std::vector<int> frames;
    // Positions run 1.2, 2.4, 3.6, 4.8, 6.0, and the index is the whole part. The seventh step
    // reaches 8.4 and fires the event at 8, and the tenth reaches 12, the end of the movement.
    for (int i = 0; i < 12; ++i) {
        arm_->update(0.02f);
        frames.push_back(arm_->getCurrentFrameIndex());
    }
    EXPECT_EQ(frames[0], 1);
    EXPECT_EQ(frames[3], 4);
    EXPECT_EQ(frames[4], 6);  // frame 5 is skipped on screen...
    ASSERT_EQ(events_.size(), 3u);
    EXPECT_EQ(events_[0].origin, 5);  // ...but its events still fire, late
    EXPECT_EQ(events_[0].current, 6);
    EXPECT_EQ(count("complete:attack"), 1);
}

TEST_F(ArmaturePlayback, LoopsReportEachLoopAndEveryPassFiresItsEvents) {
    ASSERT_TRUE(arm_->play("stand"));
    // The loop is 10 frames long, so 35 steps cross its end at 10, 20 and 30 and stop at 35 - 30 =
    // 5.
    for (int i = 0; i < 35; ++i) arm_->update(kFrame);
    EXPECT_EQ(count("start:stand"), 1);
    EXPECT_EQ(count("loop:stand"), 3);
    EXPECT_EQ(count("complete:stand"), 0);
    EXPECT_EQ(arm_->getCurrentFrameIndex(), 5);
    int zero = 0, five = 0;
    for (const auto& e : events_) {
        zero += e.text == "zero";
        five += e.text == "five";
    }
    EXPECT_EQ(zero, 4);  // passes starting at 0, 10, 20, 30
    EXPECT_EQ(five, 4);  // 5, 15, 25, 35

    // One big step across a whole loop still fires each event of each pass.
    events_.clear();
    movements_.clear();
    arm_->update(20 * kFrame);  // 5 -> 25
    // The step crosses the end of the loop twice. On the way it meets zero, five, zero and five,
    // the last one exactly on the landing frame.
    EXPECT_EQ(count("loop:stand"), 2);
    ASSERT_EQ(events_.size(), 4u);
    EXPECT_EQ(events_[0].text, "zero");
    EXPECT_EQ(events_[1].text, "five");
    EXPECT_EQ(events_[3].text, "five");
    // The reached frame is counted within the pass and not from the start: 25 comes out as 5.
    EXPECT_EQ(events_[3].current, 5);
}

TEST_F(ArmaturePlayback, LoopOverrides) {
    // The second argument overrides the file's loop setting: 0 plays once and 1 loops. Without it
    // the authored value holds.
    ASSERT_TRUE(arm_->play("stand", 0));  // authored looping, forced once
    for (int i = 0; i < 30; ++i) arm_->update(kFrame);
    EXPECT_EQ(count("complete:stand"), 1);
    EXPECT_EQ(count("loop:stand"), 0);
    EXPECT_TRUE(arm_->isComplete());
    EXPECT_EQ(arm_->getCurrentFrameIndex(), 9);  // holds the last frame

    movements_.clear();
    ASSERT_TRUE(arm_->play(1, 1));  // authored once, forced looping
    for (int i = 0; i < 30; ++i) arm_->update(kFrame);
    // The movement has 12 frames, so 30 steps cross its end at 12 and at 24. While it loops,
    // completion is not reported.
    EXPECT_EQ(count("loop:attack"), 2);
    EXPECT_EQ(count("complete:attack"), 0);
}

TEST_F(ArmaturePlayback, CompleteFiresOnceAndTheMovementHolds) {
    ASSERT_TRUE(arm_->play(1));
    // Far more steps than the 12 frames need, to show that nothing is reported again after the
    // end.
    for (int i = 0; i < 100; ++i) arm_->update(kFrame);
    EXPECT_EQ(count("complete:attack"), 1);
    EXPECT_EQ(count("start:attack"), 1);
    EXPECT_EQ(arm_->getRawDuration(), 12);
    // The index is zero-based, so 12 frames end on 11, and the finished movement remains the
    // current one.
    EXPECT_EQ(arm_->getCurrentFrameIndex(), 11);
    EXPECT_EQ(arm_->getCurrentMovementIndex(), 1);
    EXPECT_EQ(arm_->getCurrentMovementName(), "attack");
    EXPECT_FALSE(arm_->isPlaying());
}

TEST_F(ArmaturePlayback, ReplayingTheSameMovementRestartsWithANewStart) {
    ASSERT_TRUE(arm_->play("attack"));
    for (int i = 0; i < 7; ++i) arm_->update(kFrame);
    // Seven steps pass frame 5 but not frame 8, hence two events in the first run.
    ASSERT_EQ(events_.size(), 2u);
    ASSERT_TRUE(arm_->play("attack"));
    // play rewinds at once, before the next update.
    EXPECT_EQ(arm_->getCurrentFrameIndex(), 0);
    for (int i = 0; i < 6; ++i) arm_->update(kFrame);
    EXPECT_EQ(count("start:attack"), 2);
    EXPECT_EQ(events_.size(), 4u) << "frame 5 fires again after the restart";
}

TEST_F(ArmaturePlayback, UnknownMovementsAreRefusedAndKeepTheCurrentOne) {
    ASSERT_TRUE(arm_->play("stand"));
    EXPECT_FALSE(arm_->play("nope"));
    // Valid indices are 0 .. 2 for the three movements, so 3 and -1 are the nearest ones outside.
    EXPECT_FALSE(arm_->play(3));
    EXPECT_FALSE(arm_->play(-1));
    EXPECT_EQ(arm_->getCurrentMovementName(), "stand");
    EXPECT_EQ(arm_->getMovementCount(), 3u);
}

TEST_F(ArmaturePlayback, SpeedScaleAndPause) {
    ASSERT_TRUE(arm_->play("attack"));
    arm_->setSpeedScale(2.f);
    // Two frames of time at double speed move the timeline by four.
    arm_->update(2 * kFrame);
    EXPECT_EQ(arm_->getCurrentFrameIndex(), 4);
    // Pausing stops the automatic stepping only; a manual step still moves.
    auto* scene = Scene::create();
    Director::instance().runWithScene(scene);
    scene->addChild(arm_.get());
    // This stops the armature's own animation. Pausing the node itself is a separate switch with
    // its own test further down.
    arm_->pauseAnimation();
    Director::instance().mainLoopStep(kFrame);
    EXPECT_EQ(arm_->getCurrentFrameIndex(), 4);
    arm_->resumeAnimation();
    Director::instance().mainLoopStep(kFrame);
    // Time spent paused is not caught up: one step at double speed leads from 4 to 6.
    EXPECT_EQ(arm_->getCurrentFrameIndex(), 6);
}

TEST_F(ArmaturePlayback, DirectorStepsRunningArmaturesAfterTheSceneUpdate) {
    auto* scene = Scene::create();
    Director::instance().runWithScene(scene);
    scene->addChild(arm_.get());
    ASSERT_TRUE(arm_->play("attack"));
    // Starts at -1, so a probe that never ran cannot pass for frame 0.
    int seenInUpdate = -1;
    scene->schedule([&](float) { seenInUpdate = arm_->getCurrentFrameIndex(); }, "probe");
    Director::instance().mainLoopStep(kFrame);
    Director::instance().mainLoopStep(kFrame);
    Director::instance().mainLoopStep(kFrame);
    EXPECT_EQ(arm_->getCurrentFrameIndex(), 3);
    // In the third step the probe runs while the armature is still on 2; the armature then moves
    // to 3. Game code in an update therefore works with last frame's pose.
    EXPECT_EQ(seenInUpdate, 2) << "the scene's update sees the previous frame's pose";
    EXPECT_EQ(count("start:attack"), 1);
    // A detached armature is not stepped any more.
    arm_->removeFromParent();
    Director::instance().mainLoopStep(kFrame);
    // arm_ still holds the armature, so it is alive and its index can be read. Leaving the scene
    // is what ended the stepping.
    EXPECT_EQ(arm_->getCurrentFrameIndex(), 3);
}

TEST_F(ArmaturePlayback, RemovingTheArmatureInsideItsFrameEventStopsTheStep) {
    auto* scene = Scene::create();
    Director::instance().runWithScene(scene);
    scene->addChild(arm_.get());
    // The plain pointer gives access after arm_ has let go. It must not be used once the event has
    // removed the armature.
    Armature* raw = arm_.get();
    arm_.reset();  // the scene holds the only reference now
    int delivered = 0;
    // Counts in a local and leaves events_ alone. The armature is reached through the bone, as
    // arm_ is already empty.
    raw->setFrameEventListener([&](Bone* bone, const std::string&, int, int) {
        ++delivered;
        bone->getArmature()->removeFromParent();  // destroys it once the step is over
    });
    ASSERT_TRUE(raw->play("attack"));
    Director::instance().mainLoopStep(9 * kFrame);  // would pass frames 5, 5 and 8
    // Two more events were due in the same step. Delivering them would call into an armature that
    // has just been taken out of the scene.
    EXPECT_EQ(delivered, 1);
    // The list the director steps from must no longer hold the removed armature, or the next step
    // would reach it.
    EXPECT_EQ(Armature::getSteppedArmatureCount(), 0u);
    Director::instance().mainLoopStep(kFrame);  // nothing left to step; must not touch freed memory
}

TEST_F(ArmaturePlayback, ReleasingTheArmatureInsideItsCompleteCallbackIsSafe) {
    RefPtr<Armature> other(Armature::create("fighter"));
    // Without this drain the pool would still hold a reference, and the reset in the callback
    // would not be the last one.
    AutoreleasePool::instance().drain();  // `other` is now its only owner
    int completes = 0;
    other->setMovementEventListener([&](Armature*, MovementEventType type, const std::string&) {
        if (type != MovementEventType::Complete) return;
        ++completes;
        // The armature is in the middle of update here, and this very listener belongs to it. It
        // has to keep itself alive until the update returns.
        other.reset();  // last reference: freed when the step ends
    });
    ASSERT_TRUE(other->play("attack"));
    // `other` becomes null during the update, so the call goes through a pointer taken beforehand.
    Armature* raw = other.get();
    raw->update(20 * kFrame);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(other.get(), nullptr);
}

TEST_F(ArmaturePlayback, PlayingAnotherMovementInsideACallbackDropsTheRestOfTheOld) {
    arm_->setFrameEventListener([this](Bone*, const std::string& text, int, int) {
        events_.push_back({"", text, 0, 0});
        // This is the first of the three events due, ahead of the second one on frame 5 and the
        // one on frame 8.
        if (text == "120,11") arm_->play("stand");
    });
    ASSERT_TRUE(arm_->play("attack"));
    arm_->update(9 * kFrame);
    // The remaining events of "attack" are dropped, and the rest of the step is not spent on
    // "stand" either: its event at frame 0 arrives with the next update.
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(arm_->getCurrentMovementName(), "stand");
    arm_->update(0.f);
    EXPECT_EQ(count("start:stand"), 1);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[1].text, "zero");
}

TEST_F(ArmaturePlayback, FrozenPoseStaysWhileTheTimelineRuns) {
    ASSERT_TRUE(arm_->play("attack"));
    arm_->update(2 * kFrame);
    Bone* armBone = arm_->getBone("arm");
    ASSERT_NE(armBone, nullptr);
    // The key runs from x = 20 at 5 per frame, so frame 2 gives 20 + 2 * 5 = 30.
    EXPECT_NEAR(armBone->getLocalTransform().x, 30.f, 1e-3);
    arm_->setPoseFrozen(true);
    arm_->update(4 * kFrame);
    EXPECT_EQ(arm_->getCurrentFrameIndex(), 6);
    EXPECT_EQ(events_.size(), 2u) << "events keep firing while frozen";
    EXPECT_NEAR(armBone->getLocalTransform().x, 30.f, 1e-3);
    arm_->refreshPose();  // refreshing does not thaw
    EXPECT_NEAR(armBone->getLocalTransform().x, 30.f, 1e-3);
    // Thawing applies the pose of the present frame at once, without another update: frame 6 gives
    // 20 + 6 * 5 = 50.
    arm_->setPoseFrozen(false);
    EXPECT_NEAR(armBone->getLocalTransform().x, 50.f, 1e-3);
}

// ---- contours ----

Rect onlyRect(const std::vector<Armature::PosedContour>& contours) {
    // Not fatal, so a wrong count is reported and the function goes on. The empty case therefore
    // needs its own return value, as there is no first element to read.
    EXPECT_EQ(contours.size(), 1u);
    return contours.empty() ? Rect() : contours[0].bounds();
}

// x and y are the lower left corner, which lies at the negative end of a mirrored box. Each part
// is compared with a small tolerance.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

TEST_F(ArmaturePlayback, ContoursFollowThePoseTheDisplaySwitchAndTheFlip) {
    // Bind pose: body box around the body at y 50; attack box on the arm.
    expectRect(onlyRect(arm_->getBodyContours()), -10, 30, 20, 40);
    expectRect(onlyRect(arm_->getAttackContours()), 20, 45, 30, 10);

    // Before any movement the contours come from the bind pose. From here on the movement decides,
    // including whether the box's display is on.
    ASSERT_TRUE(arm_->play("attack"));
    arm_->update(2 * kFrame);
    EXPECT_TRUE(arm_->getAttackContours().empty()) << "attack box closed (display -1) until frame 4";
    arm_->update(2 * kFrame);  // frame 4: arm x = 20 + 4 * 5
    expectRect(onlyRect(arm_->getAttackContours()), 40, 45, 30, 10);
    EXPECT_EQ(arm_->getAttackContours()[0].bone->getBoneName(), "attbox");
    EXPECT_EQ(arm_->getAttackContours()[0].kind, ContourKind::Attack);

    // Mirroring maps the span 40 .. 70 to -70 .. -40, so the box keeps its width and its left edge
    // becomes -70.
    arm_->setScaleX(-1.f);  // facing left
    expectRect(onlyRect(arm_->getAttackContours()), -70, 45, 30, 10);
    // Sets both axes and so replaces the mirroring. The box at (40, 45), 30 by 10, doubles to (80,
    // 90), 60 by 20.
    arm_->setScale(2.f);
    expectRect(onlyRect(arm_->getAttackContours()), 80, 90, 60, 20);
    arm_->setPosition(500, 160);  // the position is not part of the contour space
    expectRect(onlyRect(arm_->getBodyContours()), -20, 60, 40, 80);
    std::vector<Rect> rects;
    // Appends to the vector without clearing it, so the rectangles lie in the order of the two
    // calls.
    arm_->appendContourBounds(ContourKind::Body, rects);
    arm_->appendContourBounds(ContourKind::Attack, rects);
    ASSERT_EQ(rects.size(), 2u);
    expectRect(rects[0], -20, 60, 40, 80);
    expectRect(rects[1], 80, 90, 60, 20);

    arm_->update(5 * kFrame);  // frame 9: closed again
    EXPECT_TRUE(arm_->getAttackContours().empty());
    // With the attack box closed, the body contour is the one left.
    EXPECT_EQ(arm_->getContours().size(), 1u);
}

TEST_F(ArmaturePlayback, ContoursReadInsideAnEventSeeTheFrameReached) {
    ASSERT_TRUE(arm_->play("attack"));
    std::vector<Rect> seen;
    // The event is keyed at frame 5 but the step ends on 6. The pose must be applied before events
    // go out, or a hit test inside the callback would use an outdated box.
    arm_->setFrameEventListener([&](Bone* bone, const std::string&, int, int) {
        if (bone->getBoneName() == "Layerattack")
            seen.push_back(onlyRect(bone->getArmature()->getAttackContours()));
    });
    arm_->update(6 * kFrame);
    ASSERT_EQ(seen.size(), 1u);
    expectRect(seen[0], 50, 45, 30, 10);  // frame 6: arm x = 50
}

TEST_F(ArmaturePlayback, BonesHaveWorldPositionsUnderTheirParents) {
    auto* scene = Scene::create();
    // The scene is not run here: world positions depend on the parent chain alone.
    scene->addChild(arm_.get());
    arm_->setPosition(100, 160);
    arm_->setScaleX(-1.f);
    Bone* fx = arm_->getBone("fx");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->getParentBone()->getBoneName(), "fxroot");
    Vec2 w = fx->getWorldPosition();
    // The bone sits at (105, 50) in the armature. Mirrored and moved this gives 100 - 105 = -5 and
    // 160 + 50 = 210.
    EXPECT_NEAR(w.x, 100 - 105, 1e-3);
    EXPECT_NEAR(w.y, 210, 1e-3);
    // The node tree agrees with the bone's own transform.
    Vec2 viaNodes = fx->convertToWorldSpace(Vec2());
    EXPECT_NEAR(viaNodes.x, w.x, 1e-3);
    EXPECT_NEAR(viaNodes.y, w.y, 1e-3);
    EXPECT_EQ(arm_->getBones().size(), 8u);
}

// ---- assembling from one movement (skill effects) ----

TEST_F(ArmaturePlayback, AssembledArmatureHoldsOnlyTheMovementsBonesAndAncestors) {
    // An empty armature knows its data but has no bones until assembleForMovement or createBone
    // adds them.
    RefPtr<Armature> fx(Armature::createEmpty("fighter"));
    ASSERT_NE(fx.get(), nullptr);
    EXPECT_TRUE(fx->getBones().empty());
    ASSERT_TRUE(fx->assembleForMovement("s1fire"));
    std::vector<std::string> names;
    for (Bone* b : fx->getBones()) names.push_back(b->getBoneName());
    // Parents come before their children. body and fxroot are not animated by the movement and are
    // there to carry fx.
    EXPECT_EQ(names, (std::vector<std::string>{"body", "fxroot", "fx", "Layerattack"}));
    // The animated bone is at its first key, the ancestors show nothing.
    Bone* bone = fx->getBone("fx");
    // Assembling already applies the first key, before any play.
    EXPECT_EQ(bone->getDisplayIndex(), 1);
    EXPECT_FLOAT_EQ(bone->getLocalTransform().x, 7.f);
    EXPECT_EQ(fx->getBone("body")->getDisplayIndex(), -1);
    EXPECT_EQ(fx->getBone("fxroot")->getDisplayIndex(), -1);
    EXPECT_EQ(fx->getBone("arm"), nullptr);
    EXPECT_TRUE(fx->getContours().empty());

    std::vector<FrameEvent> seen;
    fx->setFrameEventListener([&](Bone* b, const std::string& text, int origin, int current) {
        seen.push_back({b->getBoneName(), text, origin, current});
    });
    ASSERT_TRUE(fx->play("s1fire"));
    fx->update(10 * kFrame);
    // The event arrives although most bones of the full armature are absent.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "2,7");
    EXPECT_NEAR(bone->getLocalTransform().x, 12.f, 1e-3);
    EXPECT_EQ(fx->getBone("body")->getDisplayIndex(), -1) << "unanimated ancestors stay empty while playing";
    // Another movement plays what exists and skips the rest safely.
    ASSERT_TRUE(fx->play("attack"));
    fx->update(12 * kFrame);
    // The full armature delivers three events in "attack". Here only the one on Layerattack is
    // added, because the other two belong to bones that were not assembled.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].bone, "Layerattack");
    // createBone returns the existing bone; unknown names give nullptr.
    EXPECT_EQ(fx->createBone("fx"), bone);
    EXPECT_EQ(fx->createBone("ghost"), nullptr);
}

TEST_F(ArmaturePlayback, TintAndOpacityCascadeToBones) {
    arm_->setColor(Color3B(255, 0, 0));
    arm_->setOpacity(128);
    Bone* body = arm_->getBone("body");
    // The displayed values are current right after the setters, without an update or a visit.
    EXPECT_EQ(body->getDisplayedColor(), Color3B(255, 0, 0));
    EXPECT_EQ(body->getDisplayedOpacity(), 128);
}

}  // namespace

namespace {

// Records outlines; everything else is ignored.
class OutlineRecorder : public Renderer {
public:
    // One drawPolyline call: the points as they arrive, already transformed, and the colour.
    struct Outline {
        std::vector<Vec2> points;
        Color4B colour;
    };
    std::vector<Outline> outlines;
    Size getDesignSize() const override { return {1280, 720}; }
    // Design units and pixels are the same here, so recorded points can be compared directly.
    Vec2 designToPixel(Vec2 p) const override { return p; }
    Vec2 pixelToDesign(Vec2 p) const override { return p; }
    void beginFrame(Color4B) override {}
    void endFrame() override {}
    void drawTexturedQuad(Texture*, const Rect&, const Vec2[4], Color4B, BlendMode) override {}
    void drawTriangles(Texture*, const std::vector<TexturedVertex>&, const std::vector<int>&,
                       BlendMode) override {}
    void fillPolygon(const std::vector<Vec2>&, Color4B) override {}
    // The overlay is seen only through this call. Outlines drawn as single lines or filled
    // polygons would go unnoticed by the recorder.
    void drawPolyline(const std::vector<Vec2>& points, bool, Color4B colour, float) override {
        outlines.push_back({points, colour});
    }
    void drawLine(Vec2, Vec2, Color4B, float) override {}
    void pushClipRect(const Rect&) override {}
    void popClipRect() override {}
    void pushRenderTarget(Texture*) override {}
    void popRenderTarget() override {}
};

TEST_F(ArmaturePlayback, DebugOverlayOutlinesBodyYellowAndAttackWhiteInWorldSpace) {
    arm_->setPosition(100, 160);
    arm_->setScaleX(-1.f);
    OutlineRecorder rec;
    arm_->visit(rec, Affine::identity());
    EXPECT_TRUE(rec.outlines.empty()) << "off by default";
    arm_->setContourOverlayVisible(true);
    EXPECT_TRUE(arm_->isContourOverlayVisible());
    arm_->visit(rec, Affine::identity());
    // The body outline comes before the attack outline, which the colour checks depend on.
    ASSERT_EQ(rec.outlines.size(), 2u);
    EXPECT_EQ(rec.outlines[0].colour, Color4B(255, 255, 0, 255));    // 0body
    EXPECT_EQ(rec.outlines[1].colour, Color4B(255, 255, 255, 255));  // attbox
    // The attack box [20, 50] x [45, 55] mirrored about x = 100, raised by 160.
    float minX = 1e9f, maxX = -1e9f;
    // Unlike the contours themselves the overlay includes the position: x becomes 100 - 50 = 50 to
    // 100 - 20 = 80, and y becomes 205 to 215.
    for (Vec2 p : rec.outlines[1].points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        EXPECT_GE(p.y, 205.f - 1e-3f);
        EXPECT_LE(p.y, 215.f + 1e-3f);
    }
    EXPECT_NEAR(minX, 50.f, 1e-3);
    EXPECT_NEAR(maxX, 80.f, 1e-3);
    arm_->setContourOverlayVisible(false);
    // Cleared first, since the two outlines of the last visit would otherwise still be there.
    rec.outlines.clear();
    arm_->visit(rec, Affine::identity());
    EXPECT_TRUE(rec.outlines.empty());
}

}  // namespace

namespace {

TEST_F(ArmaturePlayback, ABoneHeldLongerThanItsArmatureStaysUsable) {
    // A reference to the bone alone does not keep its armature alive.
    RefPtr<Bone> bone(arm_->getBone("fx"));
    arm_.reset();
    ArmatureLibrary::instance().removeAll();
    AutoreleasePool::instance().drain();  // the armature and its data are gone now
    // The links to the armature and to the parent bone must be cleared when those go, so a holder
    // gets null and not a dangling pointer. The name remains readable.
    EXPECT_EQ(bone->getArmature(), nullptr);
    EXPECT_EQ(bone->getBoneName(), "fx");
    EXPECT_EQ(bone->getParentBone(), nullptr);
}

}  // namespace

namespace {

TEST_F(ArmaturePlayback, NodePauseAndTimeScaleApplyToAutomaticStepping) {
    auto* scene = Scene::create();
    Director::instance().runWithScene(scene);
    scene->addChild(arm_.get());
    ASSERT_TRUE(arm_->play("attack"));
    // Pauses the node and not the animation. Automatic stepping must respect this as well.
    arm_->pause();
    Director::instance().mainLoopStep(kFrame);
    EXPECT_EQ(arm_->getCurrentFrameIndex(), 0);
    arm_->resume();
    // The scheduler's scale reaches the armature through the director: one frame of real time
    // counts as three.
    Director::instance().getScheduler().setTimeScale(3.f);
    Director::instance().mainLoopStep(kFrame);
    EXPECT_EQ(arm_->getCurrentFrameIndex(), 3);
}

}  // namespace

namespace {

TEST(ArmaturePose, RotationIsClockwiseLikeNodesAndScaleCarriesToChildren) {
    auto r = readArmatureDescription(R"({"format":"armature","version":1,"armatures":[{"name":"rot","bones":[
        {"name":"a","rotation":90,"scaleX":2,"scaleY":2},
        {"name":"b","parent":"a","x":10,"contours":[{"points":[[0,0],[2,0],[2,2],[0,2]]}]}]}]})",
                                     "rot.ExportJson");
    ASSERT_TRUE(r.ok) << r.error;
    // Built straight from the reader's result, without registering anything in the library.
    RefPtr<Armature> arm(Armature::create(r.data.entries[0].armature, r.data.entries[0].animation));
    Bone* b = arm->getBone("b");
    // (10, 0) under a: scaled by 2 and turned a quarter clockwise -> (0, -20).
    EXPECT_NEAR(b->getArmaturePosition().x, 0.f, 1e-4);
    EXPECT_NEAR(b->getArmaturePosition().y, -20.f, 1e-4);
    Rect box = arm->getContours().at(0).bounds();
    // The square of side 2 doubles to 4. The clockwise turn sends (x, y) to (y, -x), so it covers
    // x 0 .. 4 and y -4 .. 0, and the offset of -20 puts its lower edge at -24.
    EXPECT_NEAR(box.origin.x, 0.f, 1e-4);
    EXPECT_NEAR(box.origin.y, -24.f, 1e-4);
    EXPECT_NEAR(box.size.width, 4.f, 1e-4);
    EXPECT_NEAR(box.size.height, 4.f, 1e-4);
    // The same result as plain nodes with the same values.
    RefPtr<Node> pa(Node::create());
    pa->setRotation(90);
    pa->setScale(2);
    Node* pb = Node::create();
    pb->setPosition(10, 0);
    pa->addChild(pb);
    Vec2 viaNodes = pb->convertToWorldSpace(Vec2());
    EXPECT_NEAR(viaNodes.x, 0.f, 1e-4);
    EXPECT_NEAR(viaNodes.y, -20.f, 1e-4);
    // Bone b has no rotation or scale of its own in the file. These getters therefore include what
    // it takes over from a.
    EXPECT_NEAR(b->getRotation(), 90.f, 1e-4);
    EXPECT_NEAR(b->getScaleX(), 2.f, 1e-4);
    // There is no fixture to clean up after this test, so it releases its objects and drains the
    // pool itself.
    arm.reset();
    pa.reset();
    AutoreleasePool::instance().drain();
}

}  // namespace

namespace {

TEST_F(ArmaturePlayback, AnArmatureCanBeABonesDisplayAndStillPlays) {
    auto* scene = Scene::create();
    Director::instance().runWithScene(scene);
    scene->addChild(arm_.get());
    Armature* inner = Armature::create("fighter");
    Bone* fx = arm_->getBone("fx");
    // Index 2 appends after the two displays fx has already. An armature is added like any other
    // node.
    ASSERT_TRUE(fx->addDisplay(inner, 2));
    fx->changeDisplayWithIndex(2);
    EXPECT_EQ(fx->getDisplayNode(), inner);
    // A display that is switched on inside a running armature must itself be running, or the
    // director would not step it.
    EXPECT_TRUE(inner->isRunning());
    ASSERT_TRUE(inner->play("attack"));
    Director::instance().mainLoopStep(3 * kFrame);
    // The inner timeline moves by its own three frames although the outer armature has no movement
    // playing.
    EXPECT_EQ(inner->getCurrentFrameIndex(), 3);
    // The inner armature's origin sits on the bone.
    Vec2 w = inner->convertToWorldSpace(Vec2());
    // The outer armature stands at the origin, so this is the bind position of fx.
    EXPECT_NEAR(w.x, 105.f, 1e-3);
    EXPECT_NEAR(w.y, 50.f, 1e-3);
}

}  // namespace
