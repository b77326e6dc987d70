// Whole-game runs: two heroes fight through each chapter's boss level in the
// headless host, played by the autoplay bot through the player's own touches
// (stick, attack, skills, and the failure layer's revive: the heroes can
// die), and win. Needs the journey executable of
// this build and the generated content; skipped without them.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BossFightTest : public ::testing::Test {
protected:
    void SetUp() override {
        journey_ = std::string(JW_BINARY_DIR) + "/journey";
        if (!std::filesystem::exists(journey_)) GTEST_SKIP() << "build the journey target first";
        const std::string src = std::string(JW_SOURCE_DIR);
        for (int n = 1; n <= 6; ++n)
            if (!std::filesystem::exists(src + "/res/boss/BOSS-" + std::to_string(n) + "/BOSS-" +
                                         std::to_string(n) + ".ExportJson"))
                GTEST_SKIP() << "no generated bosses in res/";
        char tmpl[] = "/tmp/jw_bossfight_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // Runs one level with both heroes; the headless summary line.
    std::string fight(int level, int frames) {
        const std::string tag = std::to_string(level);
        const std::string out = dir_ + "/out" + tag + ".txt";
        const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy JW_SILENT_AUDIO=1 '" + journey_ +
                                "' --headless --level " + tag + " --heroes 0,1 --seed 1 --frames " +
                                std::to_string(frames) + " --data-dir '" + dir_ + "/data" + tag +
                                "' --resources '" + JW_SOURCE_DIR + "' --autoplay > '" + out + "' 2> '" +
                                dir_ + "/err" + tag + ".txt'";
        const int rc = std::system(cmd.c_str());
        EXPECT_EQ(rc, 0) << "level " << level << ": "
                         << readFile(dir_ + "/err" + tag + ".txt").substr(0, 2000);
        const std::string text = readFile(out);
        const size_t at = text.rfind("SUMMARY ");
        return at == std::string::npos ? std::string() : text.substr(at);
    }

    std::string journey_;
    std::string dir_;
};

}  // namespace

TEST_F(BossFightTest, TwoHeroesBeatEveryChapterBoss) {
    // Level of each chapter's boss (boss types 0..5) and a frame budget with
    // room to spare over what the bot needs.
    const struct {
        int level;
        int frames;
    } levels[] = {{5, 9000}, {11, 12000}, {17, 15000}, {23, 17000}, {29, 17000}, {35, 28000}};
    for (const auto& l : levels) {
        const std::string summary = fight(l.level, l.frames);
        ASSERT_FALSE(summary.empty()) << "level " << l.level << ": no summary";
        EXPECT_NE(summary.find("\"level\":" + std::to_string(l.level)), std::string::npos) << summary;
        EXPECT_NE(summary.find("\"result\":\"win\""), std::string::npos) << summary;
    }
}
