/*
 * Every public request passes the thread check first and then reaches the virtual do-method of the
 * bridge in use: the installed one, or a shared logging bridge while the slot is empty. Only the
 * bound thread id is atomic. The bridge slot has no lock, so installing a bridge must not overlap
 * with requests on other threads.
 */
#include "platform/HostBridge.h"

#include <atomic>
#include <thread>

#include "engine/core/log.h"

namespace {
// Built on first use, so a library's load hook can install a bridge whatever the order of static
// initialisation.
std::unique_ptr<HostBridge>& installed() {
    static std::unique_ptr<HostBridge> bridge;
    return bridge;
}
DesktopHostBridge& loggingBridge() {
    static DesktopHostBridge bridge;
    return bridge;
}
// The bound main thread; a default-constructed id means "none bound yet".
std::atomic<std::thread::id> g_mainThread{};
}  // namespace

// The JNI bridge looks up Java methods by these strings, so a changed spelling makes the event go
// missing without an error.
const char* HostBridge::eventMethodName(Event e) {
    switch (e) {
        case Event::Upgrade:
            return "onUpgrade";
        case Event::LevelBegin:
            return "onLevelBegin";
        case Event::LevelCompleted:
            return "onLevelCompleted";
        case Event::LevelFailed:
            return "onLevelFailed";
    }
    return "";
}

HostBridge& HostBridge::get() {
    auto& b = installed();
    if (b) return *b;
    return loggingBridge();
}

std::unique_ptr<HostBridge> HostBridge::install(std::unique_ptr<HostBridge> bridge) {
    // Moved out before the slot is overwritten, so the old bridge survives for the caller;
    // dropping the result destroys it, and references taken earlier from get() then dangle.
    auto old = std::move(installed());
    installed() = std::move(bridge);
    return old;
}

void HostBridge::bindMainThread() { g_mainThread.store(std::this_thread::get_id()); }
void HostBridge::unbindMainThread() { g_mainThread.store(std::thread::id{}); }

bool HostBridge::isMainThread() {
    std::thread::id bound = g_mainThread.load();
    return bound == std::thread::id{} || bound == std::this_thread::get_id();
}

bool HostBridge::checkThread(const char* what) {
    if (isMainThread()) return true;
    engine::logError("host bridge: %s refused, called off the main thread", what);
    return false;
}

bool HostBridge::openAD(int kind) { return checkThread("openAD") && doOpenAD(kind); }
bool HostBridge::callGameExit() { return checkThread("callGameExit") && doCallGameExit(); }
bool HostBridge::showMoreGame() { return checkThread("showMoreGame") && doShowMoreGame(); }
bool HostBridge::sendEvent(Event e, int value) {
    return checkThread(eventMethodName(e)) && doSendEvent(e, value);
}

bool DesktopHostBridge::doOpenAD(int kind) {
    engine::logInfo("host: openAD(%d)", kind);
    return true;
}

bool DesktopHostBridge::doCallGameExit() {
    engine::logInfo("host: callGameExit");
    // True means the request was delivered, not that the game will close: it is also returned
    // without a dialog and after a cancel.
    if (!confirm_) return true;
    if (confirm_()) {
        engine::logInfo("host: exit confirmed");
        if (close_) close_();
    } else {
        engine::logInfo("host: exit cancelled");
    }
    return true;
}

bool DesktopHostBridge::doShowMoreGame() {
    engine::logInfo("host: showMoreGame");
    return true;
}

bool DesktopHostBridge::doSendEvent(Event e, int value) {
    engine::logInfo("host: %s(%d)", eventMethodName(e), value);
    return true;
}
