// The audio engine: the silent backend's bookkeeping, and the mixer backend
// driven through SDL's disk audio driver (a real device opened without
// sound hardware).

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"

using engine::AudioEngine;

namespace {

// Builds a unique directory under the system temp path. mkdtemp replaces the trailing X's in
// place, so the pattern is copied into a writable buffer that ends in a nul. A failure gives an
// empty string, which SetUp turns into a failed assertion.
std::string tempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "jw_audio_XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

// A short mono 16-bit WAV tone.
std::string writeWav(const std::string& dir, const std::string& name, float seconds) {
    const int rate = 22050;
    // The fraction is cut off: 0.05 s at 22050 Hz is 1102.5, so 1102 samples. That makes 2204
    // bytes of data, a RIFF size field of 2240 and a file of 2248 bytes, since that field leaves
    // out its own 4 bytes and the "RIFF" tag.
    const auto samples = uint32_t(seconds * rate);
    std::string path = dir + "/" + name;
    std::ofstream f(path, std::ios::binary);
    // Both helpers write the value's bytes as they lie in memory, which is the order WAV expects
    // on a little-endian machine.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    // Format chunk of 16 bytes: PCM, one channel, sample rate, bytes per second (rate times 2),
    // bytes per frame, bits per sample. The rate and size fields must change together if the
    // sample format does.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(int16_t(8000 * std::sin(i * 0.05))));
    return path;
}

// Collects messages of level Error and above for as long as it lives, then puts the earlier sink
// back. The sink holds a pointer to this object, so it must stay where it was built.
struct LogCapture {
    LogCapture() {
        previous = engine::setLogSink([this](engine::LogLevel level, const std::string& text) {
            if (level >= engine::LogLevel::Error) lines.push_back(text);
        });
    }
    ~LogCapture() { engine::setLogSink(previous); }
    bool contains(const std::string& s) const {
        for (const auto& l : lines)
            if (l.find(s) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
    engine::LogSink previous;
};

class AudioTest : public ::testing::Test {
protected:
    // The engine is one shared instance. Ending it here lets the environment variables that a test
    // sets afterwards decide the backend at its next use, and clearing the stats lets the tests
    // check exact totals.
    void SetUp() override {
        dir = tempDir();
        ASSERT_FALSE(dir.empty());
        AudioEngine::instance().end();
        AudioEngine::instance().resetStats();
    }
    void TearDown() override {
        // Ended before the directory goes, because the engine may still be using files in it, such
        // as the disk driver's output.
        AudioEngine::instance().end();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
};

// Exercises the whole music and effect interface; the state must read the
// same on either backend.
void checkMusicAndEffects(const std::string& music, const std::string& effect, const std::string& dir) {
    AudioEngine& a = AudioEngine::instance();
    a.preloadBackgroundMusic(music);
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.playBackgroundMusic(music, true);
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(a.stats().lastMusicPath, music);
    EXPECT_TRUE(a.stats().lastMusicLoop);
    a.pauseBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_TRUE(a.isBackgroundMusicPaused());
    a.rewindBackgroundMusic();  // stays paused
    EXPECT_TRUE(a.isBackgroundMusicPaused());
    a.resumeBackgroundMusic();
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.rewindBackgroundMusic();
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.setBackgroundMusicVolume(3.f);
    // Volumes are clamped to the range 0 to 1: 3 reads back as 1 here, and -1 reads back as 0 for
    // effects below.
    EXPECT_FLOAT_EQ(a.getBackgroundMusicVolume(), 1.f);
    a.stopBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_FALSE(a.isBackgroundMusicPaused());
    a.resumeBackgroundMusic();  // nothing to resume after a stop
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    // Pausing, resuming and rewinding do not count as plays, so the single start gives 1.
    EXPECT_EQ(a.stats().musicPlays, 1);

    a.preloadEffect(effect);
    unsigned first = a.playEffect(effect);
    unsigned second = a.playEffect(effect, true, 1.f, -0.5f, 0.5f);
    // Zero is the id of a play that failed, as the missing effect shows further down.
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(a.stats().effectsPlayed, 2);
    EXPECT_EQ(a.stats().effectCounts.at(effect), 2);
    EXPECT_EQ(a.stats().lastEffectPath, effect);
    a.pauseAllEffects();
    EXPECT_TRUE(a.areEffectsPaused());
    a.resumeAllEffects();
    EXPECT_FALSE(a.areEffectsPaused());
    a.pauseEffect(second);
    a.resumeEffect(second);
    a.stopEffect(second);
    a.stopEffect(12345);  // unknown ids are ignored
    a.setEffectsVolume(-1.f);
    EXPECT_FLOAT_EQ(a.getEffectsVolume(), 0.f);
    // Undoes the zero volume, since the engine outlives this function.
    a.setEffectsVolume(1.f);
    a.stopAllEffects();
    a.unloadEffect(effect);
    EXPECT_NE(a.playEffect(effect), 0u);  // loads again after unloading

    // Missing files: logged, recorded, nothing plays.
    LogCapture log;
    // A missing piece still becomes the last music path, although nothing starts.
    a.playBackgroundMusic("missing_music.ogg", false);
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(a.stats().lastMusicPath, "missing_music.ogg");
    EXPECT_EQ(a.playEffect(dir + "/missing_sound.ogg"), 0u);
    // Two plays at first and one after the unload make 3; the failed play is not added. The
    // missing music and the missing effect make the 2 below.
    EXPECT_EQ(a.stats().effectsPlayed, 3);
    EXPECT_EQ(a.stats().missingFiles, 2);
    EXPECT_TRUE(log.contains("missing_music.ogg"));
    EXPECT_TRUE(log.contains("missing_sound.ogg"));
}

TEST_F(AudioTest, SilentBackendKeepsTheBookkeeping) {
    setenv("JW_SILENT_AUDIO", "1", 1);
    // A fatal check, because the files written next hold plain text that a real decoder could not
    // play.
    ASSERT_TRUE(AudioEngine::instance().isSilent());
    // The silent backend needs no decodable data, only the files.
    std::string music = dir + "/bgm.ogg", effect = dir + "/hit.ogg";
    std::ofstream(music) << "not decoded";
    std::ofstream(effect) << "not decoded";
    checkMusicAndEffects(music, effect, dir);
}

TEST_F(AudioTest, MixerBackendOnADeviceWithoutHardware) {
    const char* silent = std::getenv("JW_SILENT_AUDIO");
    // Copied into strings at once, since the pointer from getenv may stop being valid when the
    // environment is changed below.
    std::string keepSilent = silent ? silent : "";
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    std::string keepDriver = driver ? driver : "";
    unsetenv("JW_SILENT_AUDIO");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // The driver writes its sound into the test's own directory, so TearDown removes it.
    setenv("SDL_DISKAUDIOFILE", (dir + "/out.raw").c_str(), 1);
    // First use of the engine since SetUp ended it, so the variables must already be set. A silent
    // answer here means that the disk driver could not be used.
    bool silentNow = AudioEngine::instance().isSilent();
    if (!silentNow) {
        checkMusicAndEffects(writeWav(dir, "bgm.wav", 2.f), writeWav(dir, "hit.wav", 0.2f), dir);
        // A single play of a short piece ends by itself.
        AudioEngine::instance().playBackgroundMusic(writeWav(dir, "short.wav", 0.05f), false);
        // Waits at most 100 times 20 ms, about 2 seconds, for a tone of 0.05 s, so a piece that
        // never ends fails the check instead of hanging the test.
        for (int i = 0; i < 100 && AudioEngine::instance().isBackgroundMusicPlaying(); ++i) SDL_Delay(20);
        EXPECT_FALSE(AudioEngine::instance().isBackgroundMusicPlaying());
    }
    // Closes the device while the settings it was opened with are still in place; only then is the
    // environment restored.
    AudioEngine::instance().end();
    if (keepSilent.empty())
        unsetenv("JW_SILENT_AUDIO");
    else
        setenv("JW_SILENT_AUDIO", keepSilent.c_str(), 1);
    if (keepDriver.empty())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", keepDriver.c_str(), 1);
    // GTEST_SKIP returns from the test, so it comes after the engine is ended and the variables
    // are restored.
    if (silentNow) GTEST_SKIP() << "SDL has no disk audio driver here";
}

TEST_F(AudioTest, DummyDriverMeansSilent) {
    // With this variable removed, the silent answer has to come from the driver name alone.
    unsetenv("JW_SILENT_AUDIO");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(AudioEngine::instance().isSilent());
    // Leaves silent mode switched on for whatever runs later in the same process.
    setenv("JW_SILENT_AUDIO", "1", 1);
}

}  // namespace
