// The tables and text table shipped in res/ load without a complaint and
// hold what the start of a game needs.

#include "data/SpriteEquip.h"
#include "data/Tools.h"
#include "game_data_env.h"

// Runs on the shipped tables instead of the fixtures, with the same temporary save folder and log
// capture.
class RealContentTest : public DataEnvTest {
protected:
    // The base set-up goes first because it selects the fixture folder, which is replaced below.
    // If the content is absent, the skip leaves this function early and the test body does not
    // run.
    void SetUp() override {
        DataEnvTest::SetUp();
        if (!std::filesystem::exists(std::string(JW_SOURCE_DIR) + "/res/data/EquipsData.json"))
            GTEST_SKIP() << "no generated content in res/data";
        ReadData::destroyInstance();
        texttable::clearCache();
        engine::FileSystem::instance().setDefaultPath(std::string(JW_SOURCE_DIR) + "/");
        engine::FileSystem::instance().setSearchPaths({"res", "resui"});
    }
};

TEST_F(RealContentTest, TablesLoadAndCoverTheStart) {
    ReadData* d = ReadData::getInstance();
    // Fetching the instance comes first so that warnings from loading are already collected.
    // ADD_FAILURE does not stop the test, so they are listed together.
    for (const auto& p : problems_) ADD_FAILURE() << p;
    for (int hero = 0; hero < 3; ++hero) {
        EXPECT_NE(d->getPerson(0, hero), nullptr) << hero;
        for (int s = 0; s < 4; ++s) EXPECT_NE(d->getSkill(hero, s), nullptr) << hero << "/" << s;
    }
    // These are the five items a new save receives as gifts.
    for (int id : {31, 36, 41, 46, 51}) EXPECT_NE(d->getEquip(id), nullptr) << id;
    for (int level = 0; level < 36; ++level) {
        EXPECT_NE(d->getDrop(level), nullptr) << level;
        EXPECT_NE(d->getSceneData(level), nullptr) << level;
    }
    EXPECT_NE(d->getDrop(1000), nullptr);
    EXPECT_NE(d->getSceneData(100), nullptr);
    for (int g = 0; g <= 7; ++g) EXPECT_NE(d->getGoods(g), nullptr) << g;
    // Task ids run 0..N-1 without gaps.
    ASSERT_GE(d->getTaskCount(), 6);
    for (int t = 0; t < d->getTaskCount(); ++t) EXPECT_NE(d->getTaskData(t), nullptr) << t;
    for (const char* key : SpriteEquip::kLabelKeys) EXPECT_NE(Tools::getUTF8String(key), "") << key;
}
