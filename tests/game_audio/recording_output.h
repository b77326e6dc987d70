/*
 * Stands in for the real audio output and turns each call into a line of text, so tests can
 * compare what the manager asked for and in which order. The scoped helper installs it, switches
 * music and effects on and clears the repeat guard, then undoes this when it goes out of scope.
 * The manager and its switches outlive a single test, so without that one test's state would leak
 * into the next.
 */
#pragma once
// An audio output that records every call as text, in order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/Audio.h"

class RecordingOutput : public AudioOutput {
public:
    std::vector<std::string> calls;
    std::function<void()> onEnd;  // runs inside end()
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        // Only lines that start with "effect " count; preloadEffect and pauseEffects do not. The 7
        // cuts off that prefix and leaves the path.
        for (const auto& c : calls)
            if (c.rfind("effect ", 0) == 0) out.push_back(c.substr(7));
        return out;
    }
    void playBackgroundMusic(const std::string& path, bool loop) override {
        calls.push_back("music " + path + (loop ? " loop" : ""));
    }
    void pauseBackgroundMusic() override { calls.push_back("pauseMusic"); }
    void resumeBackgroundMusic() override { calls.push_back("resumeMusic"); }
    void rewindBackgroundMusic() override { calls.push_back("rewindMusic"); }
    void preloadBackgroundMusic(const std::string& path) override { calls.push_back("preloadMusic " + path); }
    void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override {
        bool plain = !loop && pitch == 1.f && pan == 0.f && gain == 1.f;
        calls.push_back("effect " + path + (plain ? "" : " (not once at pitch 1, pan 0, gain 1)"));
    }
    void pauseAllEffects() override { calls.push_back("pauseEffects"); }
    void resumeAllEffects() override { calls.push_back("resumeEffects"); }
    void preloadEffect(const std::string& path) override { calls.push_back("preloadEffect " + path); }
    void end() override {
        calls.push_back("end");
        if (onEnd) onEnd();
    }
};

// Installs a fresh RecordingOutput and a fresh Audio for one test.
struct ScopedRecordingOutput {
    RecordingOutput* out;
    ScopedRecordingOutput() {
        auto o = std::make_unique<RecordingOutput>();
        // The pointer is taken before the move, since ownership then passes to Audio.
        out = o.get();
        Audio::setOutput(std::move(o));
        Audio::isNoMusic = true;
        Audio::isNoEffe = true;
        Audio::getInstance()->clearSoundCount();
    }
    ~ScopedRecordingOutput() {
        // The check keeps the clean-up from creating a new manager after a test has called
        // Audio::end.
        if (Audio::hasInstance()) Audio::getInstance()->clearSoundCount();
        Audio::isNoMusic = true;
        Audio::isNoEffe = true;
        Audio::setOutput(nullptr);
    }
};
