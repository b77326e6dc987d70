/*
 * Shows the preload screen and leads on to the title. init() adds the loading layer and schedules
 * updates, and update() drives that layer frame by frame.
 */
#include "app/UpLoadScene.h"

#include "app/Create.h"
#include "app/MLayerLoadRes.h"
#include "app/MenuScene.h"
#include "app/PlaceholderScene.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/layer_color.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widgets.h"

UpLoadScene* UpLoadScene::createScene() { return createWithInit<UpLoadScene>(); }

UpLoadScene::~UpLoadScene() {
    // Frames go before textures, because a cached frame keeps its texture in use.
    engine::SpriteFrameCache::instance().removeUnusedSpriteFrames();
    engine::TextureCache::instance().removeUnusedTextures();
}

bool UpLoadScene::init() {
    if (!SceneBase::init()) return false;
    setName("UpLoadScene");
    initData();
    initView();
    scheduleUpdate();
    return true;
}

void UpLoadScene::initView() {
    _loadLayer = MLayerLoadRes::create(this);
    if (_loadLayer) addChild(_loadLayer, 20);
}

void UpLoadScene::update(float dt) {
    // With no layer the scene stays up and does no loading work.
    if (_loadLayer) _loadLayer->logicUpdate(dt);
}

void UpLoadScene::gotoMenuScene(float) {
    engine::Scene* next = MenuScene::createScene();
    // A failed build replaces nothing, so the current scene keeps running.
    if (!next) {
        engine::logError("upload: the title scene could not be built");
        return;
    }
    engine::Director::instance().replaceScene(next, 1.f);
}
