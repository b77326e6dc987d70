// The attack test over a group: one attacker with four attack contours
// against 20 candidates with four body contours each, posed by their
// armatures. Half the candidates stand in reach, so the test both finds
// victims early and runs every rectangle against the ones it misses.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/globals_data.h"
#include "battle/SpriteBase.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_library.h"
#include "engine/core/file_system.h"
#include "engine/core/ref.h"

namespace {

class Actor : public SpriteBase {
public:
    static Actor* make() {
        auto* a = new Actor();
        a->init();
        a->autorelease();
        a->setIsActivate(true);
        a->addArmature("fx_four");
        a->getArmature()->play(0);
        return a;
    }
};

void setUpContent() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::FileSystem::instance().setDefaultPath(std::string(JW_SOURCE_DIR) + "/");
    engine::FileSystem::instance().setSearchPaths({"tests/actors_base/fixtures"});
    engine::ArmatureLibrary::instance().loadResources("four/four");
}

void BM_ContactForGroupDet(benchmark::State& state) {
    setUpContent();
    const bool refresh = state.range(0) != 0;
    GlobalsData::_isUpdateBone = refresh;
    engine::RefPtr<Actor> attacker(Actor::make());
    attacker->setPosition(400.f, 160.f);
    std::vector<engine::RefPtr<Actor>> keep;
    std::vector<SpriteBase*> all;
    for (int i = 0; i < 20; ++i) {
        keep.emplace_back(Actor::make());
        // Every other candidate within the attack boxes (430..590).
        keep.back()->setPosition(i % 2 == 0 ? 440.f + float(i) * 7.f : 800.f + float(i) * 40.f, 160.f);
        all.push_back(keep.back().get());
    }
    size_t hits = 0;
    for (auto _ : state) {
        std::vector<SpriteBase*> candidates = all;
        std::vector<SpriteBase*> hit = attacker->contactForGroupDet(candidates);
        hits = hit.size();
        benchmark::DoNotOptimize(hit.data());
    }
    GlobalsData::_isUpdateBone = true;
    state.counters["victims"] = double(hits);
    if (hits != 10) state.SkipWithError("expected 10 victims");
}
BENCHMARK(BM_ContactForGroupDet)->Arg(1)->Arg(0)->ArgName("refreshPose");

}  // namespace
