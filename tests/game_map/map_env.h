#pragma once
// Shared set-up of the map tests: the real resource folders as search paths,
// log lines captured, the autorelease pool drained after each test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals_data.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "map/GameVariable.h"

class MapEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& fs = engine::FileSystem::instance();
        fs.setDefaultPath(std::string(JW_SOURCE_DIR) + "/");
        fs.setSearchPaths({});
        fs.addSearchPath("res");
        fs.addSearchPath("resui");
        GlobalsData::resetToDefaults();
        GameVariable::getInstance()->reset();
        oldSink_ = engine::setLogSink([this](engine::LogLevel level, const std::string& text) {
            if (level >= engine::LogLevel::Error) errors_.push_back(text);
        });
    }
    void TearDown() override {
        engine::AutoreleasePool::instance().drain();
        engine::setLogSink(oldSink_);
        GlobalsData::resetToDefaults();
    }

    std::vector<std::string> errors_;
    engine::LogSink oldSink_;
};
