// The desktop host's key settings file and the pad's stick.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/Joystick.h"
#include "engine/core/log.h"
#include "hosts/common/ControlMapping.h"

namespace {

class MappingTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = engine::setLogSink([this](engine::LogLevel level, const std::string& text) {
            if (level >= engine::LogLevel::Error) errors_.push_back(text);
        });
    }
    void TearDown() override {
        engine::setLogSink(old_);
        ControlKeys::instance().setDefaults();
    }
    static HeroControl of(engine::KeyCode k) {
        HeroControl c = HeroControl::Pause;
        EXPECT_TRUE(ControlKeys::instance().controlOf(k, &c));
        return c;
    }
    std::vector<std::string> errors_;
    engine::LogSink old_;
};

TEST_F(MappingTest, FileRebindsAndSkipsBadLines) {
    const std::string text =
        "# my keys\n"
        "attack = X   # pad X arrives as J otherwise\n"
        "jump = Space, K\n"
        "fly = J\n"
        "pause = Back\n"
        "swap = Nope\n"
        "skill4 =\n"
        "\n";
    EXPECT_EQ(hosts::applyControlMappingText(text, "controls.ini"), 2);
    EXPECT_EQ(of(engine::KeyCode::X), HeroControl::Attack);
    EXPECT_EQ(of(engine::KeyCode::K), HeroControl::Jump);
    EXPECT_FALSE(ControlKeys::instance().controlOf(engine::KeyCode::J, nullptr));
    EXPECT_EQ(of(engine::KeyCode::Enter), HeroControl::Pause) << "a refused line keeps the default";
    EXPECT_EQ(of(engine::KeyCode::Tab), HeroControl::Swap);
    EXPECT_EQ(of(engine::KeyCode::L), HeroControl::Skill3);
    ASSERT_EQ(errors_.size(), 4u);
    for (const std::string& e : errors_) EXPECT_NE(e.find("controls.ini: line "), std::string::npos) << e;
    EXPECT_NE(errors_[0].find("line 4"), std::string::npos);
}

TEST_F(MappingTest, MissingFileKeepsDefaults) {
    ControlKeys::instance().bind(HeroControl::Attack, {engine::KeyCode::Z});
    EXPECT_EQ(hosts::loadControlMapping("/nonexistent/controls.ini"), 0);
    EXPECT_EQ(of(engine::KeyCode::J), HeroControl::Attack);
    EXPECT_TRUE(errors_.empty());
    const std::string path = std::filesystem::temp_directory_path() / "jw_heroes_controls.ini";
    {
        std::ofstream out(path);
        out << "attack = Z\n";
    }
    EXPECT_EQ(hosts::loadControlMapping(path), 1);
    EXPECT_EQ(of(engine::KeyCode::Z), HeroControl::Attack);
    std::filesystem::remove(path);
}

TEST_F(MappingTest, StickPushesBecomeDirectionKeys) {
    hosts::StickKeys stick;
    using P = std::vector<std::pair<engine::KeyCode, bool>>;
    EXPECT_EQ(stick.onAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000), P{});
    EXPECT_EQ(stick.onAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000), (P{{engine::KeyCode::Right, true}}));
    EXPECT_EQ(stick.onAxis(SDL_CONTROLLER_AXIS_LEFTX, 31000), P{});
    EXPECT_EQ(stick.onAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000),
              (P{{engine::KeyCode::Left, true}, {engine::KeyCode::Right, false}}));
    EXPECT_EQ(stick.onAxis(SDL_CONTROLLER_AXIS_LEFTY, -30000), (P{{engine::KeyCode::Up, true}}));
    EXPECT_EQ(stick.onAxis(SDL_CONTROLLER_AXIS_LEFTY, 0), (P{{engine::KeyCode::Up, false}}));
    EXPECT_EQ(stick.onAxis(SDL_CONTROLLER_AXIS_RIGHTX, 30000), P{});
}

}  // namespace
