// One write-through save operation (open, transaction, update, commit,
// close) beside the bare minimum the database library needs for the same
// change: open, one autocommit update, close. Both write to the same kind of
// file in the same directory with the library's durable defaults.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/GameData.h"
#include "data/ReadData.h"
#include "engine/core/file_system.h"
#include "engine/core/kv_store.h"
#include "engine/core/log.h"

namespace {

std::string benchDir() {
    static std::string dir = [] {
        // Under the build tree, on the same disk the game would use, not tmpfs.
        std::string base = std::filesystem::current_path().string() + "/jw_bench_XXXXXX";
        std::string t = base;
        if (!mkdtemp(t.data())) return std::string("/tmp/");
        static std::string made = t;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        return t + "/";
    }();
    return dir;
}

void GameSaveMoneyNum(benchmark::State& state) {
    engine::setLogLevel(engine::LogLevel::Warning);
    engine::FileSystem::instance().setDefaultPath(std::string(JW_SOURCE_DIR) + "/res/");
    engine::FileSystem::instance().setWritablePath(benchDir() + "game");
    engine::KeyValueStore::instance().load(benchDir() + "game/settings.json");
    GameData* g = GameData::getInstance();
    for (auto _ : state) g->saveMoneyNum(1);
    benchmark::DoNotOptimize(g->getMoneyNum());
}

void RawOpenUpdateClose(benchmark::State& state) {
    std::filesystem::create_directories(benchDir() + "raw");
    const std::string path = benchDir() + "raw/save.db";
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(
            db,
            "CREATE TABLE IF NOT EXISTS globalsdatas (ID integer primary key autoincrement, gid integer, "
            "val integer, fval real, val2 integer, fval2 real);"
            "INSERT INTO globalsdatas (gid, val, fval, val2, fval2) VALUES (5, 0, 0, 0, 0);",
            nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    int v = 0;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        std::string sql =
            "UPDATE globalsdatas SET val=" + std::to_string(++v) + ", fval=0, val2=0, fval2=0 WHERE gid=5";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}

}  // namespace

BENCHMARK(GameSaveMoneyNum)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RawOpenUpdateClose)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
