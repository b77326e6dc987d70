/*
 * Gives each test a fresh director and an empty search path, so that files resolve against the
 * fixture folder alone. A test that needs touches calls runScene() first and then sends them
 * through dispatcher(), which belongs to the same director. The director, file system and log sink
 * are process-wide, so whatever a test changes in them has to be put back or set again.
 */
#pragma once
// Shared set-up for the layout and widget tests: fixture search path, a
// running scene for touch dispatch, and error-line capture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace uitest {

inline const std::string kFixtures = std::string(JW_SOURCE_DIR) + "/tests/engine_ui/fixtures";

struct LogCapture {
    std::vector<std::string> errors, warnings;
    engine::LogSink previous;
    LogCapture() {
        // The sink holds `this`, so a capture must stay where it was built. Nested captures must
        // end in reverse order, since each one puts back the sink it found.
        previous = engine::setLogSink([this](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Error) errors.push_back(text);
            if (level == engine::LogLevel::Warning) warnings.push_back(text);
        });
    }
    ~LogCapture() { engine::setLogSink(previous); }
    static bool any(const std::vector<std::string>& lines, const std::string& needle) {
        for (const auto& e : lines)
            if (e.find(needle) != std::string::npos) return true;
        return false;
    }
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::instance().reset();
        engine::FileSystem::instance().setDefaultPath(kFixtures);
        engine::FileSystem::instance().setSearchPaths({});
    }
    void TearDown() override {
        // The pool is drained last so that it also frees what the reset leaves in it.
        engine::Director::instance().reset();
        engine::AutoreleasePool::instance().drain();
    }
    // A running scene, so that widgets in it hear touches.
    engine::Scene* runScene() {
        engine::Scene* s = engine::Scene::create();
        engine::Director::instance().runWithScene(s);
        return s;
    }
    engine::EventDispatcher& dispatcher() { return engine::Director::instance().getEventDispatcher(); }
};

}  // namespace uitest
