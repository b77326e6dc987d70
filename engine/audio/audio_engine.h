#pragma once
// Background music and sound effects on SDL2_mixer (OGG and the other
// formats the mixer reads).
//
// A silent backend takes over when no audio device opens, and always when
// JW_SILENT_AUDIO=1 or SDL_AUDIODRIVER=dummy is set (tests, the headless
// runner). It plays nothing but keeps the same state and bookkeeping as the
// real one, so tests can check what the game asked for: the music path,
// whether music is playing or paused, and every effect played.
//
// Files are found through the file system's search paths. A missing file is
// logged and nothing plays (the request is still recorded). Main thread only.

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class AudioEngine {
public:
    static AudioEngine& instance();

    // True once the silent backend was chosen (opens the device on first call).
    bool isSilent();
    // Switches to the silent backend for good (closing the device if open).
    void useSilentBackend();

    // ---- background music (one at a time) ----
    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = true);
    // releaseData frees the decoded music as well.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Back to the start; keeps playing (or paused) as before.
    void rewindBackgroundMusic();
    // Playing and not paused. On the silent backend music never ends by itself.
    bool isBackgroundMusicPlaying();
    bool isBackgroundMusicPaused() const { return musicState_ == MusicState::Paused; }
    // 0..1
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // ---- sound effects ----
    void preloadEffect(const std::string& path);
    // Plays once (or looping). Returns an id for stopEffect and the like, or
    // 0 when the sound cannot play. pitch is accepted but not applied (the
    // mixer cannot change pitch); pan -1 (left) .. 1 (right); gain 0..1.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void unloadEffect(const std::string& path);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    bool areEffectsPaused() const { return effectsPaused_; }

    // Stops everything, frees all sounds and closes the device. The next
    // call opens it again.
    void end();

    // ---- bookkeeping (both backends) ----
    struct Stats {
        std::string lastMusicPath;  // as asked for, even when missing
        bool lastMusicLoop = false;
        int musicPlays = 0;     // playBackgroundMusic calls that started music
        int effectsPlayed = 0;  // playEffect calls that started a sound
        std::string lastEffectPath;
        std::map<std::string, int> effectCounts;  // path as asked -> times started
        int missingFiles = 0;
    };
    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = Stats(); }

private:
    AudioEngine() = default;
    ~AudioEngine() = delete;  // lives for the whole process
    enum class MusicState { Stopped, Playing, Paused };
    struct Effect {
        int channel = -1;
        float gain = 1.f;
        bool paused = false;
    };
    void ensureOpen();
    std::string resolve(const std::string& path);
    bool loadMusic(const std::string& full);
    Mix_Chunk* loadChunk(const std::string& full);
    bool effectAlive(unsigned id, const Effect& e) const;

    bool opened_ = false;
    bool silent_ = false;
    bool silentForced_ = false;
    MusicState musicState_ = MusicState::Stopped;
    _Mix_Music* music_ = nullptr;
    std::string musicFullPath_;
    bool musicLoop_ = true;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    bool effectsPaused_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // full path -> sound (nullptr on silent)
    std::unordered_map<unsigned, Effect> effects_;
    std::vector<unsigned> channelOwner_;  // channel -> effect id using it
    unsigned nextId_ = 1;
    Stats stats_;
};

}  // namespace engine
