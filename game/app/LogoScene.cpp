/*
 * Shows whichever splash pictures exist, one after the other, then replaces itself with the upload
 * scene. initView picks the entry point by which files are present, and from there each step
 * schedules the next, so control runs from showLogo to gotoUpLoadScene without any update method.
 */
#include "app/LogoScene.h"

#include "app/Create.h"
#include "app/UpLoadScene.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"

LogoScene* LogoScene::createScene() { return createWithInit<LogoScene>(); }

LogoScene::~LogoScene() {
    engine::SpriteFrameCache::instance().removeUnusedSpriteFrames();
    engine::TextureCache::instance().removeUnusedTextures();
}

bool LogoScene::init() {
    if (!SceneBase::init()) return false;
    setName("LogoScene");
    initData();
    initView();
    return true;
}

void LogoScene::initView() {
    auto& files = engine::FileSystem::instance();
    const engine::Size vs = engine::Director::instance().getVisibleSize();
    if (files.isFileExist(kFirstLogo)) {
        if (auto* logo = engine::Sprite::create(kFirstLogo)) {
            logo->setPosition({vs.width / 2, vs.height / 2});
            addChild(logo, 10, kTagFirstLogo);
        }
        scheduleOnce([this](float dt) { showLogo(dt); }, kLogoSeconds, "showLogo");
    } else if (files.isFileExist(kSecondLogo)) {
        // A delay of zero still goes through the scheduler, so the step runs after init has
        // returned rather than while the scene is being set up.
        scheduleOnce([this](float dt) { showLogo(dt); }, 0.f, "showLogo");
    } else {
        scheduleOnce([this](float dt) { gotoUpLoadScene(dt); }, 0.f, "gotoUpLoadScene");
    }
}

void LogoScene::showLogo(float) {
    if (engine::Node* first = getChildByTag(kTagFirstLogo)) first->setVisible(false);
    const engine::Size vs = engine::Director::instance().getVisibleSize();
    if (auto* logo = engine::Sprite::create(kSecondLogo)) {
        logo->setPosition({vs.width / 2, vs.height / 2});
        addChild(logo, 10);
    }
    // Scheduled outside the test above, so a picture that fails to load cannot stop the scene from
    // moving on.
    scheduleOnce([this](float dt) { gotoUpLoadScene(dt); }, kLogoSeconds, "gotoUpLoadScene");
}

void LogoScene::gotoUpLoadScene(float) {
    if (auto* next = UpLoadScene::createScene()) engine::Director::instance().replaceScene(next, 1.f);
}
