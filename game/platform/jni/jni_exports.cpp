// Native functions the host activity calls, exported under the Java native
// interface naming convention for the host's package and class (a build
// setting: JW_JNI_PREFIX is "Java_<package>_<Activity>_", mangled). They take
// no lock: the host calls them on the engine's main thread, and a call from
// any other thread is refused once the engine runs.

#include <jni.h>

#include <memory>

#include "app/AppDelegate.h"
#include "app/globals_data.h"
#include "engine/core/log.h"
#include "platform/HostBridge.h"
#include "platform/jni/JniHostBridge.h"

#ifndef JW_JNI_PREFIX
#define JW_JNI_PREFIX Java_org_journeywest_host_GameActivity_
#endif
#define JW_JNI_CAT2(a, b) a##b
#define JW_JNI_CAT(a, b) JW_JNI_CAT2(a, b)
#define JW_JNI_NAME(method) JW_JNI_CAT(JW_JNI_PREFIX, method)

namespace {

bool onMainThread(const char* what) {
    if (HostBridge::isMainThread()) return true;
    engine::logError("host call %s refused: not on the engine's main thread", what);
    return false;
}

void setSwitch(bool& flag, jboolean value, const char* what) {
    if (onMainThread(what)) flag = value == JNI_TRUE;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    auto bridge = std::make_unique<JniHostBridge>(vm, JniHostBridge::builtInClasses());
    bridge->preloadClasses(env);
    HostBridge::install(std::move(bridge));
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) { HostBridge::install(nullptr); }

JNIEXPORT void JNICALL JW_JNI_NAME(end)(JNIEnv*, jclass) {
    if (onMainThread("end")) AppDelegate::endFromHost();
}

JNIEXPORT void JNICALL JW_JNI_NAME(isShowMoreGame)(JNIEnv*, jclass, jboolean on) {
    setSwitch(GlobalsData::_isShowMoreGame, on, "isShowMoreGame");
}

JNIEXPORT void JNICALL JW_JNI_NAME(isChannel)(JNIEnv*, jclass, jboolean on) {
    setSwitch(GlobalsData::_isChannel, on, "isChannel");
}

JNIEXPORT void JNICALL JW_JNI_NAME(isGaoQing)(JNIEnv*, jclass, jboolean on) {
    setSwitch(GlobalsData::_isGaoQing, on, "isGaoQing");
}

JNIEXPORT void JNICALL JW_JNI_NAME(isWowOrYDDX)(JNIEnv*, jclass, jboolean on) {
    setSwitch(GlobalsData::_isWowOrYDDX, on, "isWowOrYDDX");
}

}  // extern "C"
