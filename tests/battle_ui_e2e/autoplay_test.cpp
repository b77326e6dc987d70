// End to end, headless, from a fresh save: the bot starts at the logo, taps
// through the title and the intro, wins the prologue and then level 0; and a
// recorded run replays to the same state, while a doctored one is caught.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameReport.h"
#include "app/GameScene.h"
#include "app/globals_data.h"
#include "battle/GameRun.h"
#include "battle/SpriteHero.h"
#include "data/GameData.h"
#include "data/ReadData.h"
#include "engine/armature/armature_library.h"
#include "engine/core/clock.h"
#include "engine/core/file_system.h"
#include "engine/core/kv_store.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "hosts/common/game_host.h"
#include "script/Script.h"

namespace {

// Runs the whole game inside the test process through hosts::runHeadless and judges it by its exit
// code and by the JSON printed after the "SUMMARY " marker. The fixture's run() wipes the
// process-wide state, gives the run a save folder of its own, captures stdout and parses the
// summary into a HeadlessRun. report() then looks up entries in the summary's "report" object. The
// pointers it hands out lead into that document, so the HeadlessRun has to stay alive while they
// are used.
struct HeadlessRun {
    int code = -1;
    rapidjson::Document summary;
};

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the template must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/jw_autoplay_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // Resetting first means the writable path no longer names the folder when it is deleted.
        fresh();
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(dir_, ec);
    }
    // Every run starts like a new process.
    void fresh() {
        GameData::destroyInstance();
        ReadData::destroyInstance();
        GlobalsData::resetToDefaults();
        GameReport::clear();
        Script::setInScriptRunning(false);
        SpriteHero::bonusAttrPer = 0.f;
        // Battle statics a new process starts with.
        GameRun::setMoveOrder(0);
        GameRun::setAttOrder(0);
        GameRun::_blankscreenframesum = 0;
        GameScene::_endlessWaveCount = GameScene::_endlessBossCount = 0;
        engine::FileSystem::instance().setSearchPaths({});
        engine::FileSystem::instance().setWritablePath("");
        engine::Clock::clearFixed();
        // A recording starts with nothing loaded, as a new process does: what
        // is already in the caches loads in fewer frames.
        engine::ArmatureLibrary::instance().removeAll();
        engine::SpriteFrameCache::instance().removeUnusedSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
    }
    // The options come by value because three of them are overwritten here; the caller's copy
    // stays as it was. A different saveDir for each run keeps one run's progress out of the next.
    HeadlessRun run(hosts::HostOptions o, const std::string& saveDir) {
        fresh();
        o.headless = true;
        o.resourceRoot = JW_SOURCE_DIR;
        o.dataDir = dir_ + "/" + saveDir;
        // The settings store is read once per process: read this run's.
        std::filesystem::create_directories(o.dataDir);
        // fresh() has just blanked this path, so it must be set again before load() reads the
        // store.
        engine::FileSystem::instance().setWritablePath(o.dataDir + "/");
        engine::KeyValueStore::instance().load();
        testing::internal::CaptureStdout();
        HeadlessRun r;
        r.code = hosts::runHeadless(o);
        const std::string out = testing::internal::GetCapturedStdout();
        // Searching from the end picks the last marker, whatever the run logged before it.
        const size_t at = out.rfind("SUMMARY ");
        EXPECT_NE(at, std::string::npos) << out;
        if (at != std::string::npos) {
            // The marker is 8 characters long, and the JSON ends with its line. Without a newline,
            // find() gives npos and substr() keeps the rest.
            std::string json = out.substr(at + 8);
            json = json.substr(0, json.find('\n'));
            r.summary.Parse(json.c_str());
            EXPECT_FALSE(r.summary.HasParseError()) << json;
        }
        return r;
    }
    // Gives null when the summary was never parsed into an object, when it has no report, or when
    // the key is absent, so tests check the pointer before reading through it.
    static const rapidjson::Value* report(const HeadlessRun& r, const char* key) {
        if (!r.summary.IsObject() || !r.summary.HasMember("report")) return nullptr;
        const rapidjson::Value& rep = r.summary["report"];
        return rep.HasMember(key) ? &rep[key] : nullptr;
    }
    std::string dir_;
};

TEST_F(AutoplayTest, AFreshSaveWinsThePrologueThenLevelZero) {
    hosts::HostOptions o;
    o.seed = 20260101;
    o.frames = 20000;
    o.autoplay = true;
    // Level 0 is the last one the bot plays, which is why the run ends by itself.
    o.autoplayLast = 0;
    HeadlessRun r = run(o, "fresh");
    EXPECT_EQ(r.code, 0);
    ASSERT_TRUE(r.summary.IsObject());
    EXPECT_TRUE(r.summary["ended"].GetBool()) << "the flow ends the run once level 0 is cleared";
    const rapidjson::Value* battles = report(r, "battles");
    ASSERT_NE(battles, nullptr);
    ASSERT_TRUE(battles->IsArray());
    // The battles are listed in the order played, so entry 0 is the prologue, which carries level
    // -1, and entry 1 is level 0.
    ASSERT_EQ(battles->Size(), 2u);
    const rapidjson::Value& prologue = (*battles)[0];
    EXPECT_EQ(prologue["level"].GetInt(), -1);
    EXPECT_STREQ(prologue["result"].GetString(), "win");
    EXPECT_EQ(prologue["grade"].GetInt(), 4) << "the prologue always ends in a double S";
    const rapidjson::Value& level0 = (*battles)[1];
    EXPECT_EQ(level0["level"].GetInt(), 0);
    EXPECT_EQ(level0["difficulty"].GetInt(), 0);
    EXPECT_STREQ(level0["result"].GetString(), "win");
    EXPECT_GE(level0["grade"].GetInt(), 0);
    EXPECT_GT(level0["frames"].GetInt(), 100);
    EXPECT_GT(level0["gameTime"].GetDouble(), 2.0);
    // The save store took the progress.
    GameData* data = GameData::getInstance();
    EXPECT_FALSE(data->getIsShiWan());
    EXPECT_EQ(data->getLevelPass(0, 0), 100);
    EXPECT_EQ(data->getLevelPass(0, 1), 50);
}

// Makes three runs with separate save folders: one records, one replays the file untouched, and
// one replays it with a line missing.
TEST_F(AutoplayTest, ARecordedBattleReplaysToTheSameStateAndADoctoredOneIsCaught) {
    const std::string file = dir_ + "/level0.replay";
    hosts::HostOptions o;
    o.seed = 77;
    o.frames = 8000;
    o.autoplay = true;
    o.level = 0;
    o.recordFile = file;
    HeadlessRun recorded = run(o, "a");
    ASSERT_EQ(recorded.code, 0);
    // Points into recorded.summary, which stays in scope until the comparison with the replay's
    // hash further down.
    const rapidjson::Value* hash = report(recorded, "stateHash");
    ASSERT_NE(hash, nullptr);
    const rapidjson::Value* battles = report(recorded, "battles");
    ASSERT_TRUE(battles && battles->Size() == 1u);
    EXPECT_STREQ((*battles)[0]["result"].GetString(), "win");

    // Seed, level and autoplay are not set here, so the replay gets nothing of the recorded run's
    // set-up from these options but the file.
    hosts::HostOptions again;
    again.replayFile = file;
    HeadlessRun replayed = run(again, "b");
    EXPECT_EQ(replayed.code, 0);
    const rapidjson::Value* check = report(replayed, "replay");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE((*check)["matched"].GetBool());
    // A replay that compared next to nothing could also report a match, so a minimum of checks is
    // asked for.
    EXPECT_GT((*check)["checked"].GetInt(), 10);
    ASSERT_NE(report(replayed, "stateHash"), nullptr);
    EXPECT_STREQ(report(replayed, "stateHash")->GetString(), hash->GetString());

    // Drop the bot's first stick push: the hero no longer walks then.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const size_t at = s.find(" touch-down 1 ");
    ASSERT_NE(at, std::string::npos);
    // If the match is on the first line, rfind() gives npos, and adding 1 wraps it to 0, the start
    // of the text.
    const size_t lineStart = s.rfind('\n', at) + 1;
    // The newline goes with the line, so the lines around it stay whole.
    s.erase(lineStart, s.find('\n', at) + 1 - lineStart);
    const std::string doctored = dir_ + "/doctored.replay";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next run opens it.
    std::ofstream(doctored) << s;
    hosts::HostOptions bad;
    bad.replayFile = doctored;
    HeadlessRun caught = run(bad, "c");
    EXPECT_EQ(caught.code, 1);
    const rapidjson::Value* badCheck = report(caught, "replay");
    ASSERT_NE(badCheck, nullptr);
    EXPECT_FALSE((*badCheck)["matched"].GetBool());
    EXPECT_GT((*badCheck)["mismatchFrame"].GetInt(), 0);
}

}  // namespace
