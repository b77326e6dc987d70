// A headless level run: level 0 with two heroes, the real map, fields, waves,
// enemies, drops and HUD, driven by a scripted player (walk right, tap
// attack, fire each skill as soon as it has cooled down, jump now and then)
// through the same control logic the HUD buttons use. Nothing is drawn.
// Reports simulated frames per second and microseconds per frame, and how far
// the run got (enemies beaten, waves released, pick-ups, hero level).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameScene.h"
#include "app/LoadingScene.h"
#include "app/globals_data.h"
#include "battle/GameEpheData.h"
#include "battle/GameRun.h"
#include "battle/Joystick.h"
#include "battle/SpriteHero.h"
#include "data/GameData.h"
#include "data/GameRandom.h"
#include "engine/armature/armature_library.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/kv_store.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "map/LayerMap.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kFrames = 1500;  // 30 s of play

// The scripted player for frame `f`.
void playerInput(int f, GameRun* run) {
    using T = engine::ui::TouchEventType;
    SpriteHero* hero = run ? run->getCurHero() : nullptr;
    if (f % 200 == 150) {
        HeroControls::buttonEvent(HeroControls::kTagJump, T::Began, hero);
        return;
    }
    if (f % 200 == 152) HeroControls::buttonEvent(HeroControls::kTagJump, T::Ended, hero);
    // Walk right most of the time, stop to fight every other second.
    HeroControls::joystickMove((f / 50) % 2 == 0 ? D_RIGHT : DEFAULT, hero);
    if (f % 6 == 0) HeroControls::buttonEvent(HeroControls::kTagAttack, T::Began, hero);
    for (int i = 0; i < 4; ++i)
        if (f % 25 == 5 * i + 1) HeroControls::buttonEvent(HeroControls::kTagSkill0 + i, T::Began, hero);
}

void BM_HeroLevelRun(benchmark::State& state) {
    setenv("JW_SILENT_AUDIO", "1", 1);
    const std::string src = std::string(JW_SOURCE_DIR) + "/";
    if (!std::filesystem::exists(src + "res/tg1")) {
        state.SkipWithError("no generated content in res/");
        return;
    }
    const std::string dir = std::filesystem::temp_directory_path() / "jw_bench_hero_level_run/";
    std::filesystem::create_directories(dir);
    auto& fs = engine::FileSystem::instance();
    fs.setDefaultPath(src);
    fs.setSearchPaths({});
    fs.addSearchPath("res");
    fs.addSearchPath("resui");
    fs.setWritablePath(dir);
    engine::KeyValueStore::instance().load(dir + "settings.json");
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    auto& director = engine::Director::instance();
    director.setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::ShowAll);
    // What the loading scene loads for the level, at once (the list is read
    // from the level's map).
    GlobalsData::_curLevel = 0;
    GlobalsData::_heroIDP01 = 0;
    GlobalsData::_heroIDP02 = 1;
    GameScene::_maplayer = LayerMap::create(0, 0);
    if (!GameScene::_maplayer) {
        state.SkipWithError("level 0 map did not load");
        return;
    }
    GameScene::_maplayer->retain();
    for (const pathType& e : LoadingScene::buildLoadList(0))
        if (e.type == pathType::kArmature) engine::ArmatureLibrary::instance().loadResources(e.path, 4);
    GameScene::_maplayer->release();
    GameScene::_maplayer = nullptr;

    long frames = 0, kills = 0, waves = 0, money = 0, level = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        gamerandom::seed(12345);
        GlobalsData::resetToDefaults();
        GlobalsData::_curLevel = 0;
        GlobalsData::_heroIDP01 = 0;
        GlobalsData::_heroIDP02 = 1;
        GameData::getInstance()->saveIsShiWan(false);
        GameScene::_maplayer = LayerMap::create(0, 0);
        GameScene::_maplayer->retain();
        GameScene* scene = GameScene::createScene();
        director.runWithScene(scene);
        director.mainLoopStep(0.f);
        GameRun* run = scene ? scene->getGameRun() : nullptr;
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames && run; ++f) {
            playerInput(f, run);
            director.mainLoopStep(kDt);
            ++frames;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        waves += GameScene::_activateWaveCount;
        if (GameEpheData::hasInstance()) {
            // Every enemy or boss beaten counts towards task 5.
            const auto& tasks = GameEpheData::getInstance()->getEqheTasks();
            if (auto it = tasks.find(5); it != tasks.end()) kills += it->second.amount;
            money += GameEpheData::getInstance()->getEpheMoney();
        }
        if (run && run->getCurHero()) level += long(run->getCurHero()->getPro()[SpriteBase::kProLevel]);
        director.reset();
        engine::AutoreleasePool::instance().drain();
        GameEpheData::endInstance();
        GameScene::_maplayer->release();
        GameScene::_maplayer = nullptr;
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    if (frames > 0 && seconds > 0.0) {
        state.counters["sim_fps"] = double(frames) / seconds;
        state.counters["us_per_frame"] = seconds * 1e6 / double(frames);
    }
    state.counters["kills_per_run"] = double(kills) / n;
    state.counters["waves_per_run"] = double(waves) / n;
    state.counters["money_per_run"] = double(money) / n;
    state.counters["leader_level"] = double(level) / n;
    GameData::destroyInstance();
    engine::setLogSink(nullptr);
    fs.setWritablePath("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(BM_HeroLevelRun)->Unit(benchmark::kMillisecond)->Iterations(3);
