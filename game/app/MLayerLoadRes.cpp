/*
 * Loads the sound list one entry at a time from logicUpdate, shows the share done, and finally
 * asks the upload scene to open the menu. init fills the list before any update runs, and _index
 * is both the next entry to load and the count behind the percentage.
 */
#include "app/MLayerLoadRes.h"

#include "app/UpLoadScene.h"
#include "engine/core/director.h"
#include "engine/render/layer_color.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widgets.h"

MLayerLoadRes* MLayerLoadRes::create(SceneBase* owner) {
    auto* layer = new MLayerLoadRes(owner);
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool MLayerLoadRes::init() {
    if (!LayerBase::init()) return false;
    const engine::Size vs = engine::Director::instance().getVisibleSize();
    // Twice the visible size, moved back by half of it: with a width of 960 the dimming runs from
    // -480 to 1440.
    auto* dim = engine::LayerColor::create({0, 0, 0, 100}, vs.width * 2, vs.height * 2);
    dim->setPosition({-vs.width / 2, -vs.height / 2});
    addChild(dim);
    initData();
    initView();
    registerTouch();
    return true;
}

void MLayerLoadRes::initData() { Audio::getInstance()->getPrepareData(_list); }

void MLayerLoadRes::initView() {
    engine::ui::Widget* root = engine::ui::LayoutReader::load("z44loadingScene.csb");
    if (!root) return;  // logged by the reader; loading goes on without a bar
    setRootNode(root);
    addChild(root);
    _bar = engine::ui::findByTag<engine::ui::LoadingBar>(root, kTagBar);
    _text = engine::ui::findByTag<engine::ui::Text>(root, kTagText);
}

// While hidden, the layer loads nothing and lets touches through.
bool MLayerLoadRes::logicUpdate(float dt) {
    if (!isVisible()) {
        if (_touchListener) _touchListener->setSwallowTouches(false);
        return true;
    }
    if (_touchListener) _touchListener->setSwallowTouches(true);
    _countdown -= dt;
    if (_countdown <= 0.f) {
        _countdown = kStep;
        if (_index < _list.size()) {
            PrepareType* entry = _list.at(_index);
            if (entry->getType() == 0)
                Audio::getInstance()->uploadMusic(entry->getPath());
            else if (entry->getType() == 1)
                Audio::getInstance()->uploadEffect(entry->getPath());
            ++_index;
        }
        // An empty list arrives here on the first visible update. _done keeps the hand-over from
        // being scheduled again, since updates can go on afterwards.
        if (_index >= _list.size() && !_done) {
            _done = true;
            scheduleOnce([this](float t) { gotoOtherView(t); }, 0.1f, "gotoOtherView");
        }
    }
    const int percent = _list.empty() ? 100 : int(_index * 100 / _list.size());
    if (_bar) _bar->setPercent(float(percent));
    if (_text) _text->setString(std::to_string(percent));
    return true;
}

void MLayerLoadRes::gotoOtherView(float) {
    // Scheduled on the upload scene and capturing only it, so the pending call does not depend on
    // this layer.
    if (auto* upload = dynamic_cast<UpLoadScene*>(_owner))
        upload->scheduleOnce([upload](float t) { upload->gotoMenuScene(t); }, 0.f, "gotoMenuScene");
}
