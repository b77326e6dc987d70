// Launch, background/foreground and the host's end, with a recording audio
// output in place of the engine's.

#include <gtest/gtest.h>

#include "../game_audio/recording_output.h"
#include "app/AppDelegate.h"
#include "app/GameNames.h"
#include "app/LogoScene.h"
#include "audio/Audio.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/scene.h"
#include "recording_bridge.h"

namespace {

using Calls = std::vector<std::string>;

// The recording audio output and bridge are declared before the app, so they are in place when it
// is built and are destroyed after it. They also outlive TearDown, which may therefore still reach
// them.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = engine::FileSystem::instance();
        // Launching changes the paths of the process-wide file system, so the old ones are kept
        // here and put back in TearDown.
        oldDefault_ = files.getDefaultPath();
        oldPaths_ = files.getSearchPaths();
        files.setDefaultPath(JW_SOURCE_DIR);
        files.setSearchPaths({});
        engine::Director::instance().reset();
    }
    void TearDown() override {
        engine::Director::instance().reset();
        engine::AutoreleasePool::instance().drain();
        HostBridge::unbindMainThread();
        auto& files = engine::FileSystem::instance();
        files.setDefaultPath(oldDefault_);
        files.setSearchPaths(oldPaths_);
    }
    std::string oldDefault_;
    std::vector<std::string> oldPaths_;
    ScopedRecordingOutput audio;
    ScopedRecordingBridge host;
    AppDelegate app;
};

TEST_F(LaunchTest, SetsUpTheEngineAndRunsTheFirstScene) {
    // Called before launch, in the order a host would, since the attributes are needed before
    // there is a view.
    AppDelegate::initGLContextAttrs();
    const GLContextAttrs& a = AppDelegate::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits, a.stencilBits}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));

    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto& director = engine::Director::instance();
    const ViewConfig& view = AppDelegate::getViewConfig();
    EXPECT_EQ(view.name, "KaivorProject");
    EXPECT_EQ(view.frame, engine::Rect(0, 0, 1280, 720));
    EXPECT_EQ(view.frameZoom, 1.f);
    EXPECT_FALSE(view.displayStats);
    EXPECT_TRUE(AppDelegate::hasView());
    EXPECT_EQ(director.getDesignSize(), engine::Size(1280, 720));
    // A frame every 0.02 seconds is 50 frames a second.
    EXPECT_FLOAT_EQ(director.getAnimationInterval(), 0.02f);
    EXPECT_EQ(engine::FileSystem::instance().getSearchPaths(), (std::vector<std::string>{"res/", "resui/"}));
    ASSERT_NE(director.getRunningScene(), nullptr);
    EXPECT_NE(dynamic_cast<LogoScene*>(director.getRunningScene()), nullptr);

    // A second launch (the host recreated its surface) adds no paths twice.
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // Still the same two entries, so launching has to set the search paths or skip those already
    // present, not just append.
    EXPECT_EQ(engine::FileSystem::instance().getSearchPaths().size(), 2u);
}

TEST_F(LaunchTest, ShowAllKeepsTheWholeDesignAreaVisible) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto& director = engine::Director::instance();
    director.setFrameSize(1600, 1200);  // 4:3: borders above and below
    // The width allows 1600 / 1280 = 1.25 and the height 1200 / 720 = 1.67; the smaller one wins
    // so that nothing is cut off. The picture is then 720 * 1.25 = 900 high, and the 300 left over
    // is split into two borders of 150.
    EXPECT_FLOAT_EQ(director.getFrameScale(), 1.25f);
    engine::Rect vp = director.getViewportInPixels();
    EXPECT_FLOAT_EQ(vp.size.width, 1600);
    EXPECT_FLOAT_EQ(vp.size.height, 900);
    EXPECT_FLOAT_EQ(vp.origin.y, 150);
}

TEST_F(LaunchTest, BackgroundAndForegroundWithMusicOn) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto& director = engine::Director::instance();
    // Drops what the launch itself recorded, so only the calls of the two switches are compared.
    audio.out->calls.clear();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    EXPECT_EQ(audio.out->calls, Calls{"pauseMusic"});
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director.isAnimating());
    // The log was not cleared in between, so this also checks that the pause came first and that
    // neither call was made twice.
    EXPECT_EQ(audio.out->calls, (Calls{"pauseMusic", "resumeMusic"}));
}

TEST_F(LaunchTest, BackgroundWithMusicOffStillStopsAndRestartsTheLoop) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto& director = engine::Director::instance();
    // Turns the music off. The log is cleared only afterwards, so calls made by this step do not
    // count against the empty log expected at the end.
    Audio::getInstance()->pause(false);
    audio.out->calls.clear();
    uint64_t frames = director.getTotalFrames();

    app.applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    // The host may go on calling the loop while in the background; a step must then leave the
    // frame count alone.
    director.mainLoopStep(0.02f);
    EXPECT_EQ(director.getTotalFrames(), frames) << "no frame runs in the background";
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director.isAnimating());
    director.mainLoopStep(0.02f);
    // Exactly one more frame: the step skipped in the background is not made up for later.
    EXPECT_EQ(director.getTotalFrames(), frames + 1);
    EXPECT_TRUE(audio.out->calls.empty()) << "the music is left alone while it is off";
}

TEST_F(LaunchTest, HostEndStopsAudioThenTheLoop) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    audio.out->calls.clear();
    // Starts as true so that the check below also fails if the audio's end is never called.
    bool loopEndedFirst = true;
    // Reads the loop's state at the very moment the audio ends, which the state after
    // endFromHost() could not show.
    audio.out->onEnd = [&] { loopEndedFirst = engine::Director::instance().isEnded(); };
    AppDelegate::endFromHost();
    EXPECT_FALSE(loopEndedFirst) << "the audio stops before the main loop ends";
    EXPECT_EQ(audio.out->calls, (Calls{"pauseMusic", "pauseEffects", "end"}));
    // The audio object must be gone as well as silent. hasInstance() is asked because
    // getInstance() might create a new one.
    EXPECT_FALSE(Audio::hasInstance());
    EXPECT_TRUE(engine::Director::instance().isEnded());
}

TEST(NameTables, FixedNames) {
    // Other code finds these names by index, so single entries are pinned to their places: a table
    // put in another order fails here even with the same names in it.
    EXPECT_STREQ(_ddname[0], "wukong");
    EXPECT_STREQ(_ddname[2], "tangseng");
    EXPECT_STREQ(_equipname[0][0], "WK-WEAPONS-001.png");
    EXPECT_STREQ(_equipname[1][4], "LV-w-4.png");
    EXPECT_STREQ(_equipname[2][3], "TS-026-3.png");
    EXPECT_STREQ(_headName[1], "hero/UIhero2.png");
    EXPECT_STREQ(_playName[3], "shanghai");
    EXPECT_STREQ(_iconBottom[4], "ui-5");
    EXPECT_STREQ(_mformat, ".ogg");
    EXPECT_EQ(_vec[0], engine::Vec2(455, 230));
    EXPECT_EQ(_vec[2], engine::Vec2(330, 400));
}

// The hub's pages: ten of them, keyed by page id (6 is unused), so the
// settings page 7 loads "7uisetup.csb".
TEST(NameTables, HubLayoutByPageId) {
    // Ids 0 to 5 and 7 to 10 make ten pages. The count is therefore not a limit for ids: page 10
    // is valid although there are only ten.
    EXPECT_EQ(hubPageCount(), 10);
    // The gap at 6, an id past the end and a negative id all have to give an empty name, with no
    // read outside the table.
    struct Case {
        int id;
        const char* layout;
    };
    for (Case c :
         {Case{0, "0uihero.csb"}, Case{5, "z10yunzhuanpan.csb"}, Case{6, ""}, Case{7, "7uisetup.csb"},
          Case{8, "z13qiriqiandao.csb"}, Case{10, "z09paihangbang.csb"}, Case{11, ""}, Case{-1, ""}}) {
        EXPECT_EQ(hubLayoutForPage(c.id), c.layout) << "page " << c.id;
    }
}

}  // namespace
