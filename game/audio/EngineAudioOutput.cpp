#include "audio/Audio.h"
#include "engine/core/log.h"

namespace {

// Until the engine's audio engine is wired in, music and sounds only leave a
// debug line.
class SilentAudioOutput : public AudioOutput {
public:
    void playBackgroundMusic(const std::string& path, bool loop) override {
        engine::logDebug("audio: music %s", path.c_str());
    }
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    void rewindBackgroundMusic() override {}
    void preloadBackgroundMusic(const std::string& path) override {}
    void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override {
        engine::logDebug("audio: effect %s", path.c_str());
    }
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void preloadEffect(const std::string& path) override {}
    void end() override {}
};

}  // namespace

std::unique_ptr<AudioOutput> makeEngineAudioOutput() { return std::make_unique<SilentAudioOutput>(); }
