#pragma once
// The one door from the game to the host application: advertisement
// requests, the exit dialog, the more-games page and analytics events. The
// desktop host logs them (and asks before closing on an exit request); the
// phone build goes through the Java native interface. Nothing here waits for
// or reads an answer from the host.
//
// The host is only ever called from the engine's main thread: the thread
// that bound itself with bindMainThread() at launch. A call from any other
// thread is refused with an error line, because the host's environment
// handle belongs to the main thread.

#include <functional>
#include <memory>
#include <string>

class HostBridge {
public:
    // Analytics events; each sends one integer.
    enum class Event { Upgrade, LevelBegin, LevelCompleted, LevelFailed };
    // The host's method name for an event ("onUpgrade", "onLevelBegin", ...).
    static const char* eventMethodName(Event e);

    virtual ~HostBridge() = default;

    // Each returns true when the host had the method and it was called;
    // false when the host lacks it (skipped silently) or the caller is not
    // on the main thread.
    bool openAD(int kind);
    bool callGameExit();
    bool showMoreGame();
    bool sendEvent(Event e, int value);

    // The bridge in use. Until a host installs one this is a bridge that only
    // logs, so the game runs without any host.
    static HostBridge& get();
    // Installs a bridge and returns the previous one (nullptr = logging one).
    static std::unique_ptr<HostBridge> install(std::unique_ptr<HostBridge> bridge);

    // Marks the calling thread as the engine's main thread. Until a thread is
    // bound every thread counts as the main one (nothing runs yet).
    static void bindMainThread();
    static void unbindMainThread();
    static bool isMainThread();

protected:
    virtual bool doOpenAD(int kind) = 0;
    virtual bool doCallGameExit() = 0;
    virtual bool doShowMoreGame() = 0;
    virtual bool doSendEvent(Event e, int value) = 0;

private:
    static bool checkThread(const char* what);
};

// The bridge of hosts without a Java side: logs every call. An exit request
// asks `confirm` (the desktop host shows a dialog) and calls `close` when the
// answer is yes. Without callbacks the request is only logged.
class DesktopHostBridge : public HostBridge {
public:
    using Confirm = std::function<bool()>;
    using Close = std::function<void()>;
    DesktopHostBridge(Confirm confirm = nullptr, Close close = nullptr)
        : confirm_(std::move(confirm)), close_(std::move(close)) {}

protected:
    bool doOpenAD(int kind) override;
    bool doCallGameExit() override;
    bool doShowMoreGame() override;
    bool doSendEvent(Event e, int value) override;

private:
    Confirm confirm_;
    Close close_;
};
