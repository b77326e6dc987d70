#include "app/LayerBase.h"

#include "app/SceneBase.h"
#include "engine/core/director.h"
#include "script/Script.h"

LayerBase::LayerBase() = default;

LayerBase::~LayerBase() {
    if (_rootNode) _rootNode->cleanup();
}

bool LayerBase::init() { return engine::Layer::init(); }

bool LayerBase::logicUpdate(float dt) { return !scanScript(); }

bool LayerBase::scanScript() {
    bool running = Script::isInScriptRunning();
    bool idleAndShown = isVisible() && !isActionIng;
    if (!running && idleAndShown) {
        if (auto* scene = dynamic_cast<SceneBase*>(getParent())) scene->scanScript(this);
        return false;
    }
    if (!running || !idleAndShown) return true;
    // A script runs and this layer is on show: tell the nearest scenes up
    // the tree which layer the script may act on.
    engine::Node* n = getParent();
    for (int depth = 0; depth < 3 && n; ++depth, n = n->getParent()) {
        if (auto* scene = dynamic_cast<SceneBase*>(n)) scene->setScriptLayerView(this);
    }
    return true;
}

void LayerBase::registerTouch() {
    auto& dispatcher = engine::Director::instance().getEventDispatcher();
    if (_touchListener) dispatcher.removeEventListener(_touchListener);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->setSwallowTouches(true);
    dispatcher.addEventListenerWithSceneGraphPriority(listener, this);
    _touchListener = listener;
}

bool LayerBase::isScriptTeach(engine::Ref* sender, TouchEventType type) {
    if (ScriptTeach::_isBtnTouch) {
        auto* scene = dynamic_cast<SceneBase*>(engine::Director::instance().getRunningScene());
        Script* script = scene ? scene->getLayerScript() : nullptr;
        ScriptTeach* teach = script ? script->getScriptTeach() : nullptr;
        if (teach && teach->doTouchButton(sender, type)) {
            setScriptTounchEvent(sender, type);
            return false;
        }
    }
    return Script::isInScriptRunning();
}

void LayerBase::setScriptTounchEvent(engine::Ref* sender, TouchEventType type) {
    _scriptTouchNode = sender;
    _scriptTouchType = type;
}

void LayerBase::changOpacity(int opacity) {
    if (!_rootNode || opacity < 0 || opacity > 255) return;
    _rootNode->setOpacity(static_cast<uint8_t>(opacity));
}

std::string LayerBase::getUserExtensionData() const {
    auto* widget = dynamic_cast<engine::ui::Widget*>(_rootNode.get());
    return widget ? widget->getCustomProperty() : std::string();
}

void LayerBase::releaseUI(engine::Node* node) {
    if (!node) return;
    // Copy: removing children changes the list being walked.
    std::vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children) {
        engine::RefPtr<engine::Node> keep(child);
        releaseUI(child);
        child->cleanup();
        node->removeChild(child, true);
    }
}
