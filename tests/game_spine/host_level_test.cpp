// The hosts' options that open a battle directly.

#include <gtest/gtest.h>

#include "hosts/common/game_host.h"
#include "hosts/common/host_options.h"
#include "spine_env.h"

// Checks how a request to open a battle travels from command-line words to game state. The first
// two tests call parseOptions alone, which gives either a set of options or an empty result with
// an error text. The fixture test hands the parsed options to openRequestedLevel, then reads the
// outcome back from GlobalsData and GameData, so it needs the resources and director that
// SpineEnvTest sets up.
TEST(HostLevelOptions, ParsesLevelDifficultyAndParty) {
    std::string error;
    auto o =
        hosts::parseOptions({"--headless", "--level", "7", "--difficulty", "1", "--heroes", "2,0"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->level, 7);
    EXPECT_EQ(o->difficulty, 1);
    EXPECT_EQ(o->heroes, (std::vector<int>{2, 0}));

    o = hosts::parseOptions({"--level", "-1", "--heroes", "1"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->level, -1);
    EXPECT_EQ(o->heroes, std::vector<int>{1});
    EXPECT_EQ(o->difficulty, 0);

    // Without --level the field tests false, although 0 is itself a level that can be asked for.
    o = hosts::parseOptions({"--headless"}, error);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->level);
}

TEST(HostLevelOptions, RejectsBadValues) {
    const std::vector<std::vector<std::string>> bad = {
        {"--level"},
        {"--level", "36"},
        {"--level", "-2"},
        {"--level", "x"},
        {"--level", "1", "--difficulty", "3"},
        {"--level", "1", "--heroes", "3"},
        {"--level", "1", "--heroes", "0,0"},
        {"--level", "1", "--heroes", "0,1,2"},
        {"--level", "1", "--heroes", "0,"},
        {"--level", "1", "--heroes", ""},
        {"--difficulty", "1"},  // without a level
        {"--heroes", "1"},
    };
    for (const auto& args : bad) {
        // Declared inside the loop so that a message from one row cannot satisfy the check for the
        // next.
        std::string error;
        EXPECT_FALSE(hosts::parseOptions(args, error)) << args.back();
        EXPECT_FALSE(error.empty());
    }
}

class HostOpenLevelTest : public SpineEnvTest {
protected:
    void TearDown() override {
        // Drained on both sides of the reset, so objects autoreleased earlier or during it are
        // gone before the base class releases the game data.
        engine::AutoreleasePool::instance().drain();
        engine::Director::instance().reset();
        engine::AutoreleasePool::instance().drain();
        SpineEnvTest::TearDown();
    }
};

TEST_F(HostOpenLevelTest, ALevelOpenedDirectlyIsPlayedAsOneAfterThePrologue) {
    // On a fresh save the prologue flag stands; a level opened from the
    // command line must not keep it (heroes that cannot die, every win graded
    // as the prologue's and no level progress saved).
    struct Case {
        int level;
        bool flagAfter;
    } cases[] = {{3, false}, {0, false}, {-1, true}};
    for (const Case& c : cases) {
        // Raised again for each case, because the case before may have cleared it.
        GameData::getInstance()->saveIsShiWan(true);
        std::string error;
        auto o = hosts::parseOptions({"--headless", "--level", std::to_string(c.level)}, error);
        ASSERT_TRUE(o) << error;
        EXPECT_TRUE(hosts::openRequestedLevel(*o));
        EXPECT_EQ(GlobalsData::_curLevel, c.level);
        EXPECT_EQ(GameData::getInstance()->getIsShiWan(), c.flagAfter) << c.level;
        // Reloads the flag from storage, so the second check covers the saved value and not just
        // the one in memory.
        GameData::getInstance()->readIsShiWan();
        EXPECT_EQ(GameData::getInstance()->getIsShiWan(), c.flagAfter) << "stored, level " << c.level;
        engine::AutoreleasePool::instance().drain();
        engine::Director::instance().reset();
    }
}
