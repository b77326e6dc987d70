/*
 * Drives the scheduler frame by frame and checks when callbacks run, in which order, and what
 * happens if they change the schedule while it is running. Targets are identified purely by
 * address, so local ints stand in for real objects in several tests. Others use nodes, whose
 * timers and updates also depend on pausing and on being in the running tree. Callbacks mostly
 * record into local variables by reference, so they must not be run after those variables are
 * gone.
 */
#include "engine/core/scheduler.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "test_support.h"

using namespace engine;
using enginetest::CoreTest;

namespace {

class SchedulerTest : public CoreTest {
protected:
    Scheduler& sched() { return director().getScheduler(); }
    // Frames (1-based) on which `fire` ran, over `frames` steps.
    std::vector<int> framesFired(int frames, const std::function<void(std::function<void(float)>)>& arm) {
        // The callback armed below refers to these locals. The caller therefore has to unschedule
        // it before the next step, or it would write to dead variables.
        std::vector<int> fired;
        int frame = 0;
        arm([&](float) { fired.push_back(frame); });
        // Reuses the outer variable, which the callback reads; a new loop variable would leave it
        // recording 0.
        for (frame = 1; frame <= frames; ++frame) step();
        return fired;
    }
    int target = 0;  // any address serves as a target
};

TEST_F(SchedulerTest, OnceIntervalRepeatAndDelayFireOnTheRightFrames) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> frames;
    };
    std::vector<Case> cases = {
        {"once after 0.1 s", 0.f, 0, 0.1f, {5}},
        {"once at the next frame", 0.f, 0, 0.f, {1}},
        {"every frame, two extra", 0.f, 2, 0.f, {1, 2, 3}},
        {"every 0.1 s, two extra", 0.1f, 2, 0.f, {5, 10, 15}},
        {"delay 0.2 then every 0.1 s", 0.1f, 1, 0.2f, {10, 15}},
        {"every 0.06 s forever", 0.06f, Scheduler::kRepeatForever, 0.f, {3, 6, 9, 12, 15, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fired = framesFired(20, [&](std::function<void(float)> fn) {
            // A repeat count gives the runs after the first, so 2 means three runs. At 0.02 s a
            // frame, 0.1 s is five frames. A delay takes the place of the first interval: 0.2 s,
            // then 0.1 s, fires on frames 10 and 15, not 15 and 20.
            sched().schedule(std::move(fn), &target, c.interval, c.repeat, c.delay, false, "t");
        });
        EXPECT_EQ(fired, c.frames);
        // Ends the endless case and frees the key "t" for the next one.
        sched().unscheduleAllForTarget(&target);
    }
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenTimers) {
    std::vector<std::string> order;
    int a = 0, b = 0, c = 0, d = 0;
    sched().schedule([&](float) { order.push_back("timer"); }, &d, 0.f, false, "t");
    sched().scheduleUpdate(&a, 5, false, [&](float) { order.push_back("5"); });
    sched().scheduleUpdate(&b, -1, false, [&](float) { order.push_back("-1"); });
    sched().scheduleUpdate(&c, 0, false, [&](float) { order.push_back("0a"); });
    int e = 0;
    sched().scheduleUpdate(&e, 0, false, [&](float) { order.push_back("0b"); });
    step();
    // The timer was scheduled first but still runs last, since updates precede timers. Lower
    // priorities run earlier, and equal ones keep scheduling order.
    EXPECT_EQ(order, (std::vector<std::string>{"-1", "0a", "0b", "5", "timer"}));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthers) {
    int other = 0, self = 0, late = 0;
    int runsSelf = 0, runsOther = 0, runsLate = 0;
    sched().schedule(
        [&](float) {
            ++runsSelf;
            sched().unschedule("self", &self);
            sched().unscheduleAllForTarget(&other);
            // Scheduled now, first runs in the next tick.
            sched().scheduleOnce([&](float) { ++runsLate; }, &late, 0.f, "late");
        },
        &self, 0.f, false, "self");
    sched().schedule([&](float) { ++runsOther; }, &other, 0.f, false, "other");
    step();
    EXPECT_EQ(runsSelf, 1);
    // other was due in this same tick but was removed before its turn, so the tick must notice
    // removals made while it runs.
    EXPECT_EQ(runsOther, 0);
    EXPECT_EQ(runsLate, 0);
    step(3);
    EXPECT_EQ(runsSelf, 1);
    EXPECT_EQ(runsLate, 1);
    // self removed itself, other was removed, and late was dropped after its single run.
    EXPECT_EQ(sched().getTimerCount(), 0u);
}

TEST_F(SchedulerTest, AnUpdateMayRescheduleItself) {
    int runs = 0;
    std::function<void(float)> tick = [&](float) {
        ++runs;
        // Replaces the callback that is running right now.
        std::string big(64, 'x');  // captured so that the old callback owns memory
        // From the second tick on, the callback being replaced is the one on the stack and owns
        // the string. It must stay alive until it returns, and its replacement must wait for the
        // next tick, which keeps the total at three.
        sched().scheduleUpdate(&target, 0, false, [&, big](float dt) { tick(dt); });
    };
    sched().scheduleUpdate(&target, 0, false, [&](float dt) { tick(dt); });
    step(3);
    EXPECT_EQ(runs, 3);
    // Scheduling an update for a target that already has one replaces it and does not add a
    // second.
    EXPECT_EQ(sched().getUpdateCount(), 1u);
}

TEST_F(SchedulerTest, ACallbackMayDestroyItsOwnNode) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    int runs = 0;
    n->schedule(
        [&, n](float) {
            ++runs;
            n->removeFromParent();  // the last reference goes
        },
        "bye");
    n->scheduleUpdate();
    step(3);
    EXPECT_EQ(runs, 1);
    // Removing the node also dropped its update, not just the timer that was running.
    EXPECT_EQ(sched().getUpdateCount(), 0u);
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirProgress) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<uint64_t> fired;
    // The frame counter still shows the finished frames during a callback, so 1 is added to get
    // the current one. 0.1 s takes five frames.
    n->schedule([&](float) { fired.push_back(director().getTotalFrames() + 1); }, 0.1f, 0, 0.f, "x");
    step(3);
    n->pause();
    EXPECT_TRUE(sched().isTargetPaused(n));
    step(10);
    EXPECT_TRUE(fired.empty());
    n->resume();
    step(2);  // 3 + 2 frames of running time
    // The ten paused frames count in the total but not towards the timer: 3 + 10 + 2 = 15.
    EXPECT_EQ(fired, (std::vector<uint64_t>{15}));
}

TEST_F(SchedulerTest, NodeUpdateRunsOnlyWhileInTheRunningTree) {
    struct Ticker : Node {
        int ticks = 0;
        void update(float) override { ++ticks; }
    };
    Scene* scene = runScene();
    // The RefPtr keeps the node alive while it is out of the tree, so its ticks can still be read.
    RefPtr<Ticker> t(createAutoreleased<Ticker>());
    t->scheduleUpdate();
    step(2);
    EXPECT_EQ(t->ticks, 0);
    scene->addChild(t.get());
    step(2);
    EXPECT_EQ(t->ticks, 2);
    t->removeFromParentAndCleanup(false);  // kept scheduled but held
    step(2);
    EXPECT_EQ(t->ticks, 2);
    scene->addChild(t.get());
    step();
    EXPECT_EQ(t->ticks, 3);
    t->removeFromParent();  // cleanup drops the update
    scene->addChild(t.get());
    step();
    EXPECT_EQ(t->ticks, 3);
}

TEST_F(SchedulerTest, FunctionsFromWorkersRunOnTheMainThreadNextTick) {
    std::thread::id mainId = std::this_thread::get_id(), ranOn;
    int runs = 0;
    std::thread worker([&] {
        sched().performFunctionInMainThread([&] {
            ranOn = std::this_thread::get_id();
            ++runs;
        });
    });
    // Joining first ensures the function has been queued, and shows that the worker did not run it
    // itself. Only the next step does, on this thread, so runs and ranOn need no lock.
    worker.join();
    EXPECT_EQ(runs, 0);
    step();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, mainId);
}

}  // namespace
