// The desktop host's key settings file and the pad's stick.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/Joystick.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "hosts/common/ControlMapping.h"

namespace {

// Checks how key settings text becomes bindings in the ControlKeys singleton, how bound keys are
// kept from the scenes and how stick axis values turn into key events. The fixture replaces the
// log sink to gather error texts, which lets a test count the refused lines. TearDown puts back
// both the sink and the default keys, since both are global and would leak into the next test.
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
        // Pause is just a starting value; a failed lookup is reported by the EXPECT, even where
        // Pause is the expected answer.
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
        "swap = Menu\n"
        "swap = Nope\n"
        "skill4 =\n"
        "\n";
    EXPECT_EQ(hosts::applyControlMappingText(text, "controls.ini"), 2);
    EXPECT_EQ(of(engine::KeyCode::X), HeroControl::Attack);
    EXPECT_EQ(of(engine::KeyCode::K), HeroControl::Jump);
    // Attack's list is now X alone and the "fly = J" line was refused, so J belongs to nobody.
    EXPECT_FALSE(ControlKeys::instance().controlOf(engine::KeyCode::J, nullptr));
    EXPECT_EQ(of(engine::KeyCode::Enter), HeroControl::Pause) << "a refused line keeps the default";
    EXPECT_EQ(of(engine::KeyCode::Tab), HeroControl::Swap);
    EXPECT_EQ(of(engine::KeyCode::L), HeroControl::Skill3);
    ASSERT_EQ(errors_.size(), 5u);
    for (const std::string& e : errors_) EXPECT_NE(e.find("controls.ini: line "), std::string::npos) << e;
    EXPECT_NE(errors_[0].find("line 4"), std::string::npos);
}

TEST_F(MappingTest, MissingFileKeepsDefaults) {
    // Moves attack to Z first, to show that loading goes back to the defaults even when there is
    // no file to read.
    ControlKeys::instance().bind(HeroControl::Attack, {engine::KeyCode::Z});
    EXPECT_EQ(hosts::loadControlMapping("/nonexistent/controls.ini"), 0);
    EXPECT_EQ(of(engine::KeyCode::J), HeroControl::Attack);
    EXPECT_TRUE(errors_.empty());
    const std::string path = std::filesystem::temp_directory_path() / "jw_heroes_controls.ini";
    {
        // The inner block closes the stream, so the text is written out before the file is loaded.
        std::ofstream out(path);
        out << "attack = Z\n";
    }
    EXPECT_EQ(hosts::loadControlMapping(path), 1);
    EXPECT_EQ(of(engine::KeyCode::Z), HeroControl::Attack);
    std::filesystem::remove(path);
}

TEST_F(MappingTest, BoundKeysNeverReachTheScenes) {
    // Outside a battle: a scene that takes any key for the back key.
    auto& director = engine::Director::instance();
    director.reset();
    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);
    // Lets the director bring the scene in before a listener is tied to it.
    director.mainLoopStep(0.f);
    std::vector<engine::KeyCode> heard;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [&](engine::KeyCode k, engine::Event*) { heard.push_back(k); };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
    ControlKeys::instance().setDefaults();
    for (engine::KeyCode k : {engine::KeyCode::J, engine::KeyCode::Left, engine::KeyCode::Space,
                              engine::KeyCode::Enter, engine::KeyCode::Tab, engine::KeyCode::Escape,
                              engine::KeyCode::Back, engine::KeyCode::Menu, engine::KeyCode::F5}) {
        // Does what a host does with a released key: the router gets it first, and the dispatcher
        // gets what the router turns down.
        if (!hosts::routeControlKey(k, false)) director.getEventDispatcher().postKeyReleased(k);
    }
    director.mainLoopStep(0.02f);
    EXPECT_EQ(heard, (std::vector<engine::KeyCode>{engine::KeyCode::Escape, engine::KeyCode::Back,
                                                   engine::KeyCode::Menu, engine::KeyCode::F5}));
    // Menu and Escape cannot be bound, because the scenes need them as back keys.
    ControlKeys::instance().bind(HeroControl::Swap, {engine::KeyCode::Menu, engine::KeyCode::Escape});
    EXPECT_FALSE(ControlKeys::instance().controlOf(engine::KeyCode::Menu, nullptr));
    EXPECT_FALSE(ControlKeys::instance().controlOf(engine::KeyCode::Escape, nullptr));
    // The listener writes to the local list by reference, so the scene is dropped and the pool
    // drained before that list goes away.
    director.reset();
    engine::AutoreleasePool::instance().drain();
}

TEST_F(MappingTest, StickPushesBecomeDirectionKeys) {
    hosts::StickKeys stick;
    using P = std::vector<std::pair<engine::KeyCode, bool>>;
    // A push of 3000 out of 32767 is too small to count as a direction.
    EXPECT_EQ(stick.onAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000), P{});
    EXPECT_EQ(stick.onAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000), (P{{engine::KeyCode::Right, true}}));
    // The stick is still to the right, so no second press is sent.
    EXPECT_EQ(stick.onAxis(SDL_CONTROLLER_AXIS_LEFTX, 31000), P{});
    // One event can swing the stick across the centre. Both changes come out of it, the press of
    // Left ahead of the release of Right.
    EXPECT_EQ(stick.onAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000),
              (P{{engine::KeyCode::Left, true}, {engine::KeyCode::Right, false}}));
    // SDL's vertical axis is negative upwards.
    EXPECT_EQ(stick.onAxis(SDL_CONTROLLER_AXIS_LEFTY, -30000), (P{{engine::KeyCode::Up, true}}));
    EXPECT_EQ(stick.onAxis(SDL_CONTROLLER_AXIS_LEFTY, 0), (P{{engine::KeyCode::Up, false}}));
    EXPECT_EQ(stick.onAxis(SDL_CONTROLLER_AXIS_RIGHTX, 30000), P{});
}

}  // namespace
