/*
 * Handles a lost battle from the moment the layer becomes visible. logicUpdate notices the change
 * from hidden to visible and records the loss, so whoever shows the layer need not do it. The
 * revive button hides the layer, withdraws the loss and hands over to the scene; the give-up
 * button reports the failed level and schedules the return to the hub, with the loss left
 * standing.
 */
#include "battle_ui/LayerFail.h"

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "audio/Audio.h"
#include "battle_ui/BattleSummary.h"
#include "engine/core/director.h"
#include "engine/render/layer_color.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widgets.h"
#include "platform/TDSendData.h"

namespace ui = engine::ui;

LayerFail* LayerFail::create(GameScene* scene) {
    auto* layer = new LayerFail(scene);
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerFail::init() {
    if (!LayerBase::init()) return false;
    const engine::Size vs = engine::Director::instance().getVisibleSize();
    auto* dim = engine::LayerColor::create({0, 0, 0, 100}, vs.width * 2, vs.height * 2);
    dim->setPosition({-vs.width / 2, -vs.height / 2});
    addChild(dim);
    initData();
    initView();
    registerTouch();
    return true;
}

void LayerFail::initData() { _leaving = false; }

void LayerFail::initView() {
    ui::Widget* root = ui::LayoutReader::load("11uifail.csb");
    if (!root) return;  // logged by the reader
    setRootNode(root);
    addChild(root);
    for (int tag : {kTagRevive, kTagGiveUp}) {
        if (auto* button = ui::findByTag<ui::Widget>(root, tag))
            button->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { touchEvent(s, t); });
    }
}

bool LayerFail::logicUpdate(float dt) {
    LayerBase::logicUpdate(dt);
    if (_touchListener) _touchListener->setSwallowTouches(isVisible());
    // Comparing with the previous update records one loss per showing, not one per frame.
    if (isVisible() && !_wasVisible) BattleSummary::fail();
    _wasVisible = isVisible();
    return true;
}

bool LayerFail::onTouchBegan(engine::Touch*, engine::Event*) {
    // Hidden, the layer lets every touch through to the battle.
    return isVisible();
}

void LayerFail::touchEvent(engine::Ref* sender, TouchEventType type) {
    if (isScriptTeach(sender, type)) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A press that arrives after the layer was hidden is dropped, so a revive cannot be followed
    // by a give-up from the same showing.
    if (!node || !isVisible()) return;
    if (type == TouchEventType::Began) {
        Audio::getInstance()->playUISound(0);
        return;
    }
    if (type != TouchEventType::Ended) return;
    if (node->getTag() == kTagRevive) {
        setVisible(false);
        // Reset here and not left to logicUpdate: if the party falls again before the next update,
        // the new showing still counts as a fresh loss.
        _wasVisible = false;
        // Comes before the scene revives the party, so the summary already says unfinished when
        // the battle goes on.
        BattleSummary::revive();
        if (_scene) _scene->setFuHuo();
    } else if (node->getTag() == kTagGiveUp) {
        if (_leaving) return;
        // Keeps repeated presses from reporting the failed level or scheduling the exit twice.
        _leaving = true;
        TDSendData::getInstance()->onLevelFailed(GlobalsData::_curLevel);
        if (GameScene* scene = _scene)
            scene->scheduleOnce([scene](float dt) { scene->gotoGameUI(dt); }, 0.f, "gotoGameUI");
    }
}
