// The start-up sound loader and the loading scene's interlude.

#include "app/LoadingScene.h"
#include "app/MLayerLoadRes.h"
#include "app/UpLoadScene.h"
#include "engine/ui/widgets.h"
#include "spine_env.h"

class UploadTest : public SpineEnvTest {
protected:
    void TearDown() override {
        engine::AutoreleasePool::instance().drain();
        SpineEnvTest::TearDown();
    }
};

TEST_F(UploadTest, LoadsOneSoundPerFrameThenMovesOnOnce) {
    UpLoadScene* scene = UpLoadScene::createScene();
    ASSERT_NE(scene, nullptr);
    auto& director = engine::Director::instance();
    director.runWithScene(scene);
    MLayerLoadRes* layer = scene->getLoadLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 20);
    const size_t count = layer->getCount();
    ASSERT_GT(count, 10u);  // the generated music and sounds
    size_t last = 0;
    int frames = 0;
    while (layer->getIndex() < count && frames < 1000) {
        director.mainLoopStep(0.02f);
        ++frames;
        EXPECT_LE(layer->getIndex() - last, 1u);
        last = layer->getIndex();
    }
    EXPECT_EQ(layer->getIndex(), count);
    // One per frame (the scene's first frame may come before its first update).
    EXPECT_GE(size_t(frames), count);
    EXPECT_LE(size_t(frames), count + 1);
    ASSERT_NE(layer->getText(), nullptr);
    EXPECT_EQ(layer->getText()->getString(), "100");
    // 0.1 s later the title scene is asked for, through a fade.
    engine::RefPtr<UpLoadScene> hold(scene);
    for (int i = 0; i < 120 && director.getRunningScene() == scene; ++i) director.mainLoopStep(0.02f);
    EXPECT_NE(director.getRunningScene(), scene);
}

TEST_F(UploadTest, HiddenLoaderLoadsNothing) {
    UpLoadScene* scene = UpLoadScene::createScene();
    ASSERT_NE(scene, nullptr);
    engine::Director::instance().runWithScene(scene);
    scene->getLoadLayer()->setVisible(false);
    for (int i = 0; i < 5; ++i) engine::Director::instance().mainLoopStep(0.02f);
    EXPECT_EQ(scene->getLoadLayer()->getIndex(), 0u);
}

TEST_F(UploadTest, InterludeTextHoldsTheLoadingBackForItsFullLength) {
    GameData* data = GameData::getInstance();
    data->getSystemVariates()[0] = 4;
    data->saveSystemVariates();
    LoadingScene* loading = LoadingScene::createScene(1);
    ASSERT_NE(loading, nullptr);
    engine::RefPtr<LoadingScene> hold(loading);
    auto& director = engine::Director::instance();
    director.runWithScene(loading);
    for (int i = 0; i < 80; ++i) director.mainLoopStep(0.02f);  // 1.6 s
    EXPECT_EQ(loading->getStarted(), 0);
    for (int i = 0; i < 10; ++i) director.mainLoopStep(0.02f);  // past 1.7 s
    EXPECT_GT(loading->getStarted(), 0);

    data->getSystemVariates()[0] = 0;
    data->saveSystemVariates();
    LoadingScene* plain = LoadingScene::createScene(1);
    engine::RefPtr<LoadingScene> holdPlain(plain);
    director.runWithScene(plain);
    for (int i = 0; i < 3; ++i) director.mainLoopStep(0.02f);
    EXPECT_GT(plain->getStarted(), 0);
}

// Only one armature of the hub list is there, and it has a description but
// no picture pair: every other entry is skipped and that one still answers,
// so the loading reaches its end.
TEST_F(UploadTest, MissingArmaturesAndOnesWithoutPicturesDoNotStallTheLoading) {
    auto& fs = engine::FileSystem::instance();
    fs.setDefaultPath(std::string(JW_SOURCE_DIR) + "/tests/game_spine/fixtures/nopairs/");
    fs.setSearchPaths({});
    LoadingScene* loading = LoadingScene::createScene(1);
    ASSERT_NE(loading, nullptr);
    engine::RefPtr<LoadingScene> hold(loading);
    auto& director = engine::Director::instance();
    director.runWithScene(loading);
    const int total = int(loading->getLoadList().size());
    for (int i = 0; i < 200 && loading->getFinished() < total; ++i) {
        director.mainLoopStep(0.02f);
        engine::ArmatureLibrary::instance().waitForAsync(5.0);
    }
    EXPECT_EQ(loading->getFinished(), total);
    EXPECT_TRUE(engine::ArmatureLibrary::instance().hasArmature("TX"));
    for (int i = 0; i < 100 && director.getRunningScene() == loading; ++i) director.mainLoopStep(0.02f);
    EXPECT_NE(director.getRunningScene(), loading);  // on to the hub's stand-in
}
