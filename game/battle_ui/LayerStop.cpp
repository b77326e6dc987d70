/*
 * Runs the pause layer: loads its layout, ties both buttons to one handler and closes the pause
 * scene with a short scaling. touchEvent() passes a release on a button to showContinueAction() or
 * showBreakAction(). Both raise the action flag first and lower it in their last callback, and
 * touchEvent() drops presses while it is up, so one press gives one exit. Continue pops the scene;
 * quit reports the failed level and then sends the battle scene to the hub.
 */
#include "battle_ui/LayerStop.h"

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "audio/Audio.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widgets.h"
#include "platform/TDSendData.h"

namespace ui = engine::ui;

LayerStop* LayerStop::create(GameScene* scene) {
    auto* layer = new LayerStop(scene);
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerStop::init() {
    if (!LayerBase::init()) return false;
    initData();
    initView();
    return true;
}

void LayerStop::initData() { setIsActionIng(false); }

void LayerStop::initView() {
    ui::Widget* root = ui::LayoutReader::load("02uistop.csb");
    if (!root) return;  // logged by the reader
    setRootNode(root);
    addChild(root);
    for (int tag : {kTagQuit, kTagContinue}) {
        if (auto* button = ui::findByTag<ui::Widget>(root, tag))
            button->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { touchEvent(s, t); });
    }
}

void LayerStop::touchEvent(engine::Ref* sender, TouchEventType type) {
    // The script system sees the event first and can consume it, even while the closing animation
    // runs.
    if (isScriptTeach(sender, type)) return;
    if (getIsActionIng()) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    // The sound belongs to the press and the action to the release, so a touch that finishes in
    // any way other than Ended closes nothing.
    if (type == TouchEventType::Began) {
        Audio::getInstance()->playUISound(0);
        return;
    }
    if (type != TouchEventType::Ended) return;
    if (node->getTag() == kTagContinue)
        showContinueAction();
    else if (node->getTag() == kTagQuit)
        showBreakAction();
}

void LayerStop::showContinueAction() {
    setIsActionIng(true);
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.1f),
                                       engine::ScaleTo::create(0.2f, 0.4f), engine::CallFunc::create([this] {
                                           setIsActionIng(false);
                                           engine::Director::instance().popScene();
                                       })));
}

void LayerStop::showBreakAction() {
    setIsActionIng(true);
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.1f),
                                       engine::ScaleTo::create(0.2f, 0.4f), engine::CallFunc::create([this] {
                                           setVisible(false);
                                           setIsActionIng(false);
                                           TDSendData::getInstance()->onLevelFailed(GlobalsData::_curLevel);
                                           // The battle scene is suspended under the pause scene, so a call
                                           // scheduled on it would never run: schedule on this layer, which
                                           // does.
                                           scheduleOnce([this](float) { leaveForHub(); }, 0.f, "leaveForHub");
                                       })));
}

void LayerStop::leaveForHub() {
    // The battle scene is not owned and may be null if the layer was created without one; quitting
    // then stops here.
    if (_scene) _scene->gotoGameUI(0.f);
}
