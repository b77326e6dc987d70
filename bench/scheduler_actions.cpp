// One frame of logic over a big tree: 5,000 nodes, each with a running
// move+rotate action and a scheduled update, stepped by the director with no
// renderer (input, scheduler, actions, hooks, pool drain).

#include <benchmark/benchmark.h>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace {

class Mover : public engine::Node {
public:
    void update(float dt) override { travelled_ += dt; }
    float travelled_ = 0.f;
};

void BM_SchedulerActionsStep(benchmark::State& state) {
    using namespace engine;
    Director& d = Director::instance();
    d.reset();
    Scene* scene = Scene::create();
    d.runWithScene(scene);
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* n = createAutoreleased<Mover>();
        n->setPosition(float(i % 1280), float(i % 720));
        scene->addChild(n);
        n->scheduleUpdate();
        auto* move = MoveBy::create(1.f, {10.f, 5.f});
        auto* turn = RotateBy::create(1.f, 90.f);
        n->runAction(RepeatForever::create(Spawn::create(Sequence::create(move, move->reverse()), turn)));
    }
    d.mainLoopStep(0.02f);
    for (auto _ : state) {
        d.mainLoopStep(0.02f);
    }
    state.counters["nodes"] = double(count);
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    d.reset();
}
BENCHMARK(BM_SchedulerActionsStep)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Tearing the same tree down: removing its holder stops 5,000 nodes' actions
// and schedules and frees them (a scene change does this).
void BM_RemoveBusySubtree(benchmark::State& state) {
    using namespace engine;
    Director& d = Director::instance();
    d.reset();
    Scene* scene = Scene::create();
    d.runWithScene(scene);
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Node* holder = Node::create();
        scene->addChild(holder);
        for (int i = 0; i < count; ++i) {
            auto* n = createAutoreleased<Mover>();
            holder->addChild(n);
            n->scheduleUpdate();
            n->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
        }
        d.mainLoopStep(0.02f);
        state.ResumeTiming();
        holder->removeFromParent();
    }
    d.reset();
}
BENCHMARK(BM_RemoveBusySubtree)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
