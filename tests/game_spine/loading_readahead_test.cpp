// The loading scene's first frame: unused textures are purged except the
// pictures its own list loads again, and the list's pictures are then
// decoded ahead of their entries.

#include <algorithm>

#include "app/LoadingScene.h"
#include "engine/render/texture.h"
#include "map/LayerMap.h"
#include "spine_env.h"

namespace {

class LoadingReadAhead : public SpineEnvTest {
protected:
    void TearDown() override {
        engine::ArmatureLibrary::instance().waitForAsync(10.0);
        if (GameScene::_maplayer) GameScene::_maplayer->release();
        GameScene::_maplayer = nullptr;
        engine::TextureCache::instance().setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
        SpineEnvTest::TearDown();
    }
};

TEST_F(LoadingReadAhead, PicturesTheListNeedsSurviveThePurgeAndTheRestAreReadAhead) {
    auto& textures = engine::TextureCache::instance();
    ASSERT_FALSE(textures.isDecodeOnDemand());
    textures.removeAllTextures();
    GlobalsData::_curLevel = 0;
    GlobalsData::_heroIDP01 = 0;
    // The loading scene asks for 4-bit textures from here on; the leftovers
    // below are 8-bit, which tells a kept texture from one decoded again.
    GlobalsData::_isGaoQing = false;
    textures.setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    // Left over from an earlier scene, referenced by nothing but the cache:
    // one the level loads again, one it does not.
    engine::Texture* again = textures.addImage("arm/TX/TX0.png");
    engine::Texture* stale = textures.addImage("cganimation/cganimation0.png");
    ASSERT_NE(again, nullptr);
    ASSERT_NE(stale, nullptr);
    const std::vector<std::string> pictures = LoadingScene::picturesOf(LoadingScene::buildLoadList(0));
    ASSERT_NE(std::find(pictures.begin(), pictures.end(), "arm/TX/TX0.png"), pictures.end());
    ASSERT_NE(std::find(pictures.begin(), pictures.end(), "hero/wukong/wukong0.png"), pictures.end());

    LoadingScene* loading = LoadingScene::createScene(0);
    ASSERT_NE(loading, nullptr);
    engine::RefPtr<LoadingScene> hold(loading);
    auto& director = engine::Director::instance();
    director.runWithScene(loading);
    for (int i = 0; i < 20 && loading->getStarted() == 0; ++i) director.mainLoopStep(0.02f);
    ASSERT_EQ(loading->getStarted(), 1);

    engine::Texture* kept = textures.getTextureForKey("arm/TX/TX0.png");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getRequestedFormat(), engine::PixelFormat::RGBA8888);  // kept, not decoded again
    EXPECT_EQ(textures.getTextureForKey("cganimation/cganimation0.png"), nullptr);
    // The hero's picture belongs to a later entry but is on its way already.
    ASSERT_TRUE(textures.waitForAsync(20.0));
    EXPECT_LE(loading->getFinished(), 1);
    EXPECT_NE(textures.getTextureForKey("hero/wukong/wukong0.png"), nullptr);

    const int total = int(loading->getLoadList().size());
    for (int i = 0; i < 3000 && loading->getFinished() < total; ++i) {
        director.mainLoopStep(0.02f);
        engine::ArmatureLibrary::instance().waitForAsync(10.0);
    }
    EXPECT_EQ(loading->getFinished(), total);
}

}  // namespace
