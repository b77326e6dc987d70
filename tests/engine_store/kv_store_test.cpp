/*
 * Drives KeyValueStore through its JSON file: where persistence matters, one object writes and a
 * second one loads the same path, so the checks see what reached the disk and not what the first
 * object holds in memory. Outside a batch a setter writes the file at once, which the crash and
 * batch tests rely on. Other tests damage the file or leave it out before load, and the last one
 * lets the store pick its own path through the shared FileSystem instance.
 */
#include "engine/core/kv_store.h"

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "store_test_util.h"

using engine::KeyValueStore;

class KvStoreTest : public TempDirTest {
protected:
    std::string path() const { return dir_ + "settings.json"; }
};

TEST_F(KvStoreTest, ValuesSurviveARestart) {
    {
        KeyValueStore s;
        s.load(path());
        s.setBoolForKey("z_isfirst", false);
        s.setBoolForKey("flag", true);
        s.setIntegerForKey("levelpass1diff4", 100);
        s.setIntegerForKey("neg", -2147483647 - 1);
        s.setFloatForKey("_heroexp0", 0.1f);
        s.setFloatForKey("big", 123456.789f);
        s.setStringForKey("text", "quote \" slash \\ newline \n 中文");
        s.setIntegerForKey("gone", 5);
        s.deleteValueForKey("gone");
    }
    KeyValueStore r;
    r.load(path());
    EXPECT_FALSE(r.getBoolForKey("z_isfirst", true));
    EXPECT_TRUE(r.getBoolForKey("flag", false));
    EXPECT_EQ(r.getIntegerForKey("levelpass1diff4"), 100);
    EXPECT_EQ(r.getIntegerForKey("neg"), -2147483647 - 1);
    EXPECT_EQ(r.getFloatForKey("_heroexp0"), 0.1f);  // exact float round trip
    EXPECT_EQ(r.getFloatForKey("big"), 123456.789f);
    EXPECT_EQ(r.getStringForKey("text"), "quote \" slash \\ newline \n 中文");
    EXPECT_FALSE(r.hasKey("gone"));
    EXPECT_EQ(r.getIntegerForKey("gone", 7), 7);
    EXPECT_EQ(r.getIntegerForKey("missing", 50), 50);
    EXPECT_TRUE(r.getBoolForKey("missing", true));
}

TEST_F(KvStoreTest, ValuesOfAnotherTypeGiveTheFallback) {
    KeyValueStore s;
    s.load(path());
    s.setStringForKey("word", "abc");
    EXPECT_EQ(s.getIntegerForKey("word", 9), 9);
    EXPECT_EQ(s.getFloatForKey("word", 1.5f), 1.5f);
    EXPECT_TRUE(s.getBoolForKey("word", true));
    s.setFloatForKey("f", 2.75f);
    // A stored float read as an integer loses its fraction: 2.75 gives 2. That is a conversion,
    // while the text abc above has no number and gives the fallback 9.
    EXPECT_EQ(s.getIntegerForKey("f"), 2);
}

TEST_F(KvStoreTest, CrashBetweenWriteAndRenameKeepsTheOldFile) {
    {
        KeyValueStore s;
        s.load(path());
        s.setIntegerForKey("gold", 1);
    }
    std::string before = readFile(path());
    // The child gets a copy of the process and dies inside the hook; the parent then looks at the
    // files it left in the shared directory.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        KeyValueStore s;
        s.load(path());
        // Die right after the new file is on disk, before it replaces the old.
        s.setBeforeRenameHook([] { _exit(0); });
        s.setIntegerForKey("gold", 2);
        // Reached only if the hook did not run, and the status 1 tells the parent so. _exit,
        // unlike exit, skips the exit handlers and stdio buffers inherited from the test program.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the hook did not run";
    EXPECT_EQ(readFile(path()), before);

    KeyValueStore r;
    r.load(path());
    EXPECT_EQ(r.getIntegerForKey("gold"), 1);
    // The half-done temporary file does not stop the next write.
    r.setIntegerForKey("gold", 3);
    KeyValueStore r2;
    r2.load(path());
    EXPECT_EQ(r2.getIntegerForKey("gold"), 3);
}

TEST_F(KvStoreTest, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        const char* content;
    } cases[] = {
        {"truncated JSON", "{\"gold\": \"12"},
        {"not an object", "[1, 2, 3]"},
        {"binary junk", "\x01\x02\xff\xfe garbage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Start each case from an empty directory, or the backups of earlier cases would break the
        // count of one below.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        writeFile(path(), c.content);
        std::vector<std::string> lines;
        auto old = engine::setLogSink([&](engine::LogLevel, const std::string& t) { lines.push_back(t); });
        KeyValueStore s;
        s.load(path());
        // Put back before the first assertion: the lambda refers to the local lines, and a failing
        // ASSERT leaves the function at once.
        engine::setLogSink(old);

        EXPECT_FALSE(s.hasKey("gold"));
        auto asides = filesStartingWith("settings.json.broken-");
        ASSERT_EQ(asides.size(), 1u);
        EXPECT_EQ(readFile(dir_ + asides[0]), c.content);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find(path()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(asides[0]), std::string::npos) << lines[0];
        // The store works on: a new file replaces nothing the player had.
        s.setIntegerForKey("gold", 4);
        KeyValueStore r;
        r.load(path());
        EXPECT_EQ(r.getIntegerForKey("gold"), 4);
        EXPECT_EQ(readFile(dir_ + asides[0]), c.content);
    }
}

TEST_F(KvStoreTest, MissingFileIsAFreshStoreWithoutBackup) {
    KeyValueStore s;
    s.load(path());
    EXPECT_FALSE(s.hasKey("x"));
    // The prefix also matches settings.json itself, so loading a missing file must create neither
    // a file nor a backup.
    EXPECT_TRUE(filesStartingWith("settings.json").empty());
}

TEST_F(KvStoreTest, BatchWritesOnceAtTheEnd) {
    KeyValueStore s;
    s.load(path());
    s.setIntegerForKey("a", 1);
    // Taken after the first unbatched write, so the file already holds a, and writing b or c too
    // early would show as a difference.
    std::string before = readFile(path());
    s.beginBatch();
    s.setIntegerForKey("b", 2);
    s.beginBatch();
    s.setIntegerForKey("c", 3);
    s.endBatch();
    EXPECT_EQ(readFile(path()), before);  // nested end: nothing written yet
    s.endBatch();
    KeyValueStore r;
    r.load(path());
    EXPECT_EQ(r.getIntegerForKey("a"), 1);
    EXPECT_EQ(r.getIntegerForKey("b"), 2);
    EXPECT_EQ(r.getIntegerForKey("c"), 3);
}

TEST_F(KvStoreTest, DefaultFileLivesInTheWritableDirectory) {
    auto& fs = engine::FileSystem::instance();
    fs.setWritablePath(dir_ + "w");
    KeyValueStore s;
    s.setIntegerForKey("k", 8);  // first use loads the default file
    EXPECT_EQ(s.getFilePath(), dir_ + "w/settings.json");
    KeyValueStore r;
    r.load();
    EXPECT_EQ(r.getIntegerForKey("k"), 8);
    // The instance outlives this test while TearDown deletes the directory it points to, so the
    // override must not stay.
    fs.setWritablePath("");
}
