// Removing many busy nodes at once, from inside the frame's own callbacks and
// between frames: nothing removed runs again, nothing freed is touched, and
// the survivors keep their order (priority, then scheduling order for
// updates; first action for actions) and their paused state.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/action_manager.h"
#include "engine/core/scheduler.h"
#include "test_support.h"

using namespace engine;
using enginetest::CoreTest;

namespace {

struct Log {
    std::vector<int> updates;
    std::vector<int> steps;
    int destroyed = 0;
};

// Never ends; reports each step of its node.
class Tick : public Action {
public:
    Tick(Log* log, int id) : log_(log), id_(id) {}
    Action* clone() const override { return new Tick(log_, id_); }
    bool isDone() const override { return false; }
    void step(float) override {
        log_->steps.push_back(id_);
        if (onStep) onStep();
    }
    std::function<void()> onStep;

private:
    Log* log_;
    int id_;
};

class Busy : public Node {
public:
    Busy(Log* log, int id) : log_(log), id_(id) {}
    ~Busy() override { ++log_->destroyed; }
    void update(float) override {
        log_->updates.push_back(id_);
        if (onUpdate) onUpdate();
    }
    int id() const { return id_; }
    std::function<void()> onUpdate;

private:
    Log* log_;
    int id_;
};

class TeardownTest : public CoreTest {
protected:
    static constexpr int kCount = 300;
    static int priorityOf(int id) { return id % 3 - 1; }

    // kCount nodes, each with an update (priorities -1, 0, 1 in turn) and a
    // never-ending action; the actions start in id order.
    void build() {
        scene = runScene();
        for (int id = 0; id < kCount; ++id) {
            auto* n = createAutoreleased<Busy>(&log, id);
            scene->addChild(n);
            n->scheduleUpdateWithPriority(priorityOf(id));
            auto* t = new Tick(&log, id);
            t->autorelease();
            n->runAction(t);
            nodes.push_back(n);
            ticks.push_back(t);
        }
        step();  // the scene enters; the nodes start running
        log.updates.clear();
        log.steps.clear();
    }
    // Ids in the order their updates run: by priority, then by id.
    static std::vector<int> updateOrder(const std::vector<int>& ids) {
        std::vector<int> sorted = ids;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](int a, int b) { return priorityOf(a) < priorityOf(b); });
        return sorted;
    }
    void removeEvery(int stride, int except) {
        for (int id = 0; id < kCount; id += stride)
            if (id != except && nodes[size_t(id)]) {
                nodes[size_t(id)]->removeFromParent();
                nodes[size_t(id)] = nullptr;
            }
    }
    std::vector<int> survivors() const {
        std::vector<int> ids;
        for (int id = 0; id < kCount; ++id)
            if (nodes[size_t(id)]) ids.push_back(id);
        return ids;
    }

    Log log;
    Scene* scene = nullptr;
    std::vector<Busy*> nodes;
    std::vector<Tick*> ticks;
};

TEST_F(TeardownTest, RemovingManyNodesFromAnUpdateIsSafeAndKeepsOrder) {
    build();
    // Node 150 (priority -1) removes every other node, itself excluded, in
    // the middle of the update pass; half of the removed ones would still run
    // later in the same pass.
    const int killer = 150;
    ASSERT_EQ(priorityOf(killer), -1);
    nodes[killer]->onUpdate = [this] { removeEvery(2, killer); };
    std::vector<int> all(kCount);
    for (int id = 0; id < kCount; ++id) all[size_t(id)] = id;
    std::vector<int> before = updateOrder(all);
    step();

    // This frame: everything up to the killer ran, then only survivors.
    auto at = std::find(before.begin(), before.end(), killer);
    std::vector<int> expected(before.begin(), at + 1);
    for (auto it = at + 1; it != before.end(); ++it)
        if (*it % 2 == 1 || *it == killer) expected.push_back(*it);
    EXPECT_EQ(log.updates, expected);
    EXPECT_EQ(log.destroyed, kCount / 2 - 1);
    // Actions run after the updates: only the survivors', in start order.
    EXPECT_EQ(log.steps, survivors());

    nodes[killer]->onUpdate = nullptr;
    log.updates.clear();
    log.steps.clear();
    step();
    EXPECT_EQ(log.updates, updateOrder(survivors()));
    EXPECT_EQ(log.steps, survivors());
    EXPECT_EQ(director().getScheduler().getUpdateCount(), survivors().size());
    EXPECT_EQ(director().getActionManager().getNumberOfTargets(), survivors().size());
}

TEST_F(TeardownTest, RemovingManyNodesFromAnActionStepIsSafeAndKeepsOrder) {
    build();
    // The action of node 99 removes every third node, its own included,
    // while the action manager is stepping; the killer's action is on the
    // stack when its node goes.
    const int killer = 99;
    ticks[killer]->onStep = [this] { removeEvery(3, -1); };
    step();
    std::vector<int> expected;
    for (int id = 0; id < kCount; ++id)
        if (id <= killer || id % 3 != 0) expected.push_back(id);
    EXPECT_EQ(log.steps, expected);
    EXPECT_EQ(log.destroyed, kCount / 3);

    log.updates.clear();
    log.steps.clear();
    step();
    EXPECT_EQ(log.updates, updateOrder(survivors()));
    EXPECT_EQ(log.steps, survivors());
}

TEST_F(TeardownTest, ChurnBetweenFramesKeepsOrderAndPausedState) {
    // Many targets come and go without a tick in between, enough to compact
    // the lists early; the kept ones still run in order, paused ones stay
    // paused until resumed.
    Scheduler& s = director().getScheduler();
    constexpr int kTargets = 2000;
    std::vector<char> targets(kTargets);
    std::vector<int> ran;
    std::vector<int> kept;
    for (int i = 0; i < kTargets; ++i) {
        s.scheduleUpdate(&targets[size_t(i)], i % 2, false, [&ran, i](float) { ran.push_back(i); });
        s.schedule([](float) {}, &targets[size_t(i)], 0.f, false, "t");
    }
    for (int i = 0; i < kTargets; ++i) {
        if (i % 10 == 0) {
            kept.push_back(i);
            if (i % 20 == 0) s.pauseTarget(&targets[size_t(i)]);
        } else {
            s.unscheduleAllForTarget(&targets[size_t(i)]);
        }
    }
    EXPECT_EQ(s.getUpdateCount(), kept.size());
    EXPECT_EQ(s.getTimerCount(), kept.size());
    // A removed target can be scheduled again; it goes after the kept ones
    // of its priority.
    s.scheduleUpdate(&targets[1], 0, false, [&ran](float) { ran.push_back(1); });

    std::vector<int> running;
    for (int i : kept)
        if (i % 20 != 0) running.push_back(i);
    running.push_back(1);
    s.update(0.02f);
    EXPECT_EQ(ran, running);  // all kept ids are even, so priority 0

    for (int i : kept) s.resumeTarget(&targets[size_t(i)]);
    ran.clear();
    s.update(0.02f);
    std::vector<int> all = kept;
    all.push_back(1);
    EXPECT_EQ(ran, all);
    for (int i : kept) EXPECT_TRUE(s.isScheduled("t", &targets[size_t(i)])) << i;
    EXPECT_FALSE(s.isScheduled("t", &targets[3]));
}

TEST_F(TeardownTest, CaptureDestroyedOnUnscheduleMayUnscheduleOthers) {
    // A callback's capture whose destructor unschedules another target (as a
    // node held by a callback would) must not disturb the list being changed
    // around it: the first half form a ring that drops itself one by one,
    // the second half must all still run.
    Scheduler& s = director().getScheduler();
    constexpr int kRing = 100;
    constexpr int kTargets = 2 * kRing;
    std::vector<char> targets(kTargets);
    int runs = 0;
    for (int i = 0; i < kTargets; ++i) {
        void* next = i < kRing ? &targets[size_t((i + 1) % kRing)] : nullptr;
        std::shared_ptr<void> onDrop(nullptr, [&s, next](void*) {
            if (next) s.unscheduleAllForTarget(next);
        });
        s.scheduleUpdate(&targets[size_t(i)], 0, false, [&runs, onDrop](float) { ++runs; });
    }
    s.unscheduleAllForTarget(&targets[0]);
    EXPECT_EQ(s.getUpdateCount(), size_t(kRing));
    s.update(0.02f);
    EXPECT_EQ(runs, kRing);
    for (int i = 0; i < kTargets; ++i) EXPECT_EQ(s.isUpdateScheduled(&targets[size_t(i)]), i >= kRing) << i;
}

}  // namespace
