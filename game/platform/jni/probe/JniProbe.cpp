// Test-only natives for the Java test host: run the game inside the JVM the
// way the phone's engine glue does, but headless (offscreen renderer, silent
// audio, resources from the source tree, like the headless runner), step its
// frames, post keys and touches through the engine's dispatch and read back
// the state the test checks. Every game symbol comes from libjourney_jni.so,
// so this library and the module share one copy of the game; the runner's
// set-up and level opening (hosts/common) are compiled in here.

#include <jni.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/AutoPlay.h"
#include "app/GameScene.h"
#include "app/SceneBase.h"
#include "app/globals_data.h"
#include "audio/Audio.h"
#include "battle/GameRun.h"
#include "battle/SpriteHero.h"
#include "battle_ui/LayerFail.h"
#include "battle_ui/LayerSucceed.h"
#include "data/SpriteEquip.h"  // the result layer's item list needs the whole type
#include "engine/armature/armature_library.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/widget.h"
#include "hosts/common/game_host.h"
#include "platform/HostBridge.h"
#include "platform/MessageAD.h"
#include "platform/TDSendData.h"
#include "platform/jni/JniHostBridge.h"

#ifndef JW_PROBE_PREFIX
#define JW_PROBE_PREFIX Java_org_journeywest_host_JniProbe_
#endif
#define JW_PROBE_CAT2(a, b) a##b
#define JW_PROBE_CAT(a, b) JW_PROBE_CAT2(a, b)
#define JW_PROBE(method) JW_PROBE_CAT(JW_PROBE_PREFIX, method)

namespace {

// Drawing every frame only costs time; one in this many is drawn so the
// renderer still runs inside the VM.
constexpr long kDrawEvery = 10;
constexpr int kTapId = 9;

// Log lines since the test last cleared them (a frame may log more than
// the line a check looks for).
constexpr size_t kLogKeep = 4096;
std::mutex g_logMutex;
std::vector<std::string> g_log;
// Freed by shutdown, never by a static destructor: the engine's own statics
// in the other library may be gone by then.
engine::SdlRenderer* g_renderer = nullptr;
long g_frame = 0;
engine::Vec2 g_tapPoint;

std::string toString(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(s, chars);
    return out;
}

JniHostBridge* jniBridge() { return dynamic_cast<JniHostBridge*>(&HostBridge::get()); }

GameScene* battle() { return dynamic_cast<GameScene*>(engine::Director::instance().getRunningScene()); }

// Hero 0 of the running battle (the one whose level-ups are reported).
SpriteHero* heroZero() {
    GameScene* scene = battle();
    if (!scene || !scene->getGameRun()) return nullptr;
    for (SpriteBase* hero : scene->getGameRun()->getHeroVector())
        if (hero && hero->getObjId() == 0 && hero->getPro()) return static_cast<SpriteHero*>(hero);
    return nullptr;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) {
    // Keep the last line for the test and still print everything.
    engine::setLogSink([](engine::LogLevel level, const std::string& text) {
        {
            std::lock_guard<std::mutex> lock(g_logMutex);
            if (g_log.size() >= kLogKeep) g_log.erase(g_log.begin(), g_log.begin() + kLogKeep / 2);
            g_log.push_back(text);
        }
        fprintf(stderr, "[%d] %s\n", static_cast<int>(level), text.c_str());
    });
    return JNI_VERSION_1_6;
}

// What the phone's engine glue does when the activity's surface is ready,
// headless: silent audio, an offscreen surface, resources from the source
// tree, the player's files in `dataDir`, a fixed seed and clock, then the
// game's own launch on this thread (which becomes the engine's main thread).
JNIEXPORT jboolean JNICALL JW_PROBE(launch)(JNIEnv* env, jclass, jstring dataDir, jlong seed) {
    setenv("JW_SILENT_AUDIO", "1", 1);
    engine::AudioEngine::instance().useSilentBackend();
    hosts::HostOptions options;
    options.headless = true;
    options.resourceRoot = JW_SOURCE_DIR;
    options.dataDir = toString(env, dataDir);
    options.seed = static_cast<long>(seed);
    hosts::setupEngine(options);

    auto& director = engine::Director::instance();
    delete g_renderer;
    g_renderer = engine::SdlRenderer::createOffscreen(1280, 720);
    if (!g_renderer) {
        engine::logError("probe: cannot create the offscreen renderer");
        return JNI_FALSE;
    }
    g_renderer->setDesignSize({1280, 720});
    director.setFrameSize(1280, 720);
    AutoPlay::instance().reset();

    AppDelegate::initGLContextAttrs();
    static AppDelegate app;
    return app.applicationDidFinishLaunching() ? JNI_TRUE : JNI_FALSE;
}

// Frames as the headless runner runs them: the bot's inputs (when it plays)
// go through the engine's dispatch, then the frame, then the pictures and
// armatures asked for in it arrive, then the fixed clock moves on.
JNIEXPORT void JNICALL JW_PROBE(step)(JNIEnv*, jclass, jint frames) {
    auto& director = engine::Director::instance();
    AutoPlay& bot = AutoPlay::instance();
    const float dt = director.getAnimationInterval();
    for (int i = 0; i < frames && !director.isEnded(); ++i) {
        ++g_frame;
        if (bot.isEnabled()) {
            std::vector<BotInput> inputs;
            bot.think(g_frame, inputs);
            for (const BotInput& b : inputs) postBotInput(b, director.getEventDispatcher());
        }
        director.setRenderer(g_frame % kDrawEvery == 0 ? g_renderer : nullptr);
        director.mainLoopStep(dt);
        engine::ArmatureLibrary::instance().waitForAsync(10.0);
        if (engine::Clock::isFixed()) engine::Clock::advanceFixed(dt);
    }
    director.setRenderer(nullptr);
}

// What the runner does once its loop is over: the scenes go, then the
// offscreen surface.
JNIEXPORT void JNICALL JW_PROBE(shutdown)(JNIEnv*, jclass) {
    auto& director = engine::Director::instance();
    director.setRenderer(nullptr);
    director.reset();
    delete g_renderer;
    g_renderer = nullptr;
}

JNIEXPORT jlong JNICALL JW_PROBE(framesRun)(JNIEnv*, jclass) {
    return static_cast<jlong>(engine::Director::instance().getTotalFrames());
}

JNIEXPORT jstring JNICALL JW_PROBE(runningScene)(JNIEnv* env, jclass) {
    auto* scene = engine::Director::instance().getRunningScene();
    return env->NewStringUTF(scene ? scene->getName().c_str() : "");
}

JNIEXPORT jboolean JNICALL JW_PROBE(getSwitch)(JNIEnv* env, jclass, jstring name) {
    std::string n = toString(env, name);
    bool v = false;
    if (n == "isShowMoreGame") v = GlobalsData::_isShowMoreGame;
    if (n == "isChannel") v = GlobalsData::_isChannel;
    if (n == "isGaoQing") v = GlobalsData::_isGaoQing;
    if (n == "isWowOrYDDX") v = GlobalsData::_isWowOrYDDX;
    return v ? JNI_TRUE : JNI_FALSE;
}

// `journey --level`: the level, difficulty and leader, then the loading
// scene towards the battle in place of the running scene.
JNIEXPORT jboolean JNICALL JW_PROBE(openLevel)(JNIEnv*, jclass, jint level, jint difficulty, jint hero) {
    hosts::HostOptions options;
    options.level = level;
    options.difficulty = difficulty;
    options.heroes = {hero};
    return hosts::openRequestedLevel(options) ? JNI_TRUE : JNI_FALSE;
}

// The autoplay bot plays the battle through the player's inputs (no level
// flow: once a battle is left the test decides what comes next).
JNIEXPORT void JNICALL JW_PROBE(setAutoplay)(JNIEnv*, jclass, jboolean on) {
    AutoPlay& bot = AutoPlay::instance();
    bot.reset();
    bot.setLevelFlow(false, 0, -1, 0);
    bot.setEnabled(on == JNI_TRUE);
}

JNIEXPORT jint JNICALL JW_PROBE(heroLevel)(JNIEnv*, jclass) {
    SpriteHero* hero = heroZero();
    return hero ? static_cast<jint>(hero->getPro()[SpriteBase::kProLevel]) : -1;
}

// Hero 0 gains exactly the experience its next level still needs.
JNIEXPORT jboolean JNICALL JW_PROBE(heroGainLevel)(JNIEnv*, jclass) {
    SpriteHero* hero = heroZero();
    if (!hero) return JNI_FALSE;
    const float missing = hero->getPro()[SpriteBase::kProNextExp] - hero->getCurExp();
    hero->addExp(missing > 0.f ? missing : 0.f);
    return JNI_TRUE;
}

JNIEXPORT jboolean JNICALL JW_PROBE(battleWon)(JNIEnv*, jclass) {
    return battle() && GameScene::_isWin ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL JW_PROBE(resultShown)(JNIEnv*, jclass) {
    GameScene* scene = battle();
    return scene && scene->getLayerSucceed() && scene->getLayerSucceed()->isVisible() ? JNI_TRUE : JNI_FALSE;
}

// The battle is lost the way the controller ends it when no hero is left:
// its failure view (failure layer and advertisement request).
JNIEXPORT jboolean JNICALL JW_PROBE(failLevel)(JNIEnv*, jclass) {
    GameScene* scene = battle();
    if (!scene || !scene->getGameRun()) return JNI_FALSE;
    scene->getGameRun()->showFailView();
    return JNI_TRUE;
}

// A finger on (down) or off the failure layer's button with `tag`, at its
// centre, through the engine's touch dispatch. False when the button is not
// on screen.
JNIEXPORT jboolean JNICALL JW_PROBE(touchFailButton)(JNIEnv*, jclass, jint tag, jboolean down) {
    auto& dispatcher = engine::Director::instance().getEventDispatcher();
    if (down != JNI_TRUE) {
        dispatcher.postTouchEnded(kTapId, g_tapPoint);
        return JNI_TRUE;
    }
    GameScene* scene = battle();
    LayerFail* fail = scene ? scene->getLayerFail() : nullptr;
    if (!fail || !fail->isVisible() || !fail->getRootNode()) return JNI_FALSE;
    engine::Node* button = engine::ui::findNodeByTag(fail->getRootNode(), tag);
    if (!button) return JNI_FALSE;
    for (engine::Node* n = button; n; n = n->getParent())
        if (!n->isVisible()) return JNI_FALSE;
    const engine::Size size = button->getContentSize();
    g_tapPoint = button->convertToWorldSpace({size.width / 2.f, size.height / 2.f});
    dispatcher.postTouchBegan(kTapId, g_tapPoint);
    return JNI_TRUE;
}

// The analytics calls as the game makes them, straight to TDSendData: for
// the bridge's own checks (missing methods, a new instance after the end).
JNIEXPORT void JNICALL JW_PROBE(analytics)(JNIEnv* env, jclass, jstring method, jint value) {
    const std::string m = toString(env, method);
    TDSendData* td = TDSendData::getInstance();
    if (m == "onLevelBegin") td->onLevelBegin(value);
    if (m == "onLevelCompleted") td->onLevelCompleted(value);
    if (m == "onLevelFailed") td->onLevelFailed(value);
    if (m == "onUpgrade") td->onUpgrade(value);
}

JNIEXPORT void JNICALL JW_PROBE(key)(JNIEnv*, jclass, jint, jboolean down) {
    auto& dispatcher = engine::Director::instance().getEventDispatcher();
    if (down) {
        dispatcher.postKeyPressed(engine::KeyCode::Back);
    } else {
        dispatcher.postKeyReleased(engine::KeyCode::Back);
    }
}

JNIEXPORT void JNICALL JW_PROBE(moreGame)(JNIEnv*, jclass, jint touchType) {
    // The more-games button's handler on the running scene.
    if (auto* scene = dynamic_cast<SceneBase*>(engine::Director::instance().getRunningScene())) {
        scene->doMoreGame(nullptr, static_cast<engine::ui::TouchEventType>(touchType));
    }
}

JNIEXPORT void JNICALL JW_PROBE(openAdNow)(JNIEnv*, jclass) { MessageAD::getInstance()->openAD(1); }

JNIEXPORT void JNICALL JW_PROBE(clearLog)(JNIEnv*, jclass) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.clear();
}

// Whether a line since the last clear contains `part` (or is it, `whole`).
JNIEXPORT jboolean JNICALL JW_PROBE(logged)(JNIEnv* env, jclass, jstring part, jboolean whole) {
    const std::string p = toString(env, part);
    std::lock_guard<std::mutex> lock(g_logMutex);
    for (const std::string& line : g_log)
        if (whole ? line == p : line.find(p) != std::string::npos) return JNI_TRUE;
    return JNI_FALSE;
}

JNIEXPORT void JNICALL JW_PROBE(retarget)(JNIEnv* env, jclass, jstring activity, jstring moreGames,
                                          jstring analytics) {
    JniHostBridge* bridge = jniBridge();
    if (!bridge) return;
    if (!activity) {
        bridge->setClasses(JniHostBridge::builtInClasses());
        return;
    }
    bridge->setClasses({toString(env, activity), toString(env, moreGames), toString(env, analytics)});
}

JNIEXPORT jboolean JNICALL JW_PROBE(hasTDInstance)(JNIEnv*, jclass) {
    return TDSendData::hasInstance() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL JW_PROBE(endTDSendData)(JNIEnv*, jclass) { TDSendData::endTDSendData(); }

JNIEXPORT jboolean JNICALL JW_PROBE(loopEnded)(JNIEnv*, jclass) {
    return engine::Director::instance().isEnded() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL JW_PROBE(musicPlaying)(JNIEnv*, jclass) {
    return engine::AudioEngine::instance().isBackgroundMusicPlaying() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL JW_PROBE(audioEnded)(JNIEnv*, jclass) {
    // Audio::end() freed the manager and the engine's audio holds no music.
    auto& engineAudio = engine::AudioEngine::instance();
    bool ended = !Audio::hasInstance() && !engineAudio.isBackgroundMusicPlaying() &&
                 !engineAudio.isBackgroundMusicPaused();
    return ended ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
