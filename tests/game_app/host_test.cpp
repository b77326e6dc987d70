// The hosts' command line, the headless input script and a whole headless
// run of the `journey` executable.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/GameReport.h"
#include "engine/core/event_dispatcher.h"
#include "hosts/common/host_options.h"
#include "hosts/common/input_script.h"
#include "hosts/common/sdl_input.h"

namespace fs = std::filesystem;
using engine::KeyCode;
using hosts::InputEvent;

namespace {

TEST(HostOptions, ParsesEveryFlag) {
    std::string error;
    // A repeated --screenshot adds to the list and does not replace the earlier one. Each value is
    // split into a frame number and a path at the colon.
    auto o = hosts::parseOptions(
        {"--headless", "--frames", "120", "--screenshot", "10:out/a.png", "--screenshot", "120:/tmp/b.png",
         "--seed", "42", "--data-dir", "/tmp/d", "--input", "in.txt", "--decode-all"},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->decodeAll);
    EXPECT_EQ(o->frames, 120);
    ASSERT_EQ(o->screenshots.size(), 2u);
    EXPECT_EQ(o->screenshots[0].frame, 10);
    EXPECT_EQ(o->screenshots[0].path, "out/a.png");
    EXPECT_EQ(o->screenshots[1].path, "/tmp/b.png");
    EXPECT_EQ(o->seed, 42);
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->inputFile, "in.txt");
}

TEST(HostOptions, RejectsBadValues) {
    // Covers a missing value, a negative count, trailing letters after a number, a screenshot
    // without a frame, with frame 0 or without a path, and an unknown flag. Frames count from 1,
    // which is why 0 is refused.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "-3"},
        {"--frames", "12x"},
        {"--screenshot", "a.png"},
        {"--screenshot", "0:a.png"},
        {"--screenshot", "5:"},
        {"--seed", "seven"},
        {"--bogus"},
        {"--data-dir"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(hosts::parseOptions(args, error)) << args[0];
        // A refusal must say why, so an empty message counts as a failure too.
        EXPECT_FALSE(error.empty());
    }
}

TEST(InputScript, ParsesTouchesAndKeysInFrameOrder) {
    std::string error;
    // Frame 20 comes before frame 10 on purpose, to show that the parser sorts. The text also
    // mixes upper and lower case, and has a comment line, a blank line and a comment after an
    // event.
    auto s = hosts::InputScript::parse(
        "# opening\n"
        "20 key-down back\n"
        "\n"
        "10 touch-down 1 640 360   # centre\n"
        "10 touch-move 1 650.5 370\n"
        "12 TOUCH-UP 1 650 370\n"
        "20 key-up F11\n"
        "21 key-down a\n"
        "22 key-up 7\n",
        error);
    ASSERT_TRUE(s) << error;
    const auto& ev = s->events();
    // Nine lines, less the comment and the blank one, leave seven events.
    ASSERT_EQ(ev.size(), 7u);
    EXPECT_EQ(ev[0].frame, 10);
    EXPECT_EQ(ev[0].kind, InputEvent::Kind::TouchDown);
    EXPECT_EQ(ev[0].point, engine::Vec2(640, 360));
    EXPECT_EQ(ev[1].point, engine::Vec2(650.5f, 370));
    EXPECT_EQ(ev[2].kind, InputEvent::Kind::TouchUp);
    // The frame 20 press was written first in the file but now sits fourth, behind frames 10, 10
    // and 12. The F11 release of the same frame follows it, because the sort may not swap equal
    // frames.
    EXPECT_EQ(ev[3].key, KeyCode::Back) << "file order kept within a frame";
    EXPECT_EQ(ev[4].key, KeyCode::F11);
    EXPECT_EQ(ev[5].key, KeyCode::A);
    EXPECT_EQ(ev[6].key, KeyCode::Num7);

    engine::EventDispatcher d;
    // Posting queues the events of exactly that frame: two for frame 10. Frame 11 has none, and as
    // nothing is dispatched here the count stays at 2.
    s->post(10, d);
    EXPECT_EQ(d.getQueuedEventCount(), 2u);
    s->post(11, d);
    EXPECT_EQ(d.getQueuedEventCount(), 2u);
}

TEST(InputScript, ReportsTheFirstBadLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (Case c :
         {Case{"x touch-down 1 2 3", "line 1: frame 'x' is not a number"},
          Case{"1 key-down Back\n0 key-up Back", "line 2: frames count from 1"},
          Case{"5 touch-down 1 2", "line 1: touch-down wants ID X Y"},
          Case{"5 touch-down 1 2 3 4", "line 1: unexpected '4'"},
          Case{"5 key-down Hyper", "line 1: unknown key 'Hyper'"},
          Case{"5 jump", "line 1: unknown event 'jump'"}, Case{"5", "line 1: missing event after the frame"},
          Case{"5 touch-down 1 nan 3", "line 1: touch-down wants ID X Y"}}) {
        std::string error;
        EXPECT_FALSE(hosts::InputScript::parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(InputScript, KeyNamesRoundTrip) {
    // Walks the enum by number, so the keys from Back to F12 must stay contiguous, and each needs
    // a name that no other key shares. A key added outside that range is not covered here.
    for (int k = static_cast<int>(KeyCode::Back); k <= static_cast<int>(KeyCode::F12); ++k) {
        auto key = static_cast<KeyCode>(k);
        EXPECT_EQ(hosts::keyCodeFromName(hosts::keyCodeName(key)), key) << hosts::keyCodeName(key);
    }
    EXPECT_EQ(hosts::keyFromSdl(SDLK_ESCAPE), KeyCode::Back) << "Escape is the phone's back key";
    EXPECT_EQ(hosts::keyFromSdl(SDLK_q), KeyCode::Q);
    EXPECT_EQ(hosts::keyFromControllerButton(SDL_CONTROLLER_BUTTON_B), KeyCode::Back);
    // A key the game has no code for gives an empty result, not some default key.
    EXPECT_FALSE(hosts::keyFromSdl(SDLK_CAPSLOCK));
}

TEST(GameReport, ProducesValidJson) {
    // The report is static and shared by the whole process, so it is emptied before use.
    GameReport::clear();
    // A quote, a newline and a control character all have to be escaped for the parser to accept
    // the text and give the same string back.
    GameReport::setString("scene", "a \"quoted\"\n\x01 name");
    // JSON has no way to write NaN, so it must come out as null.
    GameReport::setNumber("nan", std::nan(""));
    GameReport::setInt("gold", -5);
    GameReport::setBool("won", true);
    // The text goes in as JSON, not as a quoted string, so it reads back as an array of two.
    GameReport::setJson("grades", "[1,2]");
    rapidjson::Document doc;
    doc.Parse(GameReport::toJson().c_str());
    // Cleared before the checks, because a failing ASSERT returns at once and would leave the
    // values for later tests.
    GameReport::clear();
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_STREQ(doc["scene"].GetString(), "a \"quoted\"\n\x01 name");
    EXPECT_TRUE(doc["nan"].IsNull());
    EXPECT_EQ(doc["gold"].GetInt(), -5);
    EXPECT_TRUE(doc["won"].GetBool());
    EXPECT_EQ(doc["grades"].Size(), 2u);
}

// A whole headless run: frames, screenshots, the input script and the
// summary line. The back key makes the game ask for the exit dialog, which
// the headless host answers yes.
class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders. A folder left by an earlier process with the same id is removed first.
        dir_ = fs::temp_directory_path() / ("jw_headless_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs journey with `args`; returns the exit code, fills the summary.
    int run(const std::string& args, rapidjson::Document& summary) {
        // The game's data goes under dir_, so a run starts without saved state and TearDown
        // removes what it wrote. The error stream is dropped and only standard output is read.
        std::string cmd = std::string(JW_BINARY_DIR) + "/journey --headless --data-dir " +
                          (dir_ / "data").string() + " " + args + " 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return -1;
        std::string out;
        char buf[4096];
        while (fgets(buf, sizeof buf, p)) out += buf;
        // The output has been read to its end by now, so waiting for the process cannot block on a
        // full pipe.
        int status = pclose(p);
        // Searches from the end, so the last summary wins over any earlier output with the same
        // word. The 8 below is the length of "SUMMARY ". Without such a line the document stays
        // null, which is why callers check IsObject() before reading fields.
        auto at = out.rfind("SUMMARY ");
        if (at != std::string::npos) {
            std::string line = out.substr(at + 8);
            summary.Parse(line.substr(0, line.find('\n')).c_str());
        }
        // A process killed by a signal has no exit code; -1 keeps a crash apart from the codes 0,
        // 1 and 2 that the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir_;
};

TEST_F(HeadlessRun, RunsFramesAndWritesScreenshots) {
    if (!fs::exists(std::string(JW_BINARY_DIR) + "/journey")) GTEST_SKIP() << "journey not built";
    rapidjson::Document summary;
    // SetUp does not make the "shots" folder, so the run has to create it for the screenshot.
    std::string shot = (dir_ / "shots" / "f3.png").string();
    ASSERT_EQ(run("--frames 6 --seed 1 --screenshot 3:" + shot, summary), 0);
    ASSERT_TRUE(summary.IsObject());
    EXPECT_EQ(summary["frames"].GetInt(), 6);
    EXPECT_STREQ(summary["scene"].GetString(), "LogoScene");
    EXPECT_FALSE(summary["ended"].GetBool());
    EXPECT_TRUE(summary["report"].IsObject());
    std::ifstream png(shot, std::ios::binary);
    char sig[8] = {};
    png.read(sig, 8);
    // A PNG file starts with one non-text byte and then the letters "PNG". If the file is missing,
    // the buffer stays zero and the comparison fails.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

TEST_F(HeadlessRun, BackKeyFromTheInputScriptEndsTheRun) {
    if (!fs::exists(std::string(JW_BINARY_DIR) + "/journey")) GTEST_SKIP() << "journey not built";
    // The temporary stream is closed at the end of this statement, so the script is fully on disk
    // before the run reads it.
    std::ofstream(dir_ / "in.txt") << "5 key-down Back\n8 key-up Back\n";
    rapidjson::Document summary;
    ASSERT_EQ(run("--frames 50 --input " + (dir_ / "in.txt").string(), summary), 0);
    ASSERT_TRUE(summary.IsObject());
    // The run stops in frame 8, where the key is let go, well before the 50 frames it was allowed.
    EXPECT_EQ(summary["frames"].GetInt(), 8);
    EXPECT_TRUE(summary["ended"].GetBool());
    EXPECT_TRUE(summary["report"]["exitRequested"].GetBool());
}

TEST_F(HeadlessRun, BadInputAndUnreachedScreenshotsFail) {
    if (!fs::exists(std::string(JW_BINARY_DIR) + "/journey")) GTEST_SKIP() << "journey not built";
    std::ofstream(dir_ / "bad.txt") << "5 key-down Nowhere\n";
    rapidjson::Document summary;
    // Exit code 2 means the input could not be used, whether the script has an unknown key or does
    // not exist. Code 1, below, is for a run that worked but ended after 4 frames, before the
    // screenshot due at frame 9.
    EXPECT_EQ(run("--frames 5 --input " + (dir_ / "bad.txt").string(), summary), 2);
    EXPECT_EQ(run("--frames 5 --input " + (dir_ / "missing.txt").string(), summary), 2);
    EXPECT_EQ(run("--frames 4 --screenshot 9:" + (dir_ / "x.png").string(), summary), 1)
        << "a screenshot that was never taken is an error";
}

}  // namespace
