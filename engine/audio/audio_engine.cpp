/*
 * Plays one music track and many overlapping effects through SDL_mixer, or only keeps the books
 * when silent. The play and preload calls open the device on demand, turn the asked path into a
 * full path, and load the sound unless it is already held under that path. Callers know an effect
 * by id: effects_ maps the id to a mixer channel and channelOwner_ maps the channel back, and both
 * must agree before a single effect's channel is touched. Playback state is updated on either
 * backend, with silent_ guarding the mixer calls.
 */
#include "engine/audio/audio_engine.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/file_system.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;

bool silentRequested() {
    const char* silent = std::getenv("JW_SILENT_AUDIO");
    if (silent && std::strcmp(silent, "1") == 0) return true;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && std::strcmp(driver, "dummy") == 0;
}

// Maps 0..1 to the mixer's integer range, rounding to nearest: 0.7 * 128 + 0.5 = 90.1 gives 90.
int mixVolume(float v) { return int(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

AudioEngine& AudioEngine::instance() {
    // Allocated once and not destroyed, so code running during static destruction can still reach
    // it.
    static AudioEngine* engine = new AudioEngine();
    return *engine;
}

void AudioEngine::ensureOpen() {
    if (opened_) return;
    // Set before the attempt, so a failed open settles on the silent backend instead of trying the
    // device again on every call. Only end() or useSilentBackend() clears it.
    opened_ = true;
    if (silent_ || silentRequested()) {
        silent_ = true;
        logInfo("audio: silent backend");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logInfo("audio: no audio (%s); silent backend", SDL_GetError());
        silent_ = true;
        return;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) logWarning("audio: no OGG support: %s", Mix_GetError());
    // 1024 sample frames at 44100 Hz make a buffer of about 23 ms, which bounds how promptly a new
    // sound is heard.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logInfo("audio: no audio device (%s); silent backend", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        silent_ = true;
        return;
    }
    Mix_AllocateChannels(kChannels);
    Mix_VolumeMusic(mixVolume(musicVolume_));
    // Owner 0 means no effect has used the channel, which works because playEffect does not hand
    // out id 0.
    channelOwner_.assign(kChannels, 0);
}

bool AudioEngine::isSilent() {
    ensureOpen();
    return silent_;
}

void AudioEngine::useSilentBackend() {
    // end() must run while silent_ is still false, or it would skip closing the device.
    // silentForced_ then keeps later reopenings silent.
    if (opened_ && !silent_) end();
    silentForced_ = true;
    silent_ = true;
    opened_ = false;
    ensureOpen();
}

std::string AudioEngine::resolve(const std::string& path) {
    std::string full = path.empty() ? "" : FileSystem::instance().fullPathForFilename(path);
    // An empty path counts as a missing file too. Callers take an empty result as the failure
    // signal.
    if (full.empty()) {
        ++stats_.missingFiles;
        logError("audio: sound file not found: %s", path.c_str());
    }
    return full;
}

// ---- music ----

bool AudioEngine::loadMusic(const std::string& full) {
    // The same track is kept as it is, without touching musicState_. On the silent backend music_
    // stays null, so the path alone decides.
    if (full == musicFullPath_ && (music_ || silent_)) return true;
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    // Cleared before loading, so a failed load leaves no path that claims a track is held.
    musicFullPath_.clear();
    musicState_ = MusicState::Stopped;
    if (!silent_) {
        music_ = Mix_LoadMUS(full.c_str());
        if (!music_) {
            logError("audio: cannot load music %s: %s", full.c_str(), Mix_GetError());
            return false;
        }
    }
    musicFullPath_ = full;
    return true;
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    ensureOpen();
    std::string full = resolve(path);
    if (full.empty()) return;
    // There is one music slot, so loading another track would cut off the current one, even a
    // paused one.
    if (musicState_ != MusicState::Stopped && full != musicFullPath_) return;  // keep the playing one
    loadMusic(full);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    ensureOpen();
    stats_.lastMusicPath = path;
    stats_.lastMusicLoop = loop;
    std::string full = resolve(path);
    if (full.empty()) {
        // A missing file still ends the previous track, so the old music does not play on under a
        // new request.
        stopBackgroundMusic();
        return;
    }
    if (!loadMusic(full)) return;
    musicLoop_ = loop;
    if (!silent_ && Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        logError("audio: cannot play music %s: %s", full.c_str(), Mix_GetError());
        musicState_ = MusicState::Stopped;
        return;
    }
    musicState_ = MusicState::Playing;
    ++stats_.musicPlays;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    ensureOpen();
    if (!silent_) Mix_HaltMusic();
    musicState_ = MusicState::Stopped;
    if (releaseData) {
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        musicFullPath_.clear();
    }
}

void AudioEngine::pauseBackgroundMusic() {
    ensureOpen();
    if (musicState_ != MusicState::Playing) return;
    if (!silent_) Mix_PauseMusic();
    musicState_ = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    ensureOpen();
    if (musicState_ != MusicState::Paused) return;
    if (!silent_) Mix_ResumeMusic();
    musicState_ = MusicState::Playing;
}

void AudioEngine::rewindBackgroundMusic() {
    ensureOpen();
    if (musicState_ == MusicState::Stopped || silent_) return;
    // Starting again is the one rewind every music format supports.
    bool paused = musicState_ == MusicState::Paused;
    // Restarting uses the loop setting of the last play request. A paused track has to be paused
    // again afterwards, because playing starts it running.
    Mix_HaltMusic();
    if (Mix_PlayMusic(music_, musicLoop_ ? -1 : 1) != 0) {
        musicState_ = MusicState::Stopped;
        return;
    }
    if (paused) Mix_PauseMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() {
    ensureOpen();
    if (musicState_ != MusicState::Playing) return false;
    // The end of a track is noticed only when someone asks here; until then musicState_ stays
    // Playing.
    if (!silent_ && !Mix_PlayingMusic()) musicState_ = MusicState::Stopped;  // a single play ended
    return musicState_ == MusicState::Playing;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    ensureOpen();
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    if (!silent_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

// ---- effects ----

Mix_Chunk* AudioEngine::loadChunk(const std::string& full) {
    // Failed loads are not stored and so are tried again next time. The silent backend stores
    // null, so a null result is an error only when not silent.
    if (auto it = chunks_.find(full); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (!silent_) {
        chunk = Mix_LoadWAV(full.c_str());
        if (!chunk) {
            logError("audio: cannot load sound %s: %s", full.c_str(), Mix_GetError());
            return nullptr;
        }
    }
    chunks_[full] = chunk;
    return chunk;
}

bool AudioEngine::effectAlive(unsigned id, const Effect& e) const {
    if (silent_) return true;
    // A channel is reused once its sound ends. If effect 7 ended on channel 3 and effect 12 now
    // plays there, the owner is 12 and id 7 counts as finished. A paused channel still counts as
    // playing, so paused effects stay alive.
    return e.channel >= 0 && size_t(e.channel) < channelOwner_.size() &&
           channelOwner_[size_t(e.channel)] == id && Mix_Playing(e.channel);
}

void AudioEngine::preloadEffect(const std::string& path) {
    ensureOpen();
    std::string full = resolve(path);
    if (!full.empty()) loadChunk(full);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    (void)pitch;
    ensureOpen();
    std::string full = resolve(path);
    if (full.empty()) return 0;
    Mix_Chunk* chunk = loadChunk(full);
    if (!silent_ && !chunk) return 0;
    // Forget finished sounds so the table does not grow.
    for (auto it = effects_.begin(); it != effects_.end();)
        it = effectAlive(it->first, it->second) ? std::next(it) : effects_.erase(it);
    // Clearing forgets the older ids, and later calls on them do nothing.
    if (silent_ && effects_.size() > 256) effects_.clear();  // silent sounds never end by themselves
    unsigned id = nextId_++;
    // 0 is the failure result, so the counter skips it when it wraps around.
    if (nextId_ == 0) nextId_ = 1;
    Effect e;
    e.gain = std::clamp(gain, 0.f, 1.f);
    if (!silent_) {
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            logWarning("audio: no free channel for %s", path.c_str());
            return 0;
        }
        e.channel = channel;
        if (size_t(channel) >= channelOwner_.size()) channelOwner_.resize(size_t(channel) + 1, 0);
        channelOwner_[size_t(channel)] = id;
        Mix_Volume(channel, mixVolume(e.gain * effectsVolume_));
        float p = std::clamp(pan, -1.f, 1.f);
        // The nearer side stays at full level and the other fades: pan 0.5 gives left 127 and
        // right 382, clamped to 255. Pan 0 gives 255 on both.
        Mix_SetPanning(channel, Uint8(std::clamp(int(255.f * (1.f - p)), 0, 255)),
                       Uint8(std::clamp(int(255.f * (1.f + p)), 0, 255)));
        // An effect started during pauseAllEffects() takes a channel but waits for a resume.
        if (effectsPaused_) Mix_Pause(channel);
    }
    e.paused = effectsPaused_;
    effects_[id] = e;
    ++stats_.effectsPlayed;
    stats_.lastEffectPath = path;
    ++stats_.effectCounts[path];
    return id;
}

void AudioEngine::pauseEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end() || !effectAlive(id, it->second)) return;
    if (!silent_) Mix_Pause(it->second.channel);
    it->second.paused = true;
}

void AudioEngine::resumeEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end() || !effectAlive(id, it->second)) return;
    if (!silent_) Mix_Resume(it->second.channel);
    it->second.paused = false;
}

void AudioEngine::stopEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end()) return;
    // Halting only a channel this id still owns avoids cutting off a newer sound there.
    if (!silent_ && effectAlive(id, it->second)) Mix_HaltChannel(it->second.channel);
    effects_.erase(it);
}

void AudioEngine::pauseAllEffects() {
    ensureOpen();
    effectsPaused_ = true;
    if (!silent_) Mix_Pause(-1);
    for (auto& [id, e] : effects_) e.paused = true;
}

void AudioEngine::resumeAllEffects() {
    ensureOpen();
    effectsPaused_ = false;
    // Also resumes effects that were paused one by one through pauseEffect().
    if (!silent_) Mix_Resume(-1);
    for (auto& [id, e] : effects_) e.paused = false;
}

void AudioEngine::stopAllEffects() {
    ensureOpen();
    if (!silent_) Mix_HaltChannel(-1);
    effects_.clear();
}

void AudioEngine::unloadEffect(const std::string& path) {
    // Looks the path up directly rather than through resolve(), so unloading an unknown file does
    // not raise missingFiles.
    std::string full = FileSystem::instance().fullPathForFilename(path);
    auto it = chunks_.find(full);
    if (it == chunks_.end()) return;
    if (it->second) {
        // A chunk must not be freed while a channel plays it.
        for (int ch = 0; ch < int(channelOwner_.size()); ++ch)
            if (Mix_GetChunk(ch) == it->second && Mix_Playing(ch)) Mix_HaltChannel(ch);
        Mix_FreeChunk(it->second);
    }
    chunks_.erase(it);
}

void AudioEngine::setEffectsVolume(float volume) {
    ensureOpen();
    effectsVolume_ = std::clamp(volume, 0.f, 1.f);
    if (silent_) return;
    // Each effect keeps its own gain, so the volumes multiply: gain 0.5 at volume 0.5 sets 32 of
    // 128.
    for (auto& [id, e] : effects_)
        if (effectAlive(id, e)) Mix_Volume(e.channel, mixVolume(e.gain * effectsVolume_));
}

void AudioEngine::end() {
    if (!opened_) return;
    if (!silent_) {
        // Playback stops before the sounds are freed, and they are freed before the mixer closes.
        // Volumes, stats and nextId_ survive, so ids from before do not soon match new effects.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    chunks_.clear();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicFullPath_.clear();
    musicState_ = MusicState::Stopped;
    effects_.clear();
    effectsPaused_ = false;
    if (!silent_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    channelOwner_.clear();
    opened_ = false;
    silent_ = silentForced_;  // the next open looks at the device again
}

}  // namespace engine
