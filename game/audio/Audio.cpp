/*
 * Turns game requests for music and sound into calls on one replaceable output. Music goes through
 * playMusic(), which respects the music switch; effects pass the effect switch and then a repeat
 * guard keyed by sound. The guard runs down only through updateSound(), so that needs calling with
 * the elapsed time. The preload part lists audio files by folder and hands single paths to the
 * output.
 */
#include "audio/Audio.h"

#include <algorithm>
#include <filesystem>

#include "app/GameNames.h"
#include "app/globals_data.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

bool Audio::isNoMusic = true;
bool Audio::isNoEffe = true;
Audio* Audio::m_instance = nullptr;

namespace {

const char* const kSoundDir = "music/sound/";

// A local static is built on first use, so the output does not depend on the order in which static
// objects are initialised.
std::unique_ptr<AudioOutput>& installedOutput() {
    static std::unique_ptr<AudioOutput> out;
    return out;
}

}  // namespace

PrepareType* PrepareType::create(int type, const std::string& path) {
    auto* p = new PrepareType(type, path);
    p->autorelease();
    return p;
}

// Built on demand, so after setOutput(nullptr) the next call creates the engine's output again.
AudioOutput& Audio::output() {
    auto& out = installedOutput();
    if (!out) out = makeEngineAudioOutput();
    return *out;
}

// The caller takes ownership of the previous output, which is null if none had been installed or
// used yet.
std::unique_ptr<AudioOutput> Audio::setOutput(std::unique_ptr<AudioOutput> out) {
    auto old = std::move(installedOutput());
    installedOutput() = std::move(out);
    return old;
}

Audio* Audio::getInstance() {
    if (!m_instance) m_instance = new Audio();
    return m_instance;
}

// Levels 0 to 35 each have a case, so the default takes -1 and ids outside the table. The boss
// track falls on the last level of each six: 5, 11, 17 and so on up to 35.
std::string Audio::gameBGMForLevel(int level) {
    switch (level) {
        case 0:
        case 8:
        case 14:
        case 25:
        case 31:
            return "music/bgsound/2senling";
        case 1:
        case 9:
        case 12:
        case 19:
        case 26:
        case 30:
            return "music/bgsound/3yewan";
        case 2:
        case 10:
        case 16:
        case 20:
        case 24:
        case 32:
            return "music/bgsound/4dongku";
        case 3:
        case 6:
        case 15:
        case 18:
        case 27:
            return "music/bgsound/6shanjian";
        case 4:
        case 28:
        case 33:
        case 34:
            return "music/bgsound/5huoshan";
        case 5:
        case 11:
        case 17:
        case 23:
        case 29:
        case 35:
            return "music/bgsound/9boss";
        case 7:
        case 13:
            return "music/bgsound/8daoguan";
        case 21:
        case 22:
            return "music/bgsound/7longgong";
        default:
            return "music/bgsound/2senling";  // the prologue and the endless stages
    }
}

void Audio::playMusic(const std::string& track) {
    output().playBackgroundMusic(track + _mformat, true);
    // With music off the track is loaded but held, so switching music on
    // later plays this track.
    if (!isNoMusic) output().pauseBackgroundMusic();
}

void Audio::playAllBGM() { playMusic("music/bgsound/0kaichang"); }
void Audio::playUIBGM() { playMusic("music/bgsound/1ui"); }
void Audio::playGameBGM() { playMusic(gameBGMForLevel(GlobalsData::_curLevel)); }

void Audio::playUISound(int n) {
    if (!isNoEffe) return;
    std::string path;
    switch (n) {
        case 0:
            path = "music/uisound/button";
            break;
        case 1:
            // The drawn variant is part of the guard key, so hit1 does not hold back hit2, while
            // hit1 cannot restart within its own window.
            path = "music/uisound/hit" + std::to_string(engine::Random::next() % 3);
            break;
        case 2:
            path = "music/uisound/win";
            break;
        case 3:
            path = "music/uisound/lose";
            break;
        case 4:
            path = "music/uisound/txtankuang";
            break;
        case 5:
            path = "music/uisound/lianzhi";
            break;
        case 6:
            path = "music/uisound/getgold";
            break;
        case 7:
            path = "music/uisound/getitem";
            break;
        default:
            // Unknown numbers stay silent and leave no entry in the guard.
            return;
    }
    path += _mformat;
    playEffectFile(path, path);
}

void Audio::playDySound(const std::string& name) {
    if (!isNoEffe || name.empty()) return;
    // The guard key here is the bare name, while interface sounds use their whole path.
    playEffectFile(kSoundDir + name + _mformat, name);
}

void Audio::playEffectFile(const std::string& path, const std::string& key) {
    if (isSetSoundCount(key)) output().playEffect(path, false, 1.f, 0.f, 1.f);
}

// Tests and claims in one step: a true result has already started the window, so call it only when
// the sound will really be played. A first request stores 0.1 and passes; one 0.04 s later finds
// 0.06 left and is refused without extending the window; after 0.1 s the entry is 0 and the next
// request passes.
bool Audio::isSetSoundCount(const std::string& key) {
    auto it = soundCount_.find(key);
    if (it == soundCount_.end()) {
        soundCount_.emplace(key, kRepeatWindow);
        return true;
    }
    if (it->second > 0.f) return false;
    it->second = kRepeatWindow;
    return true;
}

// 0 means the sound was played and may start again, which differs from -1 for a key without an
// entry.
float Audio::soundCountFor(const std::string& key) const {
    auto it = soundCount_.find(key);
    return it == soundCount_.end() ? -1.f : it->second;
}

void Audio::updateSound(float dt) {
    // Expired entries stay in the map at 0 and are reused by the next request for the same key.
    for (auto& [key, left] : soundCount_) {
        left -= dt;
        // A little slack so that ten 0.01 s steps count as the whole window.
        if (left <= 1e-6f) left = 0.f;
    }
}

void Audio::clearSoundCount() { soundCount_.clear(); }

// The argument is the wanted state of the music: true resumes, false pauses.
void Audio::pause(bool on) {
    isNoMusic = on;
    if (!on) {
        output().pauseBackgroundMusic();
    } else {
        output().resumeBackgroundMusic();
        // Switching music on starts the track from its beginning, unlike onEnterForeground(),
        // which continues where it stopped.
        output().rewindBackgroundMusic();
    }
}

void Audio::pauseEffe(bool on) {
    isNoEffe = on;
    // The flag blocks new effects; these calls deal with the ones already sounding.
    if (!on) {
        output().pauseAllEffects();
    } else {
        output().resumeAllEffects();
    }
}

void Audio::onEnterBackground() {
    if (isNoMusic) output().pauseBackgroundMusic();
}

void Audio::onEnterForeground() {
    // Without the test, coming back to the game would start music the player had switched off.
    if (isNoMusic) output().resumeBackgroundMusic();
}

// Records are appended and the list is not cleared. Their paths are relative to the root, such as
// "music/sound/" plus the file name, so a file found under two roots appears twice with the same
// path.
void Audio::getPrepareData(engine::RefVector<PrepareType>& list) {
    struct Folder {
        const char* dir;
        int type;
    };
    const Folder folders[] = {{"music/bgsound", 0}, {"music/sound", 1}, {"music/uisound", 1}};
    auto& files = engine::FileSystem::instance();
    // The default path first, then the added search paths, in their order.
    // Absolute, so that a listing never falls back to the search paths.
    std::error_code ec;
    std::string def =
        std::filesystem::absolute(files.getDefaultPath().empty() ? "." : files.getDefaultPath(), ec)
            .lexically_normal()
            .string();
    if (!def.empty() && def.back() != '/') def += '/';
    std::vector<std::string> roots{def};
    for (const std::string& p : files.getSearchPaths())
        roots.push_back(!p.empty() && p[0] == '/' ? p : def + p);
    for (const std::string& root : roots) {
        std::string base = root;
        if (!base.empty() && base.back() != '/') base += '/';
        for (const Folder& f : folders) {
            std::vector<std::string> names;
            getFilePathAtVec(names, base + f.dir, 0);
            for (const std::string& name : names) {
                list.pushBack(PrepareType::create(f.type, std::string(f.dir) + "/" + name));
            }
        }
    }
}

void Audio::getFilePathAtVec(std::vector<std::string>& names, const std::string& directory, int unused) {
    // The resources are plain folders here, not an application package:
    // list the directory itself, audio files only, in a stable order.
    std::vector<std::string> found = engine::FileSystem::instance().listDirectory(directory);
    std::sort(found.begin(), found.end());
    const std::string ext = _mformat;
    for (const std::string& name : found) {
        // The size test comes first so that the subtraction cannot wrap around; it also skips a
        // name that is nothing but the extension.
        if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
            names.push_back(name);
        }
    }
}

float Audio::preloadPercent(size_t done, size_t total) {
    // Catches an empty list before the division and caps the result: 3 of 12 gives 25, 13 of 12
    // gives 100.
    if (total == 0 || done >= total) return 100.f;
    return 100.f * float(done) / float(total);
}

// The path is passed on as it is, so it needs folder and extension, as in the PrepareType records.
void Audio::uploadMusic(const std::string& path) { output().preloadBackgroundMusic(path); }
void Audio::uploadEffect(const std::string& path) { output().preloadEffect(path); }

// Both switches are turned off while the output still runs, and only then is it ended. Pointers
// obtained from getInstance() are invalid afterwards.
void Audio::end() {
    Audio* audio = getInstance();
    audio->pause(false);
    audio->pauseEffe(false);
    output().end();
    delete audio;
    m_instance = nullptr;
}
