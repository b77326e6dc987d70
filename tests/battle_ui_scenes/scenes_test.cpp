// The scenes before the hub: the logo's splash pictures, the title screen's
// late taps and its music switch, and the intro cartoon's way into the
// prologue.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/CGScene.h"
#include "app/LoadingScene.h"
#include "app/LogoScene.h"
#include "app/MenuScene.h"
#include "app/UpLoadScene.h"
#include "app/globals_data.h"
#include "audio/Audio.h"
#include "data/GameData.h"
#include "data/ReadData.h"
#include "engine/armature/armature_library.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/kv_store.h"
#include "engine/core/scene.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/widgets.h"
#include "hosts/common/screenshot_key.h"

namespace {

// Runs the real start-up scenes without a window, stepping the Director by hand and checking which
// scene is running afterwards. Engine, settings and game data are process-wide singletons, so
// SetUp points them at a new temporary directory and TearDown takes them down again in order.
// Tests choose the save state first, then create and run a scene, then step until a fade, a ready
// flag or a new scene appears. Waiting loops have a frame limit, so a scene that never moves on
// fails instead of hanging.
class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/jw_scenes_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        // The closing slash matters, since file names are appended to dir_ directly.
        dir_ = std::string(tmpl) + "/";
        useRealResources();
        engine::FileSystem::instance().setWritablePath(dir_);
        engine::KeyValueStore::instance().load(dir_ + "settings.json");
        GlobalsData::resetToDefaults();
        engine::Director::instance().setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::ShowAll);
    }
    void TearDown() override {
        // The scenes go first and the pool is drained before the data singletons are destroyed, so
        // objects still being freed do not outlive the data they may use.
        engine::Director::instance().reset();
        engine::AutoreleasePool::instance().drain();
        GameData::destroyInstance();
        ReadData::destroyInstance();
        GlobalsData::resetToDefaults();
        engine::FileSystem::instance().setWritablePath("");
        std::error_code ec;
        // The overload with an error code does not throw, so a failed removal does not end the
        // test run.
        std::filesystem::remove_all(dir_, ec);
    }
    // Called for every test, which also undoes the resource roots that the splash tests set. The
    // search paths are emptied first so that they do not pile up.
    void useRealResources() {
        auto& fs = engine::FileSystem::instance();
        fs.setDefaultPath(std::string(JW_SOURCE_DIR) + "/");
        fs.setSearchPaths({});
        fs.addSearchPath("res");
        fs.addSearchPath("resui");
    }
    // One frame is 0.02 s, so 50 frames make a second. Waiting for armature loading after each
    // frame ties its completion to the frame count and not to the speed of the disk.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine::Director::instance().mainLoopStep(0.02f);
            engine::ArmatureLibrary::instance().waitForAsync(10.0);
        }
    }
    template <class T>
    T* running() {
        // Gives null when another kind of scene is running, so a test can use it both to wait for
        // a scene and to check that one has gone.
        return dynamic_cast<T*>(engine::Director::instance().getRunningScene());
    }
    // Frames until the logo scene starts its fade to the next scene.
    int framesUntilFade(int limit) {
        // Counts from 1, so a fade begun by the very first frame gives 1; -1 means none began
        // within the limit.
        for (int i = 1; i <= limit; ++i) {
            step();
            if (engine::Director::instance().isInTransition()) return i;
        }
        return -1;
    }
    // Both calls carry the same touch id, which makes them one tap, in the middle of the 1280 x
    // 720 design area.
    void tapScreen() {
        auto& d = engine::Director::instance().getEventDispatcher();
        d.dispatchTouchBegan(4, {640.f, 360.f});
        d.dispatchTouchEnded(4, {640.f, 360.f});
    }
    std::string dir_;
};

TEST_F(ScenesTest, WithNeitherSplashPictureTheLogoSceneHandsOverAtItsFirstFrame) {
    // A resource root without pictures.
    auto& fs = engine::FileSystem::instance();
    fs.setDefaultPath(dir_);
    // Without this the pictures could still be found through the search paths of SetUp.
    fs.setSearchPaths({});
    engine::Director::instance().runWithScene(LogoScene::createScene());
    EXPECT_EQ(framesUntilFade(10), 1) << "the first frame starts the fade";
    for (int i = 0; i < 200 && engine::Director::instance().isInTransition(); ++i) step();
    EXPECT_EQ(running<LogoScene>(), nullptr);
}

// Splash timing with one or both pictures: each stays three seconds. The
// pictures are copied into a resource root of the test's own.
TEST_F(ScenesTest, EachSplashPictureStaysForThreeSeconds) {
    const std::string res = std::string(JW_SOURCE_DIR) + "/res/";
    struct Case {
        bool first;
        int minFrames, maxFrames;
    };
    // Three seconds at 0.02 s are 150 frames, and two pictures make 300. The upper limits leave 3
    // and 4 frames for the changeovers.
    for (const Case& c : {Case{false, 150, 153}, Case{true, 300, 304}}) {
        SCOPED_TRACE(c.first ? "both pictures" : "second picture only");
        const std::string root = dir_ + (c.first ? "both/" : "one/");
        // copy_file does not create directories, so the picture folder has to exist first.
        std::filesystem::create_directories(root + "image");
        std::filesystem::copy_file(res + LogoScene::kSecondLogo, root + LogoScene::kSecondLogo);
        if (c.first) std::filesystem::copy_file(res + LogoScene::kFirstLogo, root + LogoScene::kFirstLogo);
        auto& fs = engine::FileSystem::instance();
        fs.setDefaultPath(root);
        fs.setSearchPaths({});
        LogoScene* logo = LogoScene::createScene();
        engine::Director::instance().runWithScene(logo);
        step(2);
        bool pictureShown = false;
        for (engine::Node* n : logo->getChildren())
            pictureShown |= n->getLocalZOrder() == 10 && n->isVisible();
        EXPECT_TRUE(pictureShown);
        // The 2 frames stepped above belong to the splash time and are added back. If no fade
        // comes, the sum is -1 + 2 = 1, which fails the lower limit.
        const int frames = framesUntilFade(600) + 2;
        EXPECT_GE(frames, c.minFrames) << "3 s of each picture";
        EXPECT_LE(frames, c.maxFrames);
        for (int i = 0; i < 200 && engine::Director::instance().isInTransition(); ++i) step();
        EXPECT_EQ(running<LogoScene>(), nullptr) << "handed over to the upload scene";
    }
}

TEST_F(ScenesTest, TapsBeforeTheSecondTitleAnimationHasEndedAreIgnored) {
    ASSERT_TRUE(GameData::getInstance()->getIsShiWan());
    MenuScene* menu = MenuScene::createScene();
    ASSERT_NE(menu, nullptr);
    engine::Director::instance().runWithScene(menu);
    step(30);  // the pictures are still sliding in
    tapScreen();
    step(5);
    EXPECT_EQ(running<MenuScene>(), menu);
    EXPECT_FALSE(menu->isTouchReady());
    // At most 30 s of animation.
    for (int i = 0; i < 1500 && !menu->isTouchReady(); ++i) step();
    ASSERT_TRUE(menu->isTouchReady()) << "the second title animation ends";
    tapScreen();
    step(3);
    EXPECT_NE(running<CGScene>(), nullptr) << "prologue pending: the intro cartoon";
}

TEST_F(ScenesTest, AfterThePrologueATapGoesToTheHub) {
    // Saved before the tap, since this flag decides between the intro cartoon and the hub.
    GameData::getInstance()->saveIsShiWan(false);
    MenuScene* menu = MenuScene::createScene();
    engine::Director::instance().runWithScene(menu);
    for (int i = 0; i < 1500 && !menu->isTouchReady(); ++i) step();
    ASSERT_TRUE(menu->isTouchReady());
    tapScreen();
    step(3);
    auto* loading = running<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    // Scene id 1 is the hub; the prologue's battle is loaded with id 0.
    EXPECT_EQ(loading->getSceneId(), 1);
}

TEST_F(ScenesTest, TheMusicSwitchPressedTwiceRestoresMusicEffectsAndItsLook) {
    MenuScene* menu = MenuScene::createScene();
    engine::Director::instance().runWithScene(menu);
    step();
    engine::ui::Button* music = menu->getMusicButton();
    ASSERT_NE(music, nullptr);
    // Despite their names, these flags are true while the sound is on: the button is bright
    // exactly when isNoMusic is true.
    const bool musicOn = Audio::isNoMusic, effectsOn = Audio::isNoEffe, bright = music->isBright();
    EXPECT_EQ(bright, musicOn);
    menu->touchEvent(music, engine::ui::TouchEventType::Ended);
    EXPECT_NE(Audio::isNoMusic, musicOn);
    EXPECT_EQ(Audio::isNoEffe, Audio::isNoMusic) << "music and effects switch together";
    EXPECT_NE(music->isBright(), bright);
    menu->touchEvent(music, engine::ui::TouchEventType::Ended);
    EXPECT_EQ(Audio::isNoMusic, musicOn);
    EXPECT_EQ(Audio::isNoEffe, effectsOn);
    EXPECT_EQ(music->isBright(), bright);
}

TEST_F(ScenesTest, SkippingTheIntroOpensThePrologueWhileItIsPending) {
    // Any value other than -1 would do. It makes the switch to the prologue level visible here,
    // and in the test below it shows that the level is left alone.
    GlobalsData::_curLevel = 4;
    CGScene* cg = CGScene::createScene();
    ASSERT_NE(cg, nullptr);
    engine::Director::instance().runWithScene(cg);
    step(2);
    auto* skip = engine::ui::findByTag<engine::ui::Widget>(cg->getRoot(), CGScene::kTagSkip);
    ASSERT_NE(skip, nullptr);
    cg->touchEvent(skip, engine::ui::TouchEventType::Ended);
    step(3);
    auto* loading = running<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getSceneId(), 0);
    EXPECT_EQ(GlobalsData::_curLevel, -1);
}

TEST_F(ScenesTest, TheIntroLeadsToTheHubOnceThePrologueIsCleared) {
    GameData::getInstance()->saveIsShiWan(false);
    GlobalsData::_curLevel = 4;
    CGScene* cg = CGScene::createScene();
    engine::Director::instance().runWithScene(cg);
    // The cartoon plays to its end by itself.
    for (int i = 0; i < 3000 && !running<LoadingScene>(); ++i) step();
    auto* loading = running<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getSceneId(), 1);
    EXPECT_EQ(GlobalsData::_curLevel, 4);
}

}  // namespace

namespace {

TEST_F(ScenesTest, TheScreenshotKeyWritesNumberedPicturesOfTheRunningScene) {
    std::unique_ptr<engine::SdlRenderer> renderer(engine::SdlRenderer::createOffscreen(1280, 720));
    ASSERT_NE(renderer, nullptr);
    renderer->setDesignSize({1280, 720});
    engine::Director::instance().setRenderer(renderer.get());
    engine::Director::instance().runWithScene(MenuScene::createScene());
    step(5);
    const std::string folder = dir_ + "shots";
    const std::string first = hosts::saveSceneScreenshot(folder);
    const std::string second = hosts::saveSceneScreenshot(folder);
    // The Director was given a plain pointer to a renderer owned by this test. It is cleared
    // before the first ASSERT that could leave the function early, or the Director would keep a
    // pointer to a destroyed renderer.
    engine::Director::instance().setRenderer(nullptr);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second) << "a second picture does not overwrite the first";
    for (const std::string& path : {first, second}) {
        std::ifstream png(path, std::ios::binary);
        // Zeroed, so a file that cannot be opened or is too short fails the comparison instead of
        // reading stray memory.
        char sig[8] = {};
        png.read(sig, 8);
        // A PNG file starts with an 8-byte signature whose second to fourth bytes are the letters
        // PNG.
        EXPECT_EQ(std::string(sig + 1, 3), "PNG") << path;
    }
}

}  // namespace
