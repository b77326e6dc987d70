#pragma once
// Music and sound of the game over the engine's audio engine: the track for
// the title, the hub and each level, the numbered interface sounds, the
// sounds actors and frame events name, a guard that keeps one sound from
// starting twice within a tenth of a second, the music and effect switches,
// and the list of audio files for the start-up preload.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"

// One file for the start-up preload.
class PrepareType : public engine::Ref {
public:
    static PrepareType* create(int type, const std::string& path);
    int getType() const { return type_; }  // 0 background music, 1 effect
    const std::string& getPath() const { return path_; }

private:
    PrepareType(int type, std::string path) : type_(type), path_(std::move(path)) {}
    int type_;
    std::string path_;
};

// What the manager needs from the engine's audio engine. The default
// output is the engine's; tests install a recording one.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void rewindBackgroundMusic() = 0;
    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    // The audio engine shuts down.
    virtual void end() = 0;
};

// The engine's audio engine as an AudioOutput.
std::unique_ptr<AudioOutput> makeEngineAudioOutput();

class Audio {
public:
    // Seconds during which one sound may not start again.
    static constexpr float kRepeatWindow = 0.1f;

    // True = music plays (despite the name). Written only by pause().
    static bool isNoMusic;
    // True = effects play. Written only by pauseEffe().
    static bool isNoEffe;

    static Audio* getInstance();
    static bool hasInstance() { return m_instance != nullptr; }

    void playAllBGM();   // title screen
    void playUIBGM();    // hub
    void playGameBGM();  // battle, by GlobalsData::_curLevel
    // The track of a level ("music/bgsound/..." without extension).
    static std::string gameBGMForLevel(int level);

    void playUISound(int n);
    void playDySound(const std::string& name);

    void updateSound(float dt);
    void clearSoundCount();
    bool isSetSoundCount(const std::string& key);
    // Seconds left for `key` in the repeat guard (-1 when absent).
    float soundCountFor(const std::string& key) const;

    void pause(bool on);
    void pauseEffe(bool on);

    // The host application goes to the background / comes back: the music
    // pauses and resumes only while music is switched on.
    void onEnterBackground();
    void onEnterForeground();

    // Appends one record per audio file found under every search path.
    void getPrepareData(engine::RefVector<PrepareType>& list);
    // File names in `directory` (a directory below a search path).
    void getFilePathAtVec(std::vector<std::string>& names, const std::string& directory, int unused);
    // Share of a preload done, 0..100; 100 when there is nothing to load.
    static float preloadPercent(size_t done, size_t total);
    void uploadMusic(const std::string& path);
    void uploadEffect(const std::string& path);

    // The host ends the game: everything stops, the engine's audio ends and
    // the instance is freed.
    static void end();

    // The output in use (the engine's unless one was installed).
    static AudioOutput& output();
    // Installs an output (nullptr = the engine's); returns the previous one.
    static std::unique_ptr<AudioOutput> setOutput(std::unique_ptr<AudioOutput> out);

private:
    Audio() = default;
    void playMusic(const std::string& track);
    void playEffectFile(const std::string& path, const std::string& key);

    static Audio* m_instance;
    std::map<std::string, float> soundCount_;
};
