/*
 * Runs the engine's actions on a live scene and checks where a node ends up and on which frame.
 * The fixture puts one fresh node into a running scene; a test hands it actions, advances the
 * director with step() and then reads the node's state or its number of running actions. A frame
 * lasts 0.02 s, so durations turn directly into frame counts, for example 1 s into 50. One
 * table-driven test covers the landing of many action kinds and easings, while the others look at
 * overlap, ordering, removal, pausing and reversal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "test_support.h"

using namespace engine;
using enginetest::CoreTest;

namespace {

class ActionTest : public CoreTest {
protected:
    // Held by the scene as a child, so a test that removes it needs its own reference before
    // reading it again.
    Node* node = nullptr;
    void SetUp() override {
        CoreTest::SetUp();
        Scene* s = runScene();
        node = Node::create();
        s->addChild(node);
    }
    // Steps until the node has no action left; returns the number of frames.
    int runToEnd(int limit = 1000) {
        // The step comes before the check, so an action that ends in its first frame gives 1, not
        // 0.
        for (int frame = 1; frame <= limit; ++frame) {
            step();
            if (node->getNumberOfRunningActions() == 0) return frame;
        }
        // No expected frame count is -1, so an action that never ends fails the comparison instead
        // of hanging the test.
        return -1;
    }
};

// 1 s at 0.02 s is 50 frames: after 49 the node must still be short of the target, and frame 50
// must both land it and drop the action. The odd decimals would show up rounding left over from
// summing small steps.
TEST_F(ActionTest, MoveToLandsExactlyOnFrameFifty) {
    node->setPosition(3.3f, -7.1f);
    node->runAction(MoveTo::create(1.f, {100.7f, 50.3f}));
    step(49);
    EXPECT_NE(node->getPosition(), Vec2(100.7f, 50.3f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(node->getPosition(), Vec2(100.7f, 50.3f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// One row of the landing table. make is a factory, so an action is created just before it runs and
// not while the table is being built.
struct LandingCase {
    const char* name;
    std::function<Action*()> make;
    // The duration divided by 0.02 and rounded up: DelayTime of 0.33 s is 16.5 frames, so it ends
    // on frame 17.
    int frames;  // at 0.02 s per frame
    std::function<void(Node*)> expectEnd;
};

TEST_F(ActionTest, EveryKindLandsExactlyOnItsLastFrame) {
    // Builds an end check for a position. The point is captured by value because the returned
    // lambda outlives this call.
    auto at = [](Vec2 p) { return [p](Node* n) { EXPECT_EQ(n->getPosition(), p); }; };
    std::vector<LandingCase> cases = {
        {"MoveBy",
         [] {
             return MoveBy::create(0.5f, {10, -20});
         },
         25, at({10, -20})},
        {"ScaleTo", [] { return ScaleTo::create(0.3f, 2.5f, 0.5f); }, 15,
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 2.5f);
             EXPECT_EQ(n->getScaleY(), 0.5f);
         }},
        {"ScaleBy", [] { return ScaleBy::create(0.2f, 3.f); }, 10,
         [](Node* n) { EXPECT_EQ(n->getScale(), 3.f); }},
        {"RotateTo", [] { return RotateTo::create(0.4f, 270.f); }, 20,
         [](Node* n) { EXPECT_EQ(n->getRotation(), -90.f); }},  // the short way round
        {"RotateBy", [] { return RotateBy::create(0.4f, 720.f); }, 20,
         [](Node* n) { EXPECT_EQ(n->getRotation(), 720.f); }},
        {"FadeOut", [] { return FadeOut::create(0.7f); }, 35, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo", [] { return FadeTo::create(0.1f, 77); }, 5,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 77); }},
        {"TintTo", [] { return TintTo::create(0.3f, 10, 20, 30); }, 15,
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(10, 20, 30)); }},
        {"TintBy", [] { return TintBy::create(0.3f, -55, -100, -300); }, 15,
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(200, 155, 0)); }},
        {"DelayTime", [] { return DelayTime::create(0.33f); }, 17, at({0, 0})},
        {"BezierTo",
         [] {
             // The third point is the end of the curve; the first two only bend it.
             return BezierTo::create(0.6f, {{0, 300}, {200, 300}, {250, 10}});
         },
         30, at({250, 10})},
        {"BezierBy",
         [] {
             return BezierBy::create(0.6f, {{0, 300}, {200, 300}, {-250, 10}});
         },
         30, at({-250, 10})},
        {"OrbitTurn", [] { return OrbitTurn::create(0.5f, 0.f, 90.f); }, 25,
         [](Node* n) { EXPECT_EQ(n->getRotationY(), 90.f); }},
        {"Spawn",
         [] {
             // A spawn lasts as long as its longest member: the move is done on frame 10 and must
             // hold its place until the fade ends on frame 25.
             return Spawn::create(MoveBy::create(0.2f, {5, 0}), FadeOut::create(0.5f));
         },
         25,
         [](Node* n) {
             EXPECT_EQ(n->getPosition(), Vec2(5, 0));
             EXPECT_EQ(n->getOpacity(), 0);
         }},
        {"Repeat",
         [] {
             // Each round starts from where the last one ended: 3 x 7 = 21 in 3 x 5 = 15 frames.
             return Repeat::create(MoveBy::create(0.1f, {7, 0}), 3);
         },
         15, at({21, 0})},
        {"Sequence",
         [] {
             // The durations add up to 0.3 s, and the absolute move overrides the 7 gained by the
             // first part.
             return Sequence::create(MoveBy::create(0.1f, {7, 0}), MoveTo::create(0.2f, {1, 2}));
         },
         15, at({1, 2})},
    };
    using Wrap = std::function<ActionInterval*(ActionInterval*)>;
    // Each easing wraps the same MoveTo, so the exact end must hold even where a curve's value at
    // 1 is slightly off through rounding.
    std::vector<std::pair<const char*, Wrap>> easings = {
        {"SineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }},
        {"SineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }},
        {"SineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }},
        {"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }},
        {"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }},
        {"BackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }},
        {"BounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2.5f); }},
    };
    for (auto& [name, wrap] : easings) {
        // The closure keeps its own copy of wrap, since it is called later, after this loop has
        // finished.
        cases.push_back({name,
                         [wrap = wrap] {
                             return wrap(MoveTo::create(0.9f, {-33.3f, 44.4f}));
                         },
                         45, at({-33.3f, 44.4f})});
    }
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one node, so what a row leaves behind must be undone. Without this,
        // ScaleBy(3) would start from the 2.5 x 0.5 of the ScaleTo row and end at 7.5 x 1.5.
        node->setPosition(0, 0);
        node->setScale(1.f);
        node->setRotation(0.f);
        node->setRotationY(0.f);
        node->setOpacity(255);
        node->setColor(Color3B::white());
        node->runAction(c.make());
        // The frame count has to be taken first, because this call is also what brings the action
        // to its end.
        EXPECT_EQ(runToEnd(), c.frames);
        c.expectEnd(node);
    }
}

TEST_F(ActionTest, EasingsKeepTheirEndsAndBackOvershoots) {
    for (auto f : {easing::sineIn, easing::sineOut, easing::sineInOut, easing::backIn, easing::backOut,
                   easing::backInOut, easing::bounceIn, easing::bounceOut}) {
        EXPECT_NEAR(f(0.f), 0.f, 1e-5f);
        EXPECT_NEAR(f(1.f), 1.f, 1e-5f);
    }
    // The back curves leave the 0 to 1 range on purpose, so a move wrapped in one briefly goes
    // behind its start or past its target.
    EXPECT_LT(easing::backIn(0.2f), 0.f);
    EXPECT_GT(easing::backOut(0.8f), 1.f);
    EXPECT_LT(easing::sineIn(0.5f), 0.5f);
    EXPECT_GT(easing::sineOut(0.5f), 0.5f);
    // An eased move passes the eased point half way.
    node->runAction(EaseSineOut::create(MoveBy::create(1.f, {100, 0})));
    // 25 of 50 frames is a progress of 0.5; the curve is above 0.5 there, so the node is already
    // beyond 50.
    step(25);
    EXPECT_NEAR(node->getPositionX(), 100.f * easing::sineOut(0.5f), 1e-3f);
}

// Relative moves must add their step to the node's current position. If each wrote its own start
// plus progress, the last one to run would erase the others.
TEST_F(ActionTest, OverlappingMoveBysAddUp) {
    node->runAction(MoveBy::create(1.f, {100, 0}));
    node->runAction(MoveBy::create(0.5f, {100, 40}));
    step(25);
    // Half of the long move gives 50 and the whole short one 100, together 150.
    EXPECT_NEAR(node->getPositionX(), 150.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 40.f, 1e-3f);
    // A third one joins half way; a plain setPosition in between is kept too.
    node->runAction(MoveBy::create(0.5f, {0, -40}));
    node->setPosition(node->getPosition() + Vec2(1000, 0));
    step(25);
    // 150 + 1000 set by hand + the remaining 50 of the first move = 1200; the third move takes y
    // from 40 back to 0.
    EXPECT_NEAR(node->getPositionX(), 1200.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceOfCallbacksRunsInOrderOnTheRightFrames) {
    std::vector<std::pair<std::string, uint64_t>> calls;
    // The callbacks hold calls by reference and name as a bare pointer, which is fine for the
    // string literals passed in.
    auto mark = [&](const char* name) {
        return CallFunc::create(
            [&calls, name, this] { calls.emplace_back(name, director().getTotalFrames()); });
    };
    // getTotalFrames counts finished frames, so frame k reports k - 1.
    node->runAction(Sequence::create(mark("a"), DelayTime::create(0.1f), mark("b"), mark("c"),
                                     DelayTime::create(0.1f), mark("d"), nullptr));
    // The sequence ends on frame 10; the two extra frames would expose a callback that fires
    // again.
    step(12);
    // The first delay covers frames 1 to 5, so b and c both run in frame 5 and report 4. The
    // second ends on frame 10, hence 9 for d. Callbacks take no time of their own.
    std::vector<std::pair<std::string, uint64_t>> expected = {{"a", 0}, {"b", 4}, {"c", 4}, {"d", 9}};
    EXPECT_EQ(calls, expected);
}

TEST_F(ActionTest, RemovingTheNodeStopsItsActions) {
    node->runAction(MoveBy::create(1.f, {100, 0}));
    node->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
    step(10);
    // Removal drops the scene's reference; this one keeps the node alive for the checks below.
    RefPtr<Node> keep(node);
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    Vec2 at = node->getPosition();
    step(10);
    EXPECT_EQ(node->getPosition(), at);
}

TEST_F(ActionTest, RemovingABusySubtreeFreesItAtOnce) {
    // Reports its construction and destruction through a counter owned by the test, so the count
    // can be read after the nodes are gone.
    struct Counted : Node {
        int* alive;
        explicit Counted(int* a) : alive(a) { ++*alive; }
        ~Counted() override { --*alive; }
    };
    int alive = 0;
    Node* holder = Node::create();
    director().getRunningScene()->addChild(holder);
    for (int i = 0; i < 300; ++i) {
        auto* n = new Counted(&alive);
        n->autorelease();
        // Every node gets an action, an update and a timer, three places where a leftover
        // reference could keep it alive.
        holder->addChild(n);
        n->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
        n->scheduleUpdate();
        n->scheduleOnce([](float) {}, 1.f, "later");
    }
    // These frames let the autorelease pool drop its references; otherwise the nodes would outlive
    // the removal below. The 1 s timers aren't due yet.
    step(3);
    EXPECT_EQ(alive, 300);
    holder->removeFromParent();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(director().getActionManager().getNumberOfTargets(), 0u);
    EXPECT_EQ(director().getScheduler().getUpdateCount(), 0u);
    EXPECT_EQ(director().getScheduler().getTimerCount(), 0u);
    // The manager and scheduler must also get through frames after losing their entries.
    step(3);
}

TEST_F(ActionTest, RemoveSelfInsideASequenceEndsItSafely) {
    struct Counted : Node {
        int* alive;
        explicit Counted(int* a) : alive(a) { ++*alive; }
        ~Counted() override { --*alive; }
    };
    int alive = 0;
    bool after = false;
    auto* n = new Counted(&alive);
    n->autorelease();
    director().getRunningScene()->addChild(n);
    n->runAction(Sequence::create(DelayTime::create(0.04f), RemoveSelf::create(),
                                  CallFunc::create([&after] { after = true; })));
    // The 0.04 s delay ends on the second frame, and RemoveSelf runs in that same frame. From here
    // on n dangles, so only the counters are read.
    step(2);
    EXPECT_EQ(alive, 0);  // destroyed once its actions let go
    EXPECT_FALSE(after);
    step(2);
}

TEST_F(ActionTest, RepeatForeverCarriesOnAndStopsByTag) {
    Action* spin = node->runAction(RepeatForever::create(RotateBy::create(0.1f, 90)));
    spin->setTag(5);
    step(10);
    // 10 frames are two rounds of 0.1 s, 2 x 90 = 180.
    EXPECT_NEAR(node->getRotation(), 180.f, 1e-3f);
    EXPECT_EQ(node->getActionByTag(5), spin);
    node->stopActionByTag(5);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    step(5);
    EXPECT_NEAR(node->getRotation(), 180.f, 1e-3f);
}

TEST_F(ActionTest, ReversedSequenceComesBack) {
    node->setPosition(10, 10);
    auto* there = Sequence::create(MoveBy::create(0.2f, {50, 0}),
                                   Spawn::create(MoveBy::create(0.1f, {0, 30}), ScaleBy::create(0.1f, 2.f)));
    // The reversed half undoes the parts last to first: (10,10) goes to (60,10), then (60,40) at
    // scale 2, and back the same way.
    node->runAction(Sequence::create(there, there->reverse()));
    runToEnd();
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 10.f, 1e-3f);
    EXPECT_NEAR(node->getScale(), 1.f, 1e-5f);
    // An absolute move doesn't know where it will start, so it has no reverse and gives null.
    EXPECT_EQ(MoveTo::create(1.f, {0, 0})->reverse(), nullptr);
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1.f)->reverse()), nullptr);
}

TEST_F(ActionTest, PausedAndDetachedNodesHoldTheirActions) {
    node->runAction(MoveTo::create(0.2f, {100, 0}));
    node->pause();
    // Twice the length of the move: if time counted while paused, the node would land at once on
    // resuming.
    step(20);
    EXPECT_EQ(node->getPositionX(), 0.f);
    node->resume();
    step(10);
    EXPECT_EQ(node->getPositionX(), 100.f);

    // Actions of a node not yet in the tree wait for it to enter.
    RefPtr<Node> loose(Node::create());
    // No parent holds this node yet, so the RefPtr keeps it alive through the frames below.
    loose->runAction(MoveTo::create(0.2f, {0, 50}));
    step(20);
    EXPECT_EQ(loose->getPositionY(), 0.f);
    director().getRunningScene()->addChild(loose.get());
    step(10);
    EXPECT_EQ(loose->getPositionY(), 50.f);
}

TEST_F(ActionTest, BlinkTogglesAndEndsAsItStarted) {
    node->runAction(Blink::create(0.2f, 2));  // 10 frames, two blinks
    std::string seen;
    // A blink takes 5 frames and changes half way, so the boundaries fall at 2.5, 5, 7.5 and 10.
    // Frames 1 and 6 are in visible halves, 4 and 9 in hidden ones, and 10 is the restored end
    // state.
    for (int i = 1; i <= 10; ++i) {
        step();
        // Frames clear of the half-blink boundaries.
        if (i == 1 || i == 4 || i == 6 || i == 9 || i == 10) seen += node->isVisible() ? 'v' : '-';
    }
    EXPECT_EQ(seen, "v-v-v");
}

TEST_F(ActionTest, ShowHideAndRunningTwiceIsRefused) {
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1f), Show::create()));
    step();
    EXPECT_FALSE(node->isVisible());
    step(5);
    EXPECT_TRUE(node->isVisible());
    auto* move = MoveBy::create(1.f, {1, 0});
    node->runAction(move);
    node->runAction(move);  // refused with a log line: one action, one node
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Once stopped, the same action may run again from the start.
    RefPtr<Action> keep(move);
    // Stopping gives up the node's hold on the action; the reference above keeps it for the second
    // run.
    node->stopAction(move);
    node->setPosition(0, 0);
    node->runAction(move);
    step(50);
    EXPECT_EQ(node->getPosition(), Vec2(1, 0));
}

}  // namespace
