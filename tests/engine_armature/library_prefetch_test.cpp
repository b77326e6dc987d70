// Reading descriptions ahead of the requests for them, on several workers,
// and registering them in the order they were started.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/armature/armature_library.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// An armature `name` whose only bone is `marker`, with `extraMovements`
// long movements besides "stand" to make the file slow to read.
std::string description(const std::string& name, const std::string& marker, int extraMovements) {
    std::string movements = "{ \"name\": \"stand\", \"duration\": 2 }";
    for (int m = 0; m < extraMovements; ++m) {
        std::string frames;
        for (int f = 0; f < 200; ++f)
            frames += std::string(f ? ", " : "") + "{ \"frame\": " + std::to_string(f) +
                      ", \"x\": " + std::to_string(f * 3) + ", \"y\": " + std::to_string(m) + " }";
        movements += ", { \"name\": \"m" + std::to_string(m) +
                     "\", \"duration\": 200, \"bones\": [ { \"bone\": \"" + marker + "\", \"frames\": [ " +
                     frames + " ] } ] }";
    }
    return "{ \"format\": \"armature\", \"version\": 1, \"armatures\": [ { \"name\": \"" + name +
           "\", \"bones\": [ { \"name\": \"" + marker + "\" } ], \"movements\": [ " + movements + " ] } ] }";
}

class Prefetch : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/jw_prefetch_XXXXXX";
        const char* made = mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir = made;
        savedDefault = FileSystem::instance().getDefaultPath();
        FileSystem::instance().setDefaultPath(dir + "/");
        ArmatureLibrary::instance().removeAll();
    }
    void TearDown() override {
        ArmatureLibrary::instance().waitForAsync(10.0);
        ArmatureLibrary::instance().removeAll();
        Director::instance().reset();
        FileSystem::instance().setDefaultPath(savedDefault);
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }

    std::string dir, savedDefault;
};

TEST_F(Prefetch, PrefetchedDescriptionsServeLaterRequestsAndMissingOnesAreLeftToThem) {
    write("a.ExportJson", description("a", "root", 3));
    write("b.ExportJson", description("b", "root", 3));
    ArmatureLibrary& lib = ArmatureLibrary::instance();
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&lines](LogLevel level, const std::string& text) {
        if (level >= LogLevel::Warning) lines.push_back(text);
    });

    lib.prefetchDescriptions({"a.ExportJson", "b.ExportJson", "absent.ExportJson"});
    EXPECT_TRUE(lines.empty());          // the request names a missing file, not the prefetch
    EXPECT_FALSE(lib.hasArmature("a"));  // registered by a poll on the main thread
    EXPECT_EQ(lib.getPendingAsyncCount(), 0u);
    lib.prefetchDescriptions({"a.ExportJson"});  // already on its way: not read twice

    std::vector<std::string> done;
    lib.addArmatureFileAsync("", "", "a.ExportJson",
                             [&done](bool ok) { done.push_back(ok ? "a" : "a failed"); });
    lib.addArmatureFileAsync("", "", "absent.ExportJson",
                             [&done](bool ok) { done.push_back(ok ? "absent" : "absent failed"); });
    ASSERT_TRUE(lib.waitForAsync(10.0));
    std::sort(done.begin(), done.end());
    EXPECT_EQ(done, (std::vector<std::string>{"a", "absent failed"}));
    EXPECT_TRUE(lib.hasArmature("a"));
    bool named = false;
    for (const auto& l : lines) named |= l.find("absent.ExportJson") != std::string::npos;
    EXPECT_TRUE(named);

    // b was read ahead with nobody waiting: the next poll registers it.
    lib.addArmatureFileAsync("", "", "b.ExportJson",
                             [&done](bool ok) { done.push_back(ok ? "b" : "b failed"); });
    ASSERT_TRUE(lib.waitForAsync(10.0));
    EXPECT_EQ(done.back(), "b");
    EXPECT_TRUE(lib.hasArmature("b"));
    setLogSink(previous);
}

// Two files define the same armature; the one started later wins even when
// it is read first, as it would with one file after the other.
TEST_F(Prefetch, DescriptionsRegisterInTheOrderTheyWereStarted) {
    write("slow.ExportJson", description("twin", "fromslow", 150));
    write("quick.ExportJson", description("twin", "fromquick", 0));
    ArmatureLibrary& lib = ArmatureLibrary::instance();
    LogSink previous = setLogSink([](LogLevel, const std::string&) {});  // the replacement warning
    lib.prefetchDescriptions({"slow.ExportJson", "quick.ExportJson"});
    int calls = 0;
    lib.addArmatureFileAsync("", "", "quick.ExportJson", [&calls](bool ok) { calls += ok ? 1 : 100; });
    ASSERT_TRUE(lib.waitForAsync(20.0));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(lib.hasArmature("twin"));
    EXPECT_NE(lib.getBoneData("twin", "fromquick"), nullptr);
    EXPECT_EQ(lib.getBoneData("twin", "fromslow"), nullptr);
    EXPECT_TRUE(lib.isDescriptionLoaded("slow.ExportJson"));
    setLogSink(previous);
}

}  // namespace
