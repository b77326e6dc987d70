// Runs the built asset-inspect tool on fixtures and reads its JSON output.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// JW_BINARY_DIR must reach the compiler as a string macro naming the directory that holds the
// built tool. SetUp checks this same path, so the existence test and the command can't disagree.
const std::string kTool = std::string(JW_BINARY_DIR) + "/asset-inspect";
const std::string kSource = JW_SOURCE_DIR;

// Runs the tool; returns its exit status and fills stdout.
int run(const std::string& args, std::string& out) {
    // Only stdout goes down the pipe. With stderr dropped, a warning from the tool can't mix with
    // the JSON that the caller parses.
    std::string cmd = kTool + " " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    out.clear();
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = ::pclose(p);
    // pclose returns a wait status, not the exit code, so it has to be unpacked. A tool killed by
    // a signal gives -1, the same as a failed popen, and that matches none of the statuses 0, 1 or
    // 2 that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class AssetInspect : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp also keeps the test body from running, so a build without the tool
    // reports skipped tests rather than failures.
    void SetUp() override {
        if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "asset-inspect is not built";
    }
};

}  // namespace

TEST_F(AssetInspect, JsonForLayoutArmatureAndMap) {
    std::string out;
    std::string args =
        "--json --root " + kSource + "/tests " + "engine_ui/fixtures/demo.csb " +
        "engine_ui/fixtures/arm/fighter/fighter.ExportJson engine_tilemap/fixtures/tiled_gzip.tmx";
    ASSERT_EQ(run(args, out), 0) << out;
    rapidjson::Document doc;
    doc.Parse(out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << out;
    ASSERT_TRUE(doc.IsArray());
    // One entry is expected per file argument, in command line order: doc[0] is the layout, doc[1]
    // the armature and doc[2] the map.
    ASSERT_EQ(doc.Size(), 3u);

    const auto& layout = doc[0];
    EXPECT_STREQ(layout["type"].GetString(), "layout");
    EXPECT_EQ(layout["timelineFrames"].GetInt(), 120);
    EXPECT_STREQ(layout["root"]["customProperty"].GetString(), "UILayerDemo");
    const auto& kids = layout["root"]["children"];
    EXPECT_STREQ(kids[1]["kind"].GetString(), "button");
    EXPECT_EQ(kids[1]["tag"].GetInt(), 9);
    EXPECT_STREQ(kids[1]["name"].GetString(), "attack");
    EXPECT_EQ(kids[3]["children"][0]["tag"].GetInt(), 201);  // scroll view content, not its inner container

    const auto& arm = doc[1]["armatures"][0];
    EXPECT_STREQ(arm["name"].GetString(), "fighter");
    EXPECT_STREQ(arm["bones"][3]["contours"][0]["kind"].GetString(), "attack");
    EXPECT_STREQ(arm["movements"][1]["name"].GetString(), "attack");
    EXPECT_EQ(arm["movements"][1]["index"].GetInt(), 1);
    EXPECT_EQ(arm["movements"][1]["frames"].GetInt(), 12);
    EXPECT_FALSE(arm["movements"][1]["loop"].GetBool());
    EXPECT_EQ(arm["movements"][1]["events"][1]["frame"].GetInt(), 5);
    EXPECT_STREQ(arm["movements"][1]["events"][1]["text"].GetString(), "1.5");

    const auto& map = doc[2];
    EXPECT_STREQ(map["type"].GetString(), "tilemap");
    EXPECT_STREQ(map["objectGroups"][0]["name"].GetString(), "hero");
    EXPECT_DOUBLE_EQ(map["objectGroups"][0]["objects"][0]["y"].GetDouble(), 16.0);
    EXPECT_STREQ(map["layers"][1]["name"].GetString(), "deco");
}

TEST_F(AssetInspect, RejectedFilesGiveAFailingStatus) {
    std::string out;
    // Status 1 stands for a file that could not be processed. Status 2 stands for a bad command
    // line, whether an unknown option or no arguments at all.
    EXPECT_EQ(run("--root " + kSource + " missing.csb", out), 1);
    EXPECT_EQ(run("--bogus", out), 2);
    EXPECT_EQ(run("", out), 2);
}
