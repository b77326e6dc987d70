/*
 * Turns each bridge request into a static Java call: it gets the current thread's environment,
 * takes the class from the cache or looks it up, resolves the method by name and signature, and
 * calls it. Classes are cached by path as global references until the destructor drops them, while
 * methods are resolved anew on each call.
 */
#include "platform/jni/JniHostBridge.h"

#include "engine/core/log.h"

#ifndef JW_HOST_ACTIVITY_CLASS
#define JW_HOST_ACTIVITY_CLASS "org/journeywest/host/GameActivity"
#endif
#ifndef JW_HOST_MORE_GAMES_CLASS
#define JW_HOST_MORE_GAMES_CLASS "org/journeywest/host/MoreGames"
#endif
#ifndef JW_HOST_ANALYTICS_CLASS
#define JW_HOST_ANALYTICS_CLASS "org/journeywest/host/TDSendEvent"
#endif

JniHostBridge::Classes JniHostBridge::builtInClasses() {
    return {JW_HOST_ACTIVITY_CLASS, JW_HOST_MORE_GAMES_CLASS, JW_HOST_ANALYTICS_CLASS};
}

JniHostBridge::JniHostBridge(JavaVM* vm, Classes classes) : vm_(vm), classes_(std::move(classes)) {}

JniHostBridge::~JniHostBridge() {
    // The bridge may outlive the VM at process exit; only drop references
    // while a thread of the VM can still do so.
    JNIEnv* e = nullptr;
    if (vm_ && vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK && e) {
        for (auto& [path, cls] : classCache_) e->DeleteGlobalRef(cls);
    }
    classCache_.clear();
}

// Cached classes are keyed by path, so entries for the former names stay valid and are reused if
// the bridge is pointed back at them.
void JniHostBridge::setClasses(Classes classes) { classes_ = std::move(classes); }

void JniHostBridge::preloadClasses(JNIEnv* e) {
    for (const std::string* path : {&classes_.activity, &classes_.moreGames, &classes_.analytics}) {
        findClass(e, *path);
    }
}

// A JNIEnv is valid only on its own thread, so it is fetched for each call and not stored.
JNIEnv* JniHostBridge::env() {
    if (!vm_) return nullptr;
    JNIEnv* e = nullptr;
    jint rc = vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    if (rc == JNI_EDETACHED) {
        // The engine's main thread may be a native thread the host never
        // attached; attach it for the life of the thread.
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) return nullptr;
    } else if (rc != JNI_OK) {
        return nullptr;
    }
    return e;
}

jclass JniHostBridge::findClass(JNIEnv* e, const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = classCache_.find(path);
    if (it != classCache_.end()) return it->second;
    jclass local = e->FindClass(path.c_str());
    if (!local) {
        e->ExceptionClear();  // NoClassDefFoundError: the host lacks the class
        return nullptr;
    }
    // FindClass returns a local reference that ends with the native frame; only a global one can
    // be kept for later calls.
    auto global = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
    if (global) classCache_[path] = global;
    return global;
}

bool JniHostBridge::callStaticVoid(const std::string& cls, const char* name, const char* sig, int arg) {
    JNIEnv* e = env();
    if (!e) return false;
    jclass c = findClass(e, cls);
    if (!c) return false;
    jmethodID m = e->GetStaticMethodID(c, name, sig);
    if (!m) {
        e->ExceptionClear();  // NoSuchMethodError: skipped silently
        return false;
    }
    // The array form of the call lets one path serve both signatures: for "()V" the method takes
    // no arguments and the slot goes unread.
    jvalue args[1];
    args[0].i = arg;
    e->CallStaticVoidMethodA(c, m, args);
    // A pending Java exception must be cleared before most further JNI calls. The result stays
    // true, since the method existed and was called.
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        engine::logError("host bridge: %s.%s threw", cls.c_str(), name);
    }
    return true;
}

bool JniHostBridge::doOpenAD(int kind) { return callStaticVoid(classes_.activity, "openAD", "(I)V", kind); }
bool JniHostBridge::doCallGameExit() { return callStaticVoid(classes_.activity, "callGameExit", "()V", 0); }
bool JniHostBridge::doShowMoreGame() { return callStaticVoid(classes_.moreGames, "showMoreGame", "()V", 0); }
bool JniHostBridge::doSendEvent(Event e, int value) {
    return callStaticVoid(classes_.analytics, eventMethodName(e), "(I)V", value);
}
