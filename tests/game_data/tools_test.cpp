/*
 * Checks the helpers that need no scene: chance draws, number and time formatting, the day number
 * and text lookups. Chance is made exact by swapping the random source for a counter, while the
 * clock is bracketed by readings taken before and after. The lookup tests use the data
 * environment, one with its default files and one with a scratch folder whose file is rewritten
 * between calls.
 */
#include "data/Tools.h"

#include <ctime>
#include <fstream>

#include "data/GameRandom.h"
#include "game_data_env.h"

using ToolsTest = DataEnvTest;

TEST(IsHappened, DrawIsAtMostA) {
    long next = 0;
    gamerandom::setSourceForTesting([&] { return next++; });
    struct Case {
        // A draw equal to a still wins, so 30 wins on 0 to 30, which is 31 times. Zero is the
        // exception: it wins nothing even on draw 0, as do negative values.
        int a, b, wins;  // over the draws 0..99
    } cases[] = {{30, 100, 31}, {0, 100, 0}, {-5, 100, 0}, {100, 100, 100}, {99, 100, 100}, {1, 100, 2}};
    for (const auto& c : cases) {
        int wins = 0;
        next = 0;
        for (int i = 0; i < 100; ++i) wins += Tools::isHappened(c.a, c.b);
        EXPECT_EQ(wins, c.wins) << c.a << "/" << c.b;
    }
    // The counter captures a local variable by reference, so it must be removed before the test
    // returns.
    gamerandom::setSourceForTesting(nullptr);
    // The real generator reproduces a seeded run.
    gamerandom::seed(1234);
    long first = gamerandom::next();
    gamerandom::seed(1234);
    EXPECT_EQ(gamerandom::next(), first);
}

TEST(Numbers, TextForms) {
    EXPECT_EQ(Tools::intToString(-42), "-42");
    EXPECT_EQ(Tools::floatToString(0.72f), "0.7");
    EXPECT_EQ(Tools::floatToString(1.0f), "1.0");
    EXPECT_EQ(Tools::floatToString(-3.26f), "-3.3");
    struct Case {
        float seconds;
        // Fractions of a second are cut, not rounded: 65.7 gives 65, shown as 1:05. Minutes run
        // past 59 without an hour part, and a slightly negative time shows as zero.
        const char* text;
    } cases[] = {{65.7f, "1:05"}, {600.f, "10:00"},  {0.f, "0:00"},   {59.99f, "0:59"},
                 {125.f, "2:05"}, {3600.f, "60:00"}, {-0.02f, "0:00"}};
    for (const auto& c : cases) EXPECT_EQ(Tools::countDownText(c.seconds), c.text) << c.seconds;
}

TEST(Time, DayNumberIsSecondsOverADay) {
    long long before = std::time(nullptr);
    int day = Tools::getSystemTimeDay();
    long long after = std::time(nullptr);
    // Two bounds keep the check valid if midnight UTC passes between the readings.
    EXPECT_GE(day, before / 86400);
    EXPECT_LE(day, after / 86400);
    EXPECT_GE(Tools::getCurrentTime(), before);
}

TEST_F(ToolsTest, TextTableLookups) {
    EXPECT_EQ(Tools::getUTF8String("wukong"), "悟空");
    EXPECT_EQ(Tools::getUTF8String("fangyu"), "DEF");
    EXPECT_EQ(Tools::getUTF8String("count"), "12");
    EXPECT_EQ(Tools::getUTF8String("no such key"), "");
}

TEST_F(ToolsTest, TextTableFollowsTheFileOnDisk) {
    std::filesystem::create_directories(dir_ + "res/font");
    engine::FileSystem::instance().setDefaultPath(dir_ + "res/");
    const std::string file = dir_ + "res/font/utf8strings.xml";
    auto write = [&](const std::string& value) {
        std::ofstream(file) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key><string>"
                            << value << "</string></dict></plist>";
    };
    write("one");
    EXPECT_EQ(Tools::getUTF8String("k"), "one");
    write("second value");
    EXPECT_EQ(Tools::getUTF8String("k"), "second value");
    // A file cut off in mid-element must give an empty result and a log line, not the value read
    // earlier.
    std::ofstream(file) << "<plist><dict><key>k</key><string>broken";
    EXPECT_EQ(Tools::getUTF8String("k"), "");
    EXPECT_TRUE(logged("font/utf8strings.xml"));
    std::filesystem::remove(file);
    EXPECT_EQ(Tools::getUTF8String("k"), "");
}
