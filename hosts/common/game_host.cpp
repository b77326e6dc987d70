#include "hosts/common/game_host.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/AppDelegate.h"
#include "app/GameReport.h"
#include "app/LoadingScene.h"
#include "app/globals_data.h"
#include "engine/armature/armature_library.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render/sdl_renderer.h"
#include "hosts/common/ControlMapping.h"
#include "hosts/common/input_script.h"
#include "platform/HostBridge.h"

namespace fs = std::filesystem;

namespace hosts {

namespace {

// 2026-01-01 00:00:00 UTC: the clock of a seeded run starts here.
constexpr int64_t kFixedClockStart = 1767225600;

bool hasResFolder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "res", ec);
}

std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

}  // namespace

std::string findResourceRoot(const std::string& override) {
    if (!override.empty()) return withSlash(override);
    std::vector<fs::path> starts;
    if (char* base = SDL_GetBasePath()) {
        starts.emplace_back(base);
        SDL_free(base);
    }
    std::error_code ec;
    starts.push_back(fs::current_path(ec));
    for (const fs::path& start : starts) {
        for (fs::path p = start; !p.empty(); p = p.parent_path()) {
            if (hasResFolder(p)) return withSlash(p.string());
            if (p == p.parent_path()) break;
        }
    }
    return withSlash(fs::current_path(ec).string());
}

void setupEngine(const HostOptions& options) {
    auto& files = engine::FileSystem::instance();
    files.setDefaultPath(findResourceRoot(options.resourceRoot));
    if (!options.dataDir.empty()) {
        std::error_code ec;
        fs::create_directories(options.dataDir, ec);
        files.setWritablePath(options.dataDir);
    }
    if (options.seed) {
        engine::Random::seed(*options.seed);
        engine::Clock::setFixed(kFixedClockStart);
    } else {
        engine::Random::seed(static_cast<long>(std::time(nullptr)));
    }
    // Keys of the battle controls: defaults, or the player's own settings.
    loadControlMapping(files.getWritablePath() + kControlsFile);
}

std::string summaryLine(long framesRun, bool ended) {
    auto* scene = engine::Director::instance().getRunningScene();
    std::string name = scene ? scene->getName() : "";
    return "SUMMARY {\"frames\":" + std::to_string(framesRun) + ",\"scene\":" + GameReport::quote(name) +
           ",\"ended\":" + (ended ? "true" : "false") + ",\"report\":" + GameReport::toJson() + "}";
}

bool openRequestedLevel(const HostOptions& options) {
    if (!options.level) return true;
    GlobalsData::_curLevel = *options.level;
    GlobalsData::_curFightingType = options.difficulty;
    GlobalsData::_heroIDP01 = options.heroes.size() > 0 ? options.heroes[0] : -1;
    GlobalsData::_heroIDP02 = options.heroes.size() > 1 ? options.heroes[1] : -1;
    LoadingScene* loading = LoadingScene::createScene(0);
    if (!loading) {
        engine::logError("--level %d: the level could not be opened", *options.level);
        return false;
    }
    engine::Director::instance().runWithScene(loading);
    return true;
}

int runHeadless(const HostOptions& options) {
    // No audio device: the silent back end records instead of playing.
    setenv("JW_SILENT_AUDIO", "1", 1);
    engine::AudioEngine::instance().useSilentBackend();
    setupEngine(options);

    InputScript script;
    if (!options.inputFile.empty()) {
        std::ifstream in(options.inputFile, std::ios::binary);
        if (!in) {
            engine::logError("cannot read the input script %s", options.inputFile.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto parsed = InputScript::parse(text.str(), error);
        if (!parsed) {
            engine::logError("%s: %s", options.inputFile.c_str(), error.c_str());
            return 2;
        }
        script = std::move(*parsed);
    }

    auto& director = engine::Director::instance();
    std::unique_ptr<engine::SdlRenderer> renderer(engine::SdlRenderer::createOffscreen(1280, 720));
    if (!renderer) {
        engine::logError("headless: cannot create the offscreen renderer");
        return 1;
    }
    renderer->setDesignSize({1280, 720});
    director.setFrameSize(1280, 720);

    // Nobody is there to answer the exit dialog: the run takes the request
    // as confirmed and ends, and says so in the summary.
    HostBridge::install(std::make_unique<DesktopHostBridge>([] { return true; },
                                                            [] {
                                                                GameReport::setBool("exitRequested", true);
                                                                engine::Director::instance().end();
                                                            }));

    AppDelegate::initGLContextAttrs();
    AppDelegate app;
    if (!app.applicationDidFinishLaunching()) {
        engine::logError("headless: the game did not start");
        return 1;
    }
    if (!openRequestedLevel(options)) return 1;

    const float dt = director.getAnimationInterval();
    bool screenshotFailed = false;
    long frame = 0;
    while (frame < options.frames && !director.isEnded()) {
        ++frame;
        script.post(frame, director.getEventDispatcher());
        bool shoot = false;
        for (const auto& s : options.screenshots) shoot |= s.frame == frame;
        // Frames without a screenshot skip drawing: the logic is the same.
        director.setRenderer(shoot ? renderer.get() : nullptr);
        director.mainLoopStep(dt);
        // Pictures and armatures asked for in this frame arrive before the
        // next one, however fast the frames run, so a run repeats frame for
        // frame (a loading screen takes the same frames every time).
        engine::ArmatureLibrary::instance().waitForAsync(10.0);
        if (engine::Clock::isFixed()) engine::Clock::advanceFixed(dt);
        for (const auto& s : options.screenshots) {
            if (s.frame != frame) continue;
            std::error_code ec;
            fs::path parent = fs::path(s.path).parent_path();
            if (!parent.empty()) fs::create_directories(parent, ec);
            if (!renderer->saveScreenshot(s.path.c_str())) {
                engine::logError("headless: cannot write screenshot %s", s.path.c_str());
                screenshotFailed = true;
            }
        }
    }
    for (const auto& s : options.screenshots) {
        if (s.frame > frame) {
            engine::logError("headless: run ended at frame %ld before screenshot frame %ld", frame, s.frame);
            screenshotFailed = true;
        }
    }
    std::printf("%s\n", summaryLine(frame, director.isEnded()).c_str());
    std::fflush(stdout);

    director.setRenderer(nullptr);
    director.reset();
    HostBridge::install(nullptr);
    return screenshotFailed ? 1 : 0;
}

}  // namespace hosts
