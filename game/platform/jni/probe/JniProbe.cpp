// Test-only natives for the Java test host: drive the engine the way the
// phone's engine glue does (start, frames, keys) and read back the state the
// test checks. Every game symbol comes from libjourney_jni.so, so this
// library and the module share one copy of the game.

#include <jni.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "app/AppDelegate.h"
#include "app/SceneBase.h"
#include "app/globals_data.h"
#include "audio/Audio.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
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

std::mutex g_logMutex;
std::string g_lastLog;

std::string toString(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(s, chars);
    return out;
}

JniHostBridge* jniBridge() { return dynamic_cast<JniHostBridge*>(&HostBridge::get()); }

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) {
    // Keep the last line for the test and still print everything.
    engine::setLogSink([](engine::LogLevel level, const std::string& text) {
        {
            std::lock_guard<std::mutex> lock(g_logMutex);
            g_lastLog = text;
        }
        fprintf(stderr, "[%d] %s\n", static_cast<int>(level), text.c_str());
    });
    return JNI_VERSION_1_6;
}

// What the phone's engine glue does when the activity's surface is ready:
// resources from the source tree, the player's files in `dataDir`, then the
// game's own launch on this thread.
JNIEXPORT jboolean JNICALL JW_PROBE(launch)(JNIEnv* env, jclass, jstring dataDir) {
    auto& files = engine::FileSystem::instance();
    files.setDefaultPath(JW_SOURCE_DIR);
    std::string dir = toString(env, dataDir);
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        files.setWritablePath(dir);
    }
    AppDelegate::initGLContextAttrs();
    static AppDelegate app;
    return app.applicationDidFinishLaunching() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL JW_PROBE(step)(JNIEnv*, jclass, jint frames) {
    auto& director = engine::Director::instance();
    for (int i = 0; i < frames && !director.isEnded(); ++i) director.mainLoopStep(0.02f);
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

JNIEXPORT void JNICALL JW_PROBE(setLevel)(JNIEnv*, jclass, jint level) { GlobalsData::_curLevel = level; }

// The battle scene, the level-cleared layer, the failure layer and the hero's
// progression are where these events come from in play; they send exactly
// these calls with the current level (or the hero's new level).
JNIEXPORT void JNICALL JW_PROBE(levelBegin)(JNIEnv*, jclass) {
    TDSendData::getInstance()->onLevelBegin(GlobalsData::_curLevel);
}
JNIEXPORT void JNICALL JW_PROBE(levelCompleted)(JNIEnv*, jclass) {
    TDSendData::getInstance()->onLevelCompleted(GlobalsData::_curLevel);
}
JNIEXPORT void JNICALL JW_PROBE(levelFailed)(JNIEnv*, jclass) {
    TDSendData::getInstance()->onLevelFailed(GlobalsData::_curLevel);
}
JNIEXPORT void JNICALL JW_PROBE(heroLevelUp)(JNIEnv*, jclass, jint newLevel) {
    TDSendData::getInstance()->onUpgrade(newLevel);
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

JNIEXPORT jstring JNICALL JW_PROBE(lastLog)(JNIEnv* env, jclass) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    return env->NewStringUTF(g_lastLog.c_str());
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

JNIEXPORT jboolean JNICALL JW_PROBE(audioEnded)(JNIEnv*, jclass) {
    // Audio::end() freed the manager and the engine's audio holds no music.
    auto& engineAudio = engine::AudioEngine::instance();
    bool ended = !Audio::hasInstance() && !engineAudio.isBackgroundMusicPlaying() &&
                 !engineAudio.isBackgroundMusicPaused();
    return ended ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
