#pragma once
// The host bridge over the Java native interface: each request is a static
// Java method of a host class, found by class path, name and signature and
// called on the engine's main thread. A class or method the host does not
// have is skipped without a trace (the Java exception the lookup raises is
// cleared); an exception thrown by the host's method is logged and cleared
// so it never leaks into the engine's frame.

#include <jni.h>

#include <map>
#include <string>

#include "platform/HostBridge.h"

class JniHostBridge : public HostBridge {
public:
    struct Classes {
        std::string activity;   // "openAD" (I)V, "callGameExit" ()V
        std::string moreGames;  // "showMoreGame" ()V
        std::string analytics;  // "onUpgrade", "onLevelBegin", ... (I)V
    };
    // The classes this library was built for (the host package is a build
    // setting).
    static Classes builtInClasses();

    JniHostBridge(JavaVM* vm, Classes classes);
    ~JniHostBridge() override;

    // Points the bridge at other host classes (a host with other names).
    void setClasses(Classes classes);
    const Classes& getClasses() const { return classes_; }

    // Resolves and keeps the host classes while the loading thread's class
    // loader is at hand (threads attached later may not see the host's
    // classes). Missing classes are tried again at call time.
    void preloadClasses(JNIEnv* env);

protected:
    bool doOpenAD(int kind) override;
    bool doCallGameExit() override;
    bool doShowMoreGame() override;
    bool doSendEvent(Event e, int value) override;

private:
    JNIEnv* env();
    jclass findClass(JNIEnv* env, const std::string& path);
    // Calls a static void method; `arg` is used when `sig` takes an int.
    bool callStaticVoid(const std::string& cls, const char* name, const char* sig, int arg);

    JavaVM* vm_;
    Classes classes_;
    std::map<std::string, jclass> classCache_;  // global references
};
