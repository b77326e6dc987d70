#pragma once
// Test environment for the data layer: fixture tables as the resource folder,
// a fresh temporary writable directory (save.db, settings.json), singletons
// dropped between tests, log lines captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/ReadData.h"
#include "data/TextTable.h"
#include "engine/core/file_system.h"
#include "engine/core/kv_store.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"

inline std::string fixtureDir(const std::string& sub) {
    return std::string(JW_SOURCE_DIR) + "/tests/game_data/fixtures/" + sub + "/";
}

class DataEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/jw_data_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = std::string(tmpl) + "/";
        useTables("tables");
        engine::FileSystem::instance().setWritablePath(dir_);
        engine::KeyValueStore::instance().load(dir_ + "settings.json");
        oldSink_ = engine::setLogSink([this](engine::LogLevel level, const std::string& text) {
            logs_.push_back(text);
            if (level >= engine::LogLevel::Warning) problems_.push_back(text);
        });
    }
    void TearDown() override {
        GameData::destroyInstance();
        ReadData::destroyInstance();
        engine::AutoreleasePool::instance().drain();
        engine::setLogSink(oldSink_);
        engine::FileSystem::instance().setWritablePath("");
        std::filesystem::remove_all(dir_);
    }

    // Points the resource folder at fixtures/<sub> and drops loaded tables.
    void useTables(const std::string& sub) {
        ReadData::destroyInstance();
        texttable::clearCache();
        engine::FileSystem::instance().setDefaultPath(fixtureDir(sub));
        engine::FileSystem::instance().setSearchPaths({});
    }

    // A restart of the game: both stores are read again from disk.
    GameData* restart() {
        GameData::destroyInstance();
        engine::AutoreleasePool::instance().drain();
        engine::KeyValueStore::instance().load(dir_ + "settings.json");
        return GameData::getInstance();
    }

    bool logged(const std::string& part) const {
        for (const auto& l : logs_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::string dir_;
    std::vector<std::string> logs_;
    std::vector<std::string> problems_;
    engine::LogSink oldSink_;
};
