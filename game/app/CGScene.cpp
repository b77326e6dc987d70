/*
 * Plays the intro cartoon and moves on to the loading scene when it ends, is skipped or cannot be
 * shown. Each way out schedules the same one-shot call under one key, so the scene is replaced
 * from the scheduler and not from inside the animation or touch callback. gotoGameScene() then
 * chooses the kind of loading scene.
 */
#include "app/CGScene.h"

#include "app/Create.h"
#include "app/LoadingScene.h"
#include "app/globals_data.h"
#include "audio/Audio.h"
#include "data/GameData.h"
#include "engine/armature/armature.h"
#include "engine/core/director.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widgets.h"

namespace ui = engine::ui;

CGScene* CGScene::createScene() { return createWithInit<CGScene>(); }

CGScene::~CGScene() {
    engine::SpriteFrameCache::instance().removeUnusedSpriteFrames();
    engine::TextureCache::instance().removeUnusedTextures();
}

bool CGScene::init() {
    if (!SceneBase::init()) return false;
    setName("CGScene");
    initData();
    initView();
    scheduleUpdate();
    return true;
}

void CGScene::initData() {
    ui::Widget* root = ui::LayoutReader::load("12CG.csb");
    if (!root) {
        // No cartoon to show: go straight on.
        scheduleOnce([this](float dt) { gotoGameScene(dt); }, 0.f, "gotoGameScene");
        return;
    }
    // Set only when the layout loaded, so getRoot() has to be tested for null, as the autoplay bot
    // does.
    _root = root;
    addChild(root, 11);
    if (auto* cartoon = dynamic_cast<engine::Armature*>(root->getChildByTag(kTagCartoon))) {
        cartoon->setMovementEventListener(
            [this](engine::Armature*, engine::MovementEventType type, const std::string&) {
                // The end of a loop counts too, so a looping cartoon is left after its first pass
                // instead of playing on.
                if (type == engine::MovementEventType::Complete ||
                    type == engine::MovementEventType::LoopComplete)
                    scheduleOnce([this](float dt) { gotoGameScene(dt); }, 0.f, "gotoGameScene");
            });
    } else {
        // Without a cartoon no end event would come, so the scene is left at once.
        scheduleOnce([this](float dt) { gotoGameScene(dt); }, 0.f, "gotoGameScene");
    }
    if (auto* skip = ui::findByTag<ui::Widget>(root, kTagSkip))
        skip->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { touchEvent(s, t); });
}

void CGScene::touchEvent(engine::Ref* sender, TouchEventType type) {
    if (type == TouchEventType::Began) {
        Audio::getInstance()->playUISound(0);
        return;
    }
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (type == TouchEventType::Ended && node && node->getTag() == kTagSkip)
        scheduleOnce([this](float dt) { gotoGameScene(dt); }, 0.f, "gotoGameScene");
}

void CGScene::gotoGameScene(float) {
    // A second call (end of the cartoon and skip in the same frame) finds the
    // scene already on its way out.
    if (engine::Director::instance().isInTransition()) return;
    engine::Scene* next;
    // Only this branch changes the level, to -1; the other leaves _curLevel as it was.
    if (GameData::getInstance()->getIsShiWan()) {
        GlobalsData::_curLevel = -1;
        next = LoadingScene::createScene(0);
    } else {
        next = LoadingScene::createScene(1);
    }
    if (next) engine::Director::instance().replaceScene(next, 0.f);
}
