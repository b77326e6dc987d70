// Headless autoplay of level 0 from a fresh save, logic only (no drawing, as
// the headless runner steps frames without a screenshot, and like it with
// pictures decoded on demand, so only measured): each iteration opens
// the level through the loading scene and lets the bot play it to its result.
// BM_AutoplayLevel0Decoded plays the same with every picture decoded when
// loaded, as a host that draws does.
// Counters: sim_per_wall, seconds of game time simulated per wall-clock second
// over the whole run, loading included (goal: 300 or more);
// battle_sim_per_wall, the same over the battle scene's frames alone; frames
// per run and whether the bot won.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AutoPlay.h"
#include "app/GameScene.h"
#include "app/LoadingScene.h"
#include "app/globals_data.h"
#include "battle/GameRun.h"
#include "battle_ui/LayerSucceed.h"
#include "data/GameData.h"
#include "data/ReadData.h"
#include "engine/armature/armature_library.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/kv_store.h"
#include "engine/core/random.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

void postBot(long frame) {
    std::vector<BotInput> inputs;
    AutoPlay::instance().think(frame, inputs);
    auto& d = Director::instance().getEventDispatcher();
    for (const BotInput& b : inputs) postBotInput(b, d);
}

// Wall seconds and frames spent in the battle scene itself (the loading
// scene before it waits for the picture decoder).
double g_battleWall = 0;
long g_battleFrames = 0;

// One run of level 0; returns the frames it took to the result (0 when none).
long playLevel0(const std::string& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    GameData::destroyInstance();
    auto& fs = FileSystem::instance();
    fs.setWritablePath(dir);
    KeyValueStore::instance().load(dir + "settings.json");
    Random::seed(1);
    GlobalsData::resetToDefaults();
    GlobalsData::_curLevel = 0;
    GlobalsData::_heroIDP01 = 0;
    auto& director = Director::instance();
    director.setRenderer(nullptr);
    director.runWithScene(LoadingScene::createScene(0));
    AutoPlay& bot = AutoPlay::instance();
    bot.reset();
    bot.setEnabled(true);
    for (long frame = 1; frame < 20000; ++frame) {
        const bool inBattle = dynamic_cast<GameScene*>(director.getRunningScene()) != nullptr;
        const auto t0 = std::chrono::steady_clock::now();
        postBot(frame);
        director.mainLoopStep(0.02f);
        ArmatureLibrary::instance().waitForAsync(10.0);
        if (inBattle) {
            g_battleWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            ++g_battleFrames;
        }
        auto* battle = dynamic_cast<GameScene*>(director.getRunningScene());
        if (battle && battle->getLayerSucceed() && battle->getLayerSucceed()->isVisible()) return frame;
    }
    return 0;
}

void runAutoplay(benchmark::State& state, bool decodeOnDemand) {
    setenv("JW_SILENT_AUDIO", "1", 1);
    g_battleWall = 0;
    g_battleFrames = 0;
    char tmpl[] = "/tmp/jw_bench_autoplay_XXXXXX";
    const std::string dir = std::string(mkdtemp(tmpl)) + "/";
    auto& fs = FileSystem::instance();
    fs.setDefaultPath(std::string(JW_SOURCE_DIR) + "/");
    fs.setSearchPaths({});
    fs.addSearchPath("res");
    fs.addSearchPath("resui");
    Director::instance().setDesignResolutionSize(1280, 720, ResolutionPolicy::ShowAll);
    // Every run starts from an empty picture cache.
    SpriteFrameCache::instance().removeAllSpriteFrames();
    TextureCache::instance().removeAllTextures();
    TextureCache::instance().setDecodeOnDemand(decodeOnDemand);
    using Clock = std::chrono::steady_clock;
    double wall = 0, simulated = 0, battleTime = 0;
    long frames = 0;
    bool won = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const long f = playLevel0(dir);
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        won &= f > 0;
        frames = f;
        simulated += double(f) * 0.02;
        battleTime += GameScene::gameTime;
    }
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
    state.counters["frames"] = double(frames);
    state.counters["battle_sim_per_wall"] =
        g_battleWall > 0 ? double(g_battleFrames) * 0.02 / g_battleWall : 0;
    state.counters["battle_s"] = battleTime / double(state.iterations());
    state.counters["won"] = won ? 1 : 0;
    Director::instance().reset();
    TextureCache::instance().setDecodeOnDemand(false);
    std::filesystem::remove_all(dir);
}

// Nothing is drawn, as in the headless runner: pictures are only measured.
void BM_AutoplayLevel0(benchmark::State& state) { runAutoplay(state, true); }
BENCHMARK(BM_AutoplayLevel0)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every picture decoded when it is loaded, as on the desktop host (the
// first iteration decodes all of them; later ones keep what the next load
// list needs again).
void BM_AutoplayLevel0Decoded(benchmark::State& state) { runAutoplay(state, false); }
BENCHMARK(BM_AutoplayLevel0Decoded)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
