// The UI text table remembers where it found its file and what the file
// held, and still follows the file on disk: replaced, moved, shadowed by a
// search-path change, removed.

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include "data/TextTable.h"
#include "game_data_env.h"

namespace {

class TextTableTest : public DataEnvTest {
protected:
    void SetUp() override {
        DataEnvTest::SetUp();
        for (const char* folder : {"a/font", "b/font"}) std::filesystem::create_directories(dir_ + folder);
        engine::FileSystem::instance().setDefaultPath(dir_ + "a/");
        engine::FileSystem::instance().setSearchPaths({dir_ + "b/"});
    }
    // A table holding k = value, written at `file` (relative to the scratch dir).
    void write(const std::string& file, const std::string& value) {
        std::ofstream(dir_ + file)
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key><string>" << value
            << "</string></dict></plist>";
    }
    std::string k() { return texttable::lookup("font/t.xml", "k"); }
};

TEST_F(TextTableTest, ReplacedFileOfTheSameSizeAndTimeIsReadAgain) {
    write("a/font/t.xml", "one");
    EXPECT_EQ(k(), "one");
    EXPECT_EQ(k(), "one");
    // A new file renamed over the old one, its time set back to the old
    // one's: only its identity tells it apart.
    struct stat old {};
    ASSERT_EQ(::stat((dir_ + "a/font/t.xml").c_str(), &old), 0);
    write("a/font/new.xml", "two");
    struct timespec times[2] = {old.st_atim, old.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ + "a/font/new.xml").c_str(), times, 0), 0);
    std::filesystem::rename(dir_ + "a/font/new.xml", dir_ + "a/font/t.xml");
    EXPECT_EQ(k(), "two");
}

TEST_F(TextTableTest, FollowsTheFileWhenItMovesOrTheSearchPathsChange) {
    write("a/font/t.xml", "in a");
    write("b/font/t.xml", "in b!");
    EXPECT_EQ(k(), "in a");
    // Gone from where it was found: the search goes on to the next path.
    std::filesystem::remove(dir_ + "a/font/t.xml");
    EXPECT_EQ(k(), "in b!");
    // Put back in front: the remembered place still holds a file, so it is
    // only seen once the search paths change (or the cache is cleared).
    write("a/font/t.xml", "in a again");
    engine::FileSystem::instance().setSearchPaths({dir_ + "b/"});
    EXPECT_EQ(k(), "in a again");
    engine::FileSystem::instance().setDefaultPath(dir_ + "b/");
    EXPECT_EQ(k(), "in b!");
    std::filesystem::remove(dir_ + "b/font/t.xml");
    EXPECT_EQ(k(), "");
    EXPECT_EQ(texttable::lookup("font/t.xml", "other"), "");
}

}  // namespace
