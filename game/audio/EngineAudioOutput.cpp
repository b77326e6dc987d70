/*
 * Connects the AudioOutput interface to the engine's audio engine by forwarding calls with their
 * arguments unchanged. It keeps no state, so switches and repeat limits have to be applied by the
 * caller.
 */
#include "audio/Audio.h"
#include "engine/audio/audio_engine.h"

namespace {

class EngineAudioOutput : public AudioOutput {
public:
    void playBackgroundMusic(const std::string& path, bool loop) override {
        engine().playBackgroundMusic(path, loop);
    }
    void pauseBackgroundMusic() override { engine().pauseBackgroundMusic(); }
    void resumeBackgroundMusic() override { engine().resumeBackgroundMusic(); }
    void rewindBackgroundMusic() override { engine().rewindBackgroundMusic(); }
    void preloadBackgroundMusic(const std::string& path) override { engine().preloadBackgroundMusic(path); }
    void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override {
        engine().playEffect(path, loop, pitch, pan, gain);
    }
    void pauseAllEffects() override { engine().pauseAllEffects(); }
    void resumeAllEffects() override { engine().resumeAllEffects(); }
    void preloadEffect(const std::string& path) override { engine().preloadEffect(path); }
    void end() override { engine().end(); }

private:
    // Looked up for each call instead of being stored, so creating the output does not yet touch
    // the audio engine.
    static engine::AudioEngine& engine() { return engine::AudioEngine::instance(); }
};

}  // namespace

// The class is local to this source, so other code obtains it here and sees only the interface.
std::unique_ptr<AudioOutput> makeEngineAudioOutput() { return std::make_unique<EngineAudioOutput>(); }
