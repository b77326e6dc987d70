/*
 * Checks FileSystem against real files in a fresh temporary directory: how a bare name turns into
 * a full path, where the writable directory lands, how a damaged file is moved out of the way and
 * how a whole file is replaced. The fixture's fs_ serves the lookup tests and depends on dir_, so
 * it is set up after the directory exists. The writable path test builds its own objects, and the
 * last two tests call FileSystem through static functions only.
 */
#include "engine/core/file_system.h"

#include <cstdlib>
#include <regex>

#include "store_test_util.h"

using engine::FileSystem;

class FileSystemTest : public TempDirTest {
protected:
    void SetUp() override {
        // Must come first: it creates the directory and fills in dir_, which the next line hands
        // to fs_.
        TempDirTest::SetUp();
        fs_.setDefaultPath(dir_);
        fs_.setSearchPaths({"res", "resui"});
    }
    FileSystem fs_;
};

TEST_F(FileSystemTest, SearchOrderIsDefaultPathThenResThenResui) {
    writeFile(dir_ + "res/a.txt", "res");
    writeFile(dir_ + "resui/a.txt", "resui");
    writeFile(dir_ + "resui/b.txt", "resui-b");
    writeFile(dir_ + "c.txt", "root");
    writeFile(dir_ + "res/c.txt", "res-c");

    struct Case {
        const char* name;
        const char* expectPath;  // relative to dir_, "" = not found
    } cases[] = {
        {"a.txt", "res/a.txt"}, {"b.txt", "resui/b.txt"}, {"c.txt", "c.txt"}, {"missing.txt", ""}, {"", ""},
    };
    // a.txt is in both search folders and res wins, c.txt is also in res but the copy in the
    // default path wins, and the empty name must not resolve to the directory itself.
    for (const auto& c : cases) {
        std::string expect = *c.expectPath ? dir_ + c.expectPath : "";
        EXPECT_EQ(fs_.fullPathForFilename(c.name), expect) << c.name;
        EXPECT_EQ(fs_.isFileExist(c.name), *c.expectPath != 0) << c.name;
    }
    EXPECT_EQ(fs_.getStringFromFile("a.txt").value_or("?"), "res");
    EXPECT_FALSE(fs_.getStringFromFile("missing.txt").has_value());
}

TEST_F(FileSystemTest, DirectoriesAreNotFilesAndAbsoluteNamesAreUsedAsTheyAre) {
    writeFile(dir_ + "res/data/x.json", "[]");
    EXPECT_EQ(fs_.fullPathForFilename("data"), "");
    EXPECT_TRUE(fs_.isDirectoryExist("data"));
    EXPECT_FALSE(fs_.isDirectoryExist("nodir"));
    EXPECT_EQ(fs_.fullPathForFilename(dir_ + "res/data/x.json"), dir_ + "res/data/x.json");
    EXPECT_EQ(fs_.fullPathForFilename(dir_ + "nope.json"), "");
    auto names = fs_.listDirectory("data");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "x.json");
}

TEST_F(FileSystemTest, WritablePathFollowsXdgThenHomeAndIsCreated) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into strings because the setenv and unsetenv calls below may invalidate the pointers
    // getenv returned.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    setenv("XDG_DATA_HOME", (dir_ + "xdg").c_str(), 1);
    FileSystem a;
    std::string w = a.getWritablePath();
    // rfind with position 0 can only match at the start, so this tests a prefix; the name of the
    // folder below it is left open.
    EXPECT_EQ(w.rfind(dir_ + "xdg/", 0), 0u) << w;
    EXPECT_EQ(w.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(w));

    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (dir_ + "home").c_str(), 1);
    FileSystem b;
    std::string h = b.getWritablePath();
    EXPECT_EQ(h.rfind(dir_ + "home/.local/share/", 0), 0u) << h;
    EXPECT_TRUE(std::filesystem::is_directory(h));

    FileSystem c;
    c.setWritablePath(dir_ + "override/deep");
    EXPECT_EQ(c.getWritablePath(), dir_ + "override/deep/");
    EXPECT_TRUE(std::filesystem::is_directory(dir_ + "override/deep"));

    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(FileSystemTest, MoveAsideKeepsTheFileUnderADatedName) {
    writeFile(dir_ + "save.db", "precious");
    writeFile(dir_ + "other.db", "second");
    std::string aside = FileSystem::moveAside(dir_ + "save.db");
    ASSERT_FALSE(aside.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ + "save.db"));
    // regex_match has to cover the whole string, so the first backup name ends right after the six
    // digits.
    EXPECT_TRUE(std::regex_match(aside, std::regex(".*/save\\.db\\.broken-\\d{8}-\\d{6}"))) << aside;
    EXPECT_EQ(readFile(aside), "precious");
    // A second file broken within the same second does not overwrite the first.
    writeFile(dir_ + "save.db", "again");
    std::string aside2 = FileSystem::moveAside(dir_ + "save.db");
    ASSERT_FALSE(aside2.empty());
    EXPECT_NE(aside2, aside);
    EXPECT_EQ(readFile(aside), "precious");
    EXPECT_EQ(readFile(aside2), "again");
    EXPECT_EQ(FileSystem::moveAside(dir_ + "absent"), "");
}

TEST_F(FileSystemTest, AtomicWriteReplacesWholeFile) {
    std::string p = dir_ + "f.json";
    ASSERT_TRUE(FileSystem::writeFileAtomically(p, "one"));
    ASSERT_TRUE(FileSystem::writeFileAtomically(p, "two, longer"));
    EXPECT_EQ(readFile(p), "two, longer");
    EXPECT_FALSE(std::filesystem::exists(p + ".tmp"));
    // A missing parent folder makes the write report false, unlike setWritablePath above, which
    // creates its folders.
    EXPECT_FALSE(FileSystem::writeFileAtomically(dir_ + "no/such/dir/f.json", "x"));
}
