#pragma once
// A host bridge that records what the game asked for, in order.

#include <memory>
#include <string>
#include <vector>

#include "platform/HostBridge.h"

class RecordingBridge : public HostBridge {
public:
    std::vector<std::string> calls;
    bool hasMethods = true;

protected:
    bool doOpenAD(int kind) override { return record("openAD(" + std::to_string(kind) + ")"); }
    bool doCallGameExit() override { return record("callGameExit()"); }
    bool doShowMoreGame() override { return record("showMoreGame()"); }
    bool doSendEvent(Event e, int value) override {
        return record(std::string(eventMethodName(e)) + "(" + std::to_string(value) + ")");
    }

private:
    bool record(const std::string& call) {
        if (!hasMethods) return false;
        calls.push_back(call);
        return true;
    }
};

// Installs a RecordingBridge for the life of the object.
struct ScopedRecordingBridge {
    RecordingBridge* bridge;
    ScopedRecordingBridge() {
        auto b = std::make_unique<RecordingBridge>();
        bridge = b.get();
        HostBridge::install(std::move(b));
    }
    ~ScopedRecordingBridge() { HostBridge::install(nullptr); }
};
