/*
 * Sets up the engine for a host program and can play a whole run without a window. runHeadless
 * merges the options with a replay, prepares engine, bot, recorder and renderer, then steps the
 * director frame by frame: script, replay and bot input all become InputEvents, go through
 * postEvent and are recorded. State hashes taken along the way let a replay be compared with its
 * recording. The results collect in GameReport and leave as one summary line on stdout, while the
 * exit code tells success from failure.
 */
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
#include "app/AutoPlay.h"
#include "app/GameReport.h"
#include "app/LoadingScene.h"
#include "app/globals_data.h"
#include "battle_ui/BattleSummary.h"
#include "data/GameData.h"
#include "engine/armature/armature_library.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture.h"
#include "hosts/common/ControlMapping.h"
#include "hosts/common/input_script.h"
#include "hosts/common/replay.h"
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

// An override is taken as given, without looking for "res". Otherwise the program's folder and
// then the working directory are searched, each upwards through its parents: from /a/b/bin the
// order is /a/b/bin, /a/b, /a, /. If none holds "res", the working directory is the answer.
std::string findResourceRoot(const std::string& override) {
    if (!override.empty()) return withSlash(override);
    std::vector<fs::path> starts;
    // SDL may return null here; a returned string belongs to the caller and is released with
    // SDL_free once copied.
    if (char* base = SDL_GetBasePath()) {
        starts.emplace_back(base);
        SDL_free(base);
    }
    std::error_code ec;
    starts.push_back(fs::current_path(ec));
    for (const fs::path& start : starts) {
        for (fs::path p = start; !p.empty(); p = p.parent_path()) {
            if (hasResFolder(p)) return withSlash(p.string());
            // The file system root is its own parent, so the empty test alone would loop there
            // forever.
            if (p == p.parent_path()) break;
        }
    }
    return withSlash(fs::current_path(ec).string());
}

// The writable path has to be set before the key settings are loaded, since their file is looked
// up in it. With a seed, both random numbers and clock start from fixed values, so two runs can
// match.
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

// Has to be called while the director still has its scene and after the last GameReport entry,
// because it reads both at the moment of the call. Without a running scene the name is an empty
// string.
std::string summaryLine(long framesRun, bool ended) {
    auto* scene = engine::Director::instance().getRunningScene();
    std::string name = scene ? scene->getName() : "";
    return "SUMMARY {\"frames\":" + std::to_string(framesRun) + ",\"scene\":" + GameReport::quote(name) +
           ",\"ended\":" + (ended ? "true" : "false") + ",\"report\":" + GameReport::toJson() + "}";
}

// Does nothing and succeeds when no level was asked for. The choice travels through GlobalsData,
// so it is stored before the loading scene is created; a hero not given is stored as -1.
bool openRequestedLevel(const HostOptions& options) {
    if (!options.level) return true;
    GlobalsData::_curLevel = *options.level;
    GlobalsData::_curFightingType = options.difficulty;
    GlobalsData::_heroIDP01 = options.heroes.size() > 0 ? options.heroes[0] : -1;
    GlobalsData::_heroIDP02 = options.heroes.size() > 1 ? options.heroes[1] : -1;
    // A level opened directly is played as one after the prologue: while the
    // first-run prologue flag stands the heroes cannot die and every win is
    // graded and recorded as the prologue's (no level progress is saved).
    if (*options.level >= 0 && GameData::getInstance()->getIsShiWan())
        GameData::getInstance()->saveIsShiWan(false);
    LoadingScene* loading = LoadingScene::createScene(0);
    if (!loading) {
        engine::logError("--level %d: the level could not be opened", *options.level);
        // The half-built loading scene and map sit in the pool; the run ends here.
        engine::AutoreleasePool::instance().drain();
        return false;
    }
    engine::Director::instance().runWithScene(loading);
    return true;
}

namespace {

// Gives bot input the same form as scripted input, so both take one path through postEvent and, in
// a headless run, the recorder.
InputEvent fromBot(const BotInput& b, long frame) {
    InputEvent e;
    e.frame = frame;
    e.id = b.id;
    e.point = b.point;
    e.key = b.key;
    switch (b.kind) {
        case BotInput::Kind::TouchDown:
            e.kind = InputEvent::Kind::TouchDown;
            break;
        case BotInput::Kind::TouchMove:
            e.kind = InputEvent::Kind::TouchMove;
            break;
        case BotInput::Kind::TouchUp:
            e.kind = InputEvent::Kind::TouchUp;
            break;
        case BotInput::Kind::KeyDown:
            e.kind = InputEvent::Kind::KeyDown;
            break;
        case BotInput::Kind::KeyUp:
            e.kind = InputEvent::Kind::KeyUp;
            break;
    }
    return e;
}

void postEvent(const InputEvent& e, engine::EventDispatcher& d) {
    switch (e.kind) {
        case InputEvent::Kind::TouchDown:
            d.postTouchBegan(e.id, e.point);
            break;
        case InputEvent::Kind::TouchMove:
            d.postTouchMoved(e.id, e.point);
            break;
        case InputEvent::Kind::TouchUp:
            d.postTouchEnded(e.id, e.point);
            break;
        case InputEvent::Kind::TouchCancel:
            d.postTouchCancelled(e.id, e.point);
            break;
        case InputEvent::Kind::KeyDown:
            // Only keys the battle controls don't claim reach the scenes. The release below takes
            // the same route as the press.
            if (!routeControlKey(e.key, true)) d.postKeyPressed(e.key);
            break;
        case InputEvent::Kind::KeyUp:
            if (!routeControlKey(e.key, false)) d.postKeyReleased(e.key);
            break;
    }
}

std::string hex64(uint64_t v) {
    // Sixteen digits and the terminator fit in 24 bytes. Leading zeros are kept, so 255 becomes
    // 00000000000000ff.
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

void configureAutoPlay(const HostOptions& options, bool flow) {
    AutoPlay& bot = AutoPlay::instance();
    // Reset comes first so that it can't undo the settings that follow.
    bot.reset();
    bot.setEnabled(options.autoplay);
    if (options.level)
        bot.setLevelFlow(flow, 0, -1, options.heroes.empty() ? 0 : options.heroes[0]);
    else
        bot.setLevelFlow(flow, 0, options.autoplayLast, 0);
}

void postAutoPlayFrame(long frame) {
    AutoPlay& bot = AutoPlay::instance();
    // Level flow alone is enough to keep the bot thinking, even when autoplay is off.
    if (!bot.isEnabled() && !bot.isLevelFlow()) return;
    std::vector<BotInput> inputs;
    bot.think(frame, inputs);
    for (const BotInput& b : inputs)
        postEvent(fromBot(b, frame), engine::Director::instance().getEventDispatcher());
}

// Returns 2 when a replay, input script or recording file can't be used, 1 when the game can't
// start, a screenshot is missing or a replay doesn't match, and 0 otherwise.
int runHeadless(const HostOptions& given) {
    HostOptions options = given;
    // A replay brings its own seed, options and input.
    std::optional<ReplayData> replay;
    if (!options.replayFile.empty()) {
        std::string text, error;
        if (!readWholeFile(options.replayFile, text)) {
            engine::logError("cannot read the replay %s", options.replayFile.c_str());
            return 2;
        }
        replay = parseReplay(text, error);
        if (!replay) {
            engine::logError("%s: %s", options.replayFile.c_str(), error.c_str());
            return 2;
        }
        // These replace whatever the caller gave, and the recording's end frame becomes the frame
        // limit.
        options.seed = replay->seed;
        options.level = replay->level;
        options.difficulty = replay->difficulty;
        options.heroes = replay->heroes;
        options.frames = replay->endFrame;
        options.autoplayLast = replay->flowLast;
    }
    // A recording needs a seed (which also fixes the clock).
    if (!options.recordFile.empty() && !options.seed) options.seed = static_cast<long>(std::time(nullptr));

    // No audio device: the silent back end records instead of playing.
    setenv("JW_SILENT_AUDIO", "1", 1);
    engine::AudioEngine::instance().useSilentBackend();
    setupEngine(options);
    // Only screenshot frames draw: pictures decode when one first shows them
    // (exactly as they would have looked), the rest are only measured;
    // --decode-all decodes them at load as the desktop does. The cache
    // outlives the run (tests run several in one process): the setting it had
    // comes back at the end.
    struct DecodeOnDemand {
        // Read by the member initializer, which runs before the constructor body changes the
        // setting. The destructor also covers the early returns below.
        bool previous = engine::TextureCache::instance().isDecodeOnDemand();
        explicit DecodeOnDemand(bool on) { engine::TextureCache::instance().setDecodeOnDemand(on); }
        ~DecodeOnDemand() { engine::TextureCache::instance().setDecodeOnDemand(previous); }
    } decodeOnDemand(!options.decodeAll);

    const bool flow = replay ? replay->flow : options.autoplay;
    configureAutoPlay(options, flow);
    AutoPlay& bot = AutoPlay::instance();
    BattleSummary::clear();

    ReplayRecorder recorder;
    if (!options.recordFile.empty() && !recorder.open(options.recordFile, options, flow)) return 2;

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
    // Also set by a failed replay check; it decides the exit code at the end.
    bool screenshotFailed = false;
    long frame = 0;
    long replayChecked = 0;
    // With a replay, its own events are played and those of an input script are not.
    const std::vector<InputEvent>& sourceEvents = replay ? replay->input.events() : script.events();
    size_t nextEvent = 0;
    long replayMismatch = -1;
    while (frame < options.frames && !director.isEnded()) {
        // Frames count from 1: with a limit of 3 the body runs for frames 1, 2 and 3.
        ++frame;
        std::vector<InputEvent> events;
        // The events are sorted by frame: walk them once over the run.
        while (nextEvent < sourceEvents.size() && sourceEvents[nextEvent].frame < frame) ++nextEvent;
        for (; nextEvent < sourceEvents.size() && sourceEvents[nextEvent].frame == frame; ++nextEvent)
            events.push_back(sourceEvents[nextEvent]);
        // Bot input is added after the scripted events of the same frame, and is posted and
        // recorded in that order.
        if (bot.isEnabled() || bot.isLevelFlow()) {
            std::vector<BotInput> botInputs;
            bot.think(frame, botInputs);
            for (const BotInput& b : botInputs) events.push_back(fromBot(b, frame));
        }
        for (const InputEvent& e : events) {
            postEvent(e, director.getEventDispatcher());
            recorder.event(e);
        }
        bool shoot = false;
        for (const auto& s : options.screenshots) shoot |= s.frame == frame;
        // Frames without a screenshot skip drawing: the logic is the same.
        director.setRenderer(shoot ? renderer.get() : nullptr);
        director.mainLoopStep(dt);
        // Pictures and armatures asked for in this frame arrive before the
        // next one, however fast the frames run, so a run repeats frame for
        // frame (a loading screen takes the same frames every time).
        engine::ArmatureLibrary::instance().waitForAsync(10.0);
        // A fixed clock moves by the same step as the game, not by real time, so the speed of the
        // machine doesn't show in it.
        if (engine::Clock::isFixed()) engine::Clock::advanceFixed(dt);
        if (frame % kReplayHashInterval == 0) {
            const uint64_t h = gameStateHash();
            recorder.hash(frame, h);
            if (replay) {
                auto it = replay->hashes.find(frame);
                if (it != replay->hashes.end()) {
                    ++replayChecked;
                    // Keeps the first differing frame only; the run goes on and later hashes are
                    // still counted as checked.
                    if (it->second != h && replayMismatch < 0) {
                        replayMismatch = frame;
                        engine::logError("replay: the state differs from the recording at frame %ld", frame);
                    }
                }
            }
        }
        for (const auto& s : options.screenshots) {
            if (s.frame != frame) continue;
            std::error_code ec;
            fs::path parent = fs::path(s.path).parent_path();
            // A bare file name has no parent folder to create.
            if (!parent.empty()) fs::create_directories(parent, ec);
            if (!renderer->saveScreenshot(s.path.c_str())) {
                engine::logError("headless: cannot write screenshot %s", s.path.c_str());
                screenshotFailed = true;
            }
        }
    }
    // Catches pictures the run never reached: ending at frame 120 with one asked for at 200 is a
    // failure.
    for (const auto& s : options.screenshots) {
        if (s.frame > frame) {
            engine::logError("headless: run ended at frame %ld before screenshot frame %ld", frame, s.frame);
            screenshotFailed = true;
        }
    }
    recorder.close(frame);
    BattleSummary::publish();
    GameReport::setString("stateHash", hex64(gameStateHash()));
    if (replay) {
        // Agreement so far isn't enough. If 10 hashes were recorded and the run ends after 7 equal
        // ones, mismatchFrame stays -1 but matched is false.
        const bool complete = replayChecked == long(replay->hashes.size());
        GameReport::setJson("replay", "{\"checked\":" + std::to_string(replayChecked) + ",\"matched\":" +
                                          (replayMismatch < 0 && complete ? "true" : "false") +
                                          ",\"mismatchFrame\":" + std::to_string(replayMismatch) + "}");
        if (replayMismatch >= 0 || !complete) screenshotFailed = true;
    }
    std::printf("%s\n", summaryLine(frame, director.isEnded()).c_str());
    std::fflush(stdout);

    // The director was given a plain pointer to the local renderer, so it has to let go before the
    // function returns and the renderer is destroyed.
    director.setRenderer(nullptr);
    director.reset();
    HostBridge::install(nullptr);
    return screenshotFailed ? 1 : 0;
}

}  // namespace hosts
