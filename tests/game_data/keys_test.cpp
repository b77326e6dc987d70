/*
 * Checks the player settings that GameData keeps under single keys in the key-value store: how
 * keys are named, what is answered before anything is stored, and what comes back after a restart.
 * Values go in through GameData's setters and are then looked at from two sides, as the raw key
 * through kv() and through the getters of a new instance. restart() reloads the settings file, so
 * a value that had stayed in memory would be caught there. Some setters replace, others add to the
 * stored value, which is why several are called twice.
 */
#include "game_data_env.h"

using KeysTest = DataEnvTest;

namespace {
// Reads the store directly, so that a wrong key name shows up even when setter and getter agree on
// it.
engine::KeyValueStore& kv() { return engine::KeyValueStore::instance(); }
}  // namespace

// Difficulty 0 leaves its part out of the key. The word between the two numbers keeps keys apart:
// without it, difficulty 1 level 2 would become "levelpass12", the key of difficulty 0 level 12.
TEST(LevelKey, DifficultyPartSitsBetweenTextAndLevel) {
    struct Case {
        const char* base;
        int difficulty, level;
        const char* key;
    } cases[] = {
        {"levelpass", 0, 12, "levelpass12"}, {"levelpass", 1, 12, "levelpass1diff12"},
        {"levelpass", 0, 0, "levelpass0"},   {"leveleval", 1, 35, "leveleval1diff35"},
        {"leveleval", 0, 4, "leveleval4"},   {"levelpass", 2, 3, "levelpass2diff3"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameData::levelKey(c.base, c.difficulty, c.level), c.key);
}

TEST_F(KeysTest, FreshInstallationDefaults) {
    GameData* g = GameData::getInstance();
    for (int d = 0; d < 2; ++d)
        for (int l = 0; l < 36; ++l) {
            // The first level starts at 50 in both difficulties and the others at 0, while an
            // evaluation of -1 stands for none stored.
            EXPECT_EQ(g->getLevelPass(d, l), l == 0 ? 50 : 0) << d << "/" << l;
            EXPECT_EQ(g->getEval(d, l), -1) << d << "/" << l;
        }
    EXPECT_TRUE(g->getIsShiWan());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g->getPropNum(i), 3);
        EXPECT_FALSE(g->getGiveEq(i));
        EXPECT_EQ(g->getHeroExp(i), 0.f);
    }
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g->getLengthRank(i), 0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(g->getRefiningIsOpen(i));
        EXPECT_FALSE(g->getRefDrawIsDrop(i));
        EXPECT_FALSE(g->getTeachbool(i));
        EXPECT_FALSE(g->getIsGetAward(i));
    }
    EXPECT_EQ(g->getEndlessWave(), 0);
    EXPECT_EQ(g->getClockTime(), 0.f);
    // Out-of-range questions get the neutral answer, not a stray read.
    EXPECT_EQ(g->getLevelPass(2, 0), 0);
    // Levels run from 0 to 35 and props from 0 to 2, so 36 and 3 are the first indexes past the
    // end.
    EXPECT_EQ(g->getEval(0, 36), -1);
    EXPECT_EQ(g->getPropNum(3), 0);
}

TEST_F(KeysTest, SettersWriteTheirKeyAndSurviveARestart) {
    GameData* g = GameData::getInstance();
    g->saveLevelPass(1, 4, 100);
    EXPECT_EQ(kv().getIntegerForKey("levelpass1diff4"), 100);
    // Progress in difficulty 1 must not leak into the key of difficulty 0.
    EXPECT_FALSE(kv().hasKey("levelpass4"));
    g->saveLevelPass(0, 4, 100);
    EXPECT_EQ(kv().getIntegerForKey("levelpass4"), 100);
    g->saveEval(1, 7, 3);
    EXPECT_EQ(kv().getIntegerForKey("leveleval1diff7"), 3);
    g->saveLevelPass(2, 4, 100);  // no row for difficulty 2
    EXPECT_FALSE(kv().hasKey("levelpass2diff4"));

    // This setter adds its argument to the total: 180 + 180 = 360.
    g->saveMaxClockTime(180);
    g->saveMaxClockTime(180);
    EXPECT_EQ(g->getMaxClockTime(), 360.f);
    // The clock time is replaced instead, even by a smaller value. The fractions used here are
    // exact in binary, so comparing floats for equality is sound.
    g->saveClockTime(42.5f);
    g->saveClockTime(12.25f);
    // The prop setters take a change, not a new value: 3 - 2 = 1 prop left, and level 0 + 4 + 1 =
    // 5.
    g->savePropNum(1, -2);
    g->savePropLevel(6, 4);
    g->savePropLevel(6, 1);
    g->saveHeroExp(2, 77.5f);
    g->saveGiveEq(0, true);
    // Setters that take just an index can only switch their flag on.
    g->saveRefiningIsOpen(5);
    g->saveRefDrawIsDrop(0);
    g->saveTeachbool(3);
    g->saveIsShiWan(false);
    g->saveEndlessWave(9);
    g->saveVarDay(20000);
    g->saveSignedInDayNum(4);
    g->saveRankingVarDay(19999);
    g->saveSignWeekDay(2);
    g->saveIsDiffScelect(true);
    g->saveIsShowEndless(true);
    // The returned storage is changed in place, and the new values reach the store with the save
    // call below.
    g->getSystemVariates()[49] = -7;
    g->getSystemVariates()[0] = 3;
    g->saveSystemVariates();

    struct KeyCase {
        const char* key;
        int value;
    } ints[] = {{"_maxclocktime", 360}, {"propnum1", 1},    {"proplev6", 5},           {"EndlessWave", 9},
                {"z_varday", 20000},    {"z_signediny", 4}, {"ranking_varday", 19999}, {"z_weekday", 2},
                {"systemVar49", -7},    {"systemVar0", 3}};
    // The default -999 differs from each expected value, so a key that was not written cannot pass
    // by accident.
    for (const auto& c : ints) EXPECT_EQ(kv().getIntegerForKey(c.key, -999), c.value) << c.key;
    for (const char* key :
         {"z_give0", "z_refiningopen5", "z_isdroprefdraw0", "teach3", "isdiffscelect", "isShowEndless"})
        EXPECT_TRUE(kv().getBoolForKey(key, false)) << key;
    // The default is the opposite of the expected value here too; with false, a missing key would
    // go unnoticed.
    EXPECT_FALSE(kv().getBoolForKey("z_isshiwan", true));
    EXPECT_EQ(kv().getFloatForKey("_heroexp2"), 77.5f);
    EXPECT_EQ(kv().getFloatForKey("_clocktime"), 12.25f);

    // The old instance is destroyed by the restart, so g has to be assigned again before it is
    // used.
    g = restart();
    EXPECT_EQ(g->getLevelPass(1, 4), 100);
    EXPECT_EQ(g->getLevelPass(0, 4), 100);
    EXPECT_EQ(g->getEval(1, 7), 3);
    EXPECT_EQ(g->getMaxClockTime(), 360.f);
    EXPECT_EQ(g->getClockTime(), 12.25f);
    EXPECT_EQ(g->getPropNum(1), 1);
    EXPECT_EQ(g->getPropLevel(6), 5);
    EXPECT_EQ(g->getHeroExp(2), 77.5f);
    EXPECT_TRUE(g->getGiveEq(0));
    EXPECT_FALSE(g->getGiveEq(1));
    EXPECT_TRUE(g->getRefiningIsOpen(5));
    EXPECT_TRUE(g->getRefDrawIsDrop(0));
    EXPECT_TRUE(g->getTeachbool(3));
    EXPECT_FALSE(g->getIsShiWan());
    EXPECT_EQ(g->getEndlessWave(), 9);
    EXPECT_EQ(g->getVarDay(), 20000);
    EXPECT_EQ(g->getSignedInDayNum(), 4);
    EXPECT_EQ(g->getRankingVarDay(), 19999);
    EXPECT_EQ(g->getSignWeekDay(), 2);
    EXPECT_TRUE(g->getIsDiffScelect());
    EXPECT_TRUE(g->getIsShowEndless());
    EXPECT_EQ(g->getSystemVariates()[49], -7);
    // Reloading the script variables picks up the stored values again.
    g->getSystemVariates()[0] = 99;
    g->readSystemVariates();
    EXPECT_EQ(g->getSystemVariates()[0], 3);
}

// The ranking holds eight lengths. A new one is inserted at its place and the last drops out; one
// below the last changes nothing, and an equal one is kept as a second entry.
TEST_F(KeysTest, LengthRankInsertsInDescendingOrder) {
    GameData* g = GameData::getInstance();
    for (int v : {90, 80, 70, 60, 50, 40, 30, 20}) g->saveLengthRank(v);
    struct Case {
        int value;
        std::vector<int> after;
    } cases[] = {
        {65, {90, 80, 70, 65, 60, 50, 40, 30}},
        {10, {90, 80, 70, 65, 60, 50, 40, 30}},
        {100, {100, 90, 80, 70, 65, 60, 50, 40}},
        {70, {100, 90, 80, 70, 70, 65, 60, 50}},
    };
    // The cases build on each other, each starting from the list the previous one left: 65 pushes
    // out 20, then 10 is too small, 100 pushes out 30 and 70 pushes out 40.
    for (const auto& c : cases) {
        g->saveLengthRank(c.value);
        std::vector<int> got;
        for (int i = 0; i < 8; ++i) got.push_back(g->getLengthRank(i));
        EXPECT_EQ(got, c.after) << c.value;
    }
    g = restart();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g->getLengthRank(i), cases[3].after[static_cast<size_t>(i)]);
    EXPECT_EQ(kv().getIntegerForKey("rank0"), 100);
}

// Setting the group resets the six award flags. The second check, after the restart, shows that
// the reset was written as well and not just made in memory.
TEST_F(KeysTest, GroupChangeClearsTheRewardFlags) {
    GameData* g = GameData::getInstance();
    for (int i = 0; i < 6; ++i) g->saveIsGetAward(i);
    g->saveGroup(2);
    EXPECT_EQ(g->getGroup(), 2);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(g->getIsGetAward(i)) << i;
    g = restart();
    EXPECT_EQ(g->getGroup(), 2);
    EXPECT_EQ(kv().getIntegerForKey("z_groupindex"), 2);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(g->getIsGetAward(i)) << i;
}
