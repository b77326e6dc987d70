// The audio manager: the repeat guard, the switches, the track table, the
// interface sounds, the preload list and the shutdown.

#include "audio/Audio.h"

#include <gtest/gtest.h>

#include "app/globals_data.h"
#include "engine/core/file_system.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "recording_output.h"

namespace {

using Calls = std::vector<std::string>;

// Members are built in the order they are declared, so the recording output is in place and both
// switches are on before the manager is fetched. On the way out the pool is drained in TearDown,
// while the output is still installed.
class AudioTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }
    ScopedRecordingOutput rec;
    Audio* audio = Audio::getInstance();
};

TEST_F(AudioTest, OneSoundPerTenthOfASecond) {
    // Two enemies hit in the same frame with the same sound.
    audio->playDySound("hit_monster");
    // No updateSound has run since the first call, so the guard still holds this name and the
    // second request is dropped.
    audio->playDySound("hit_monster");
    EXPECT_EQ(rec.out->effects(), Calls{"music/sound/hit_monster.ogg"});
    // Four frames later (0.08 s) it is still held back ...
    for (int i = 0; i < 4; ++i) audio->updateSound(0.02f);
    audio->playDySound("hit_monster");
    EXPECT_EQ(rec.out->effects().size(), 1u);
    // ... the fifth frame completes the 0.1 s and the next hit plays.
    audio->updateSound(0.02f);
    // Five steps of 0.02 s use up the window of 0.1 s. The entry then reads 0 and stays in the
    // table, and a sound whose entry reads 0 may play again.
    EXPECT_EQ(audio->soundCountFor("hit_monster"), 0.f);
    audio->playDySound("hit_monster");
    EXPECT_EQ(rec.out->effects(), (Calls{"music/sound/hit_monster.ogg", "music/sound/hit_monster.ogg"}));
    EXPECT_FLOAT_EQ(audio->soundCountFor("hit_monster"), Audio::kRepeatWindow);
}

TEST_F(AudioTest, GuardAnswersAndClears) {
    EXPECT_TRUE(audio->isSetSoundCount("a"));
    EXPECT_FALSE(audio->isSetSoundCount("a"));
    EXPECT_TRUE(audio->isSetSoundCount("b")) << "keys are guarded separately";
    audio->updateSound(0.5f);
    // A step of 0.5 s is longer than the window, yet the count stops at 0. The value -1 read
    // further down means something else: the key has no entry at all. Both let the sound play.
    EXPECT_EQ(audio->soundCountFor("a"), 0.f) << "never below zero";
    EXPECT_TRUE(audio->isSetSoundCount("a"));
    audio->clearSoundCount();
    EXPECT_EQ(audio->soundCountFor("a"), -1.f);
    EXPECT_TRUE(audio->isSetSoundCount("a"));
}

TEST_F(AudioTest, EffectsOffPlayNothingAndLeaveTheGuardAlone) {
    // The argument is the new state, so false switches effects off. Despite its name, isNoEffe is
    // true while effects may play and false while they are off.
    audio->pauseEffe(false);
    EXPECT_EQ(rec.out->calls, Calls{"pauseEffects"});
    EXPECT_FALSE(Audio::isNoEffe);
    audio->playDySound("fire");
    audio->playUISound(0);
    EXPECT_TRUE(rec.out->effects().empty());
    // A sound refused by the switch must not start its window, or it would still be held back just
    // after effects return. The button sound below plays at once for that reason.
    EXPECT_EQ(audio->soundCountFor("fire"), -1.f);
    EXPECT_EQ(audio->soundCountFor("music/uisound/button.ogg"), -1.f);

    audio->pauseEffe(true);
    EXPECT_EQ(rec.out->calls.back(), "resumeEffects");
    audio->playUISound(0);
    EXPECT_EQ(rec.out->effects(), Calls{"music/uisound/button.ogg"});
}

TEST_F(AudioTest, InterfaceSoundTable) {
    const Calls expected = {"music/uisound/button.ogg",     "",
                            "music/uisound/win.ogg",        "music/uisound/lose.ogg",
                            "music/uisound/txtankuang.ogg", "music/uisound/lianzhi.ogg",
                            "music/uisound/getgold.ogg",    "music/uisound/getitem.ogg"};
    for (int n = 0; n < 8; ++n) {
        // Number 1 picks one of several hit sounds at random, so it has no fixed path to compare
        // and is covered by the next test.
        if (n == 1) continue;
        rec.out->calls.clear();
        audio->playUISound(n);
        EXPECT_EQ(rec.out->effects(), Calls{expected[n]}) << "sound " << n;
    }
    rec.out->calls.clear();
    audio->playUISound(8);
    audio->playUISound(-1);
    EXPECT_TRUE(rec.out->calls.empty()) << "unknown numbers play nothing";
}

TEST_F(AudioTest, HitSoundsAreGuardedByTheirFullPath) {
    engine::Random::seed(7);
    // Time never advances in this loop, so no window runs out and at most three of the 40 requests
    // can be heard, one for each path.
    for (int i = 0; i < 40; ++i) audio->playUISound(1);
    Calls played = rec.out->effects();
    // Each of hit0..hit2 plays once at most within the window, all paths valid.
    std::sort(played.begin(), played.end());
    // adjacent_find only sees equal neighbours, which is why the list was sorted first.
    EXPECT_TRUE(std::adjacent_find(played.begin(), played.end()) == played.end());
    // Two or more plays show that the guard works on the chosen path: one guard for number 1 as a
    // whole would have let a single sound through.
    EXPECT_GE(played.size(), 2u);
    for (const auto& p : played) {
        EXPECT_TRUE(p == "music/uisound/hit0.ogg" || p == "music/uisound/hit1.ogg" ||
                    p == "music/uisound/hit2.ogg")
            << p;
    }
}

TEST_F(AudioTest, TrackByLevel) {
    struct Case {
        int level;
        const char* track;
    };
    // Negative and very high levels do not fail but get 2senling, the track that levels 0 and 31
    // also use.
    for (Case c : {Case{0, "2senling"}, Case{31, "2senling"}, Case{1, "3yewan"}, Case{30, "3yewan"},
                   Case{2, "4dongku"}, Case{32, "4dongku"}, Case{3, "6shanjian"}, Case{27, "6shanjian"},
                   Case{4, "5huoshan"}, Case{34, "5huoshan"}, Case{5, "9boss"}, Case{35, "9boss"},
                   Case{7, "8daoguan"}, Case{13, "8daoguan"}, Case{21, "7longgong"}, Case{22, "7longgong"},
                   Case{36, "2senling"}, Case{-1, "2senling"}, Case{1000, "2senling"}}) {
        EXPECT_EQ(Audio::gameBGMForLevel(c.level), std::string("music/bgsound/") + c.track)
            << "level " << c.level;
    }
    GlobalsData::_curLevel = 21;
    audio->playGameBGM();
    GlobalsData::_curLevel = 0;
    // gameBGMForLevel gives the path without an ending; playGameBGM adds .ogg and asks for a loop.
    EXPECT_EQ(rec.out->calls, Calls{"music music/bgsound/7longgong.ogg loop"});
}

TEST_F(AudioTest, MusicOffHoldsTheTrackAndSwitchingOnRestartsIt) {
    audio->pause(false);
    EXPECT_FALSE(Audio::isNoMusic);
    rec.out->calls.clear();
    GlobalsData::_curLevel = 5;
    audio->playGameBGM();
    GlobalsData::_curLevel = 0;
    // With music off the track is still started and then paused at once. The output therefore
    // holds the right track, and switching music on only has to resume it and rewind it to the
    // beginning.
    EXPECT_EQ(rec.out->calls, (Calls{"music music/bgsound/9boss.ogg loop", "pauseMusic"}));
    rec.out->calls.clear();
    audio->pause(true);
    EXPECT_TRUE(Audio::isNoMusic);
    EXPECT_EQ(rec.out->calls, (Calls{"resumeMusic", "rewindMusic"}));

    rec.out->calls.clear();
    audio->playAllBGM();
    audio->playUIBGM();
    // With music on again, no pause follows either start.
    EXPECT_EQ(rec.out->calls,
              (Calls{"music music/bgsound/0kaichang.ogg loop", "music music/bgsound/1ui.ogg loop"}));
}

TEST_F(AudioTest, PreloadListsEverySearchPathsAudioFiles) {
    auto& files = engine::FileSystem::instance();
    // The file system object is shared by the whole process, so its paths are kept here and put
    // back before the test ends.
    std::string oldDefault = files.getDefaultPath();
    auto oldPaths = files.getSearchPaths();
    files.setDefaultPath(JW_SOURCE_DIR "/tests/game_audio/fixtures/root");
    files.setSearchPaths({"res", "resui"});

    engine::RefVector<PrepareType> list;
    audio->getPrepareData(list);
    std::vector<std::pair<int, std::string>> got;
    for (auto* p : list) got.emplace_back(p->getType(), p->getPath());
    // Type 0 stands for background music and type 1 for effects, which covers both the sound and
    // the uisound folders. The comparison also fixes the order of the list.
    EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{0, "music/bgsound/0kaichang.ogg"},
                                                             {1, "music/sound/fire.ogg"},
                                                             {1, "music/uisound/button.ogg"},
                                                             {1, "music/uisound/win.ogg"}}));

    // Nothing to preload: an empty list, and the progress reads complete.
    files.setDefaultPath(JW_SOURCE_DIR "/tests/game_audio/fixtures/root/resui");
    files.setSearchPaths({});
    engine::RefVector<PrepareType> none;
    audio->getPrepareData(none);
    EXPECT_TRUE(none.empty());
    // A total of zero would otherwise mean dividing by zero; it counts as finished, so 100. One of
    // four gives 25.
    EXPECT_EQ(Audio::preloadPercent(0, 0), 100.f);
    EXPECT_EQ(Audio::preloadPercent(1, 4), 25.f);

    files.setDefaultPath(oldDefault);
    files.setSearchPaths(oldPaths);

    audio->uploadMusic("music/bgsound/0kaichang.ogg");
    audio->uploadEffect("music/sound/fire.ogg");
    EXPECT_EQ(rec.out->calls,
              (Calls{"preloadMusic music/bgsound/0kaichang.ogg", "preloadEffect music/sound/fire.ogg"}));
}

TEST_F(AudioTest, EndStopsEverythingAndFreesTheManager) {
    // This frees the manager that the fixture's audio pointer refers to, so from here on the test
    // goes only through Audio's static functions.
    Audio::end();
    EXPECT_EQ(rec.out->calls, (Calls{"pauseMusic", "pauseEffects", "end"}));
    EXPECT_FALSE(Audio::hasInstance());
    // The two switches are static and stay off after the manager is gone. The fixture's output
    // guard turns them on again.
    EXPECT_FALSE(Audio::isNoMusic);
    EXPECT_FALSE(Audio::isNoEffe);
    EXPECT_NE(Audio::getInstance(), nullptr) << "a later use makes a new manager";
}

}  // namespace
