// The save file as another program sees it: the real sqlite3 command-line
// client reads a first-start database.

#include <cstdio>

#include "game_data_env.h"

namespace {

// Returns whatever the command prints on standard output, read in blocks until the pipe ends. The
// exit status is dropped, and a pipe that cannot be opened gives the same empty string as a silent
// command, so callers can judge by the text alone.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

}  // namespace

class SchemaTest : public DataEnvTest {
protected:
    // The SQL sits inside double quotes on a shell line, so it must hold no double quote, dollar
    // sign or backtick; string literals use single quotes. Error output is folded into the result,
    // so a failed query shows its message in the comparison.
    std::string cli(const std::string& sql) {
        return run("sqlite3 -batch -noheader '" + dir_ + "save.db' \"" + sql + "\" 2>&1");
    }
};

TEST_F(SchemaTest, FirstStartDatabaseHasExactlyTheSixTables) {
    if (run("command -v sqlite3").empty()) GTEST_SKIP() << "sqlite3 client not installed";
    // The instance is created and destroyed before the client runs, so the queries below see only
    // what it left on disk.
    GameData::getInstance();
    GameData::destroyInstance();

    EXPECT_EQ(
        cli("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"),
        "equipsList\nglobalsdatas\ngoodsList\nheros\nherosEq\ntaskdata\n");
    EXPECT_EQ(cli("PRAGMA integrity_check"), "ok\n");

    struct Table {
        const char* name;
        std::string columns;  // name:type, in order
    };
    std::string herosEq = "ID:integer";
    // One ID column and four columns for each of twelve slots make 1 + 12 * 4 = 49, the count
    // checked on its own further down.
    for (int n = 0; n < 12; ++n) {
        std::string k = std::to_string(n);
        herosEq += ",EqID" + k + ":integer,intenLevel" + k + ":integer,gradeLevel" + k + ":integer,jinglian" +
                   k + ":real";
    }
    const Table tables[] = {
        {"heros", "ID:integer,level:integer,skill0:integer,skill1:integer,skill2:integer,skill3:integer"},
        {"herosEq", herosEq},
        {"equipsList", "ID:integer,EqID:integer,intenLevel:integer,gradeLevel:integer,jinglian:real"},
        {"goodsList", "ID:integer,gid:integer,num:integer"},
        {"taskdata", "id:integer,did:integer,nextnum:integer,limitnum:integer,isok:integer"},
        {"globalsdatas", "ID:integer,gid:integer,val:integer,fval:real,val2:integer,fval2:real"},
    };
    for (const auto& t : tables) {
        // The inner query fixes the column order before the names are joined, and lower() makes
        // the case of the declared types irrelevant.
        std::string got = cli(std::string("SELECT group_concat(name || ':' || lower(type), ',') FROM "
                                          "(SELECT name, type FROM pragma_table_info('") +
                              t.name + "') ORDER BY cid)");
        EXPECT_EQ(got, t.columns + "\n") << t.name;
        EXPECT_EQ(cli(std::string("SELECT pk FROM pragma_table_info('") + t.name + "') WHERE cid=0"), "1\n")
            << t.name;
    }
    EXPECT_EQ(cli("SELECT count(*) FROM pragma_table_info('herosEq')"), "49\n");

    EXPECT_EQ(cli("SELECT * FROM heros ORDER BY ID"), "0|1|1|1|1|1\n1|1|1|1|1|1\n2|1|1|1|1|1\n");
    std::string slots;
    // An untouched slot reads -1, 0, 0, 1.0; twelve of them follow the row's ID.
    for (int n = 0; n < 12; ++n) slots += "|-1|0|0|1.0";
    EXPECT_EQ(cli("SELECT * FROM herosEq ORDER BY ID"), "0" + slots + "\n1" + slots + "\n2" + slots + "\n");
    EXPECT_EQ(cli("SELECT * FROM equipsList ORDER BY ID"),
              "1|31|0|0|1.0\n2|36|0|0|1.0\n3|41|0|0|1.0\n4|46|0|0|1.0\n5|51|0|0|1.0\n");
    EXPECT_EQ(cli("SELECT count(*) FROM goodsList"), "0\n");
    EXPECT_EQ(cli("SELECT count(*) FROM taskdata"), "0\n");
    EXPECT_EQ(cli("SELECT gid, val, fval, val2, fval2 FROM globalsdatas ORDER BY gid"),
              "0|1|0.0|0|0.0\n1|1|0.0|0|0.0\n2|1|0.0|0|0.0\n5|1000|0.0|0|0.0\n6|500|0.0|0|0.0\n");
}
