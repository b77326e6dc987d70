/*
 * Gives the screen layers their shared behaviour: script checks, touch input, teardown of layouts
 * and clipping. Each frame logicUpdate() asks scanScript() whether the layer may do its own work,
 * and button handlers ask isScriptTeach() the same before acting. The clipping helpers put a node
 * inside a clipping node with a rectangular stencil, which commandClippingRange() can later
 * narrow, for instance for a bar.
 */
#include "app/LayerBase.h"

#include "app/SceneBase.h"
#include "engine/core/director.h"
#include "engine/render/clipping_node.h"
#include "engine/render/draw_node.h"
#include "script/Script.h"

LayerBase::LayerBase() = default;

LayerBase::~LayerBase() {
    if (_rootNode) _rootNode->cleanup();
}

bool LayerBase::init() { return engine::Layer::init(); }

// True only when no script runs, the layer is visible and it has no action of its own in progress.
bool LayerBase::logicUpdate(float dt) { return !scanScript(); }

bool LayerBase::scanScript() {
    bool running = Script::isInScriptRunning();
    bool idleAndShown = isVisible() && !isActionIng;
    if (!running && idleAndShown) {
        // The scene's answer is not used. A layer whose direct parent is not a SceneBase, such as
        // one inside a grid node, is simply not scanned.
        if (auto* scene = dynamic_cast<SceneBase*>(getParent())) scene->scanScript(this);
        return false;
    }
    if (!running || !idleAndShown) return true;
    // A script runs and this layer is on show: tell the nearest scenes up
    // the tree which layer the script may act on.
    engine::Node* n = getParent();
    // Looks at up to three ancestors and does not stop at the first match. A layer inside
    // GameScene's grid node reaches the scene on the second step.
    for (int depth = 0; depth < 3 && n; ++depth, n = n->getParent()) {
        if (auto* scene = dynamic_cast<SceneBase*>(n)) scene->setScriptLayerView(this);
    }
    return true;
}

void LayerBase::registerTouch() {
    auto& dispatcher = engine::Director::instance().getEventDispatcher();
    // The old listener goes first, so a second call does not make the layer handle each touch
    // twice.
    if (_touchListener) dispatcher.removeEventListener(_touchListener);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->setSwallowTouches(true);
    dispatcher.addEventListenerWithSceneGraphPriority(listener, this);
    _touchListener = listener;
}

// When the teaching step accepts the touch, it is recorded and false is returned, so the button
// acts although a script may be running. Otherwise a running script blocks the button.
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
    // The range is tested before the cast to eight bits, where 256 would turn into 0.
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
        // Holds the child until the end of this pass, since removal may drop the last other
        // reference to it.
        engine::RefPtr<engine::Node> keep(child);
        releaseUI(child);
        child->cleanup();
        node->removeChild(child, true);
    }
}

namespace {

engine::DrawNode* rectStencil(engine::DrawNode* reuse, engine::Vec2 from, engine::Vec2 to) {
    engine::DrawNode* stencil = reuse ? reuse : engine::DrawNode::create();
    // A reused stencil is emptied first; otherwise the old rectangle would remain and a smaller
    // range would not show.
    stencil->clear();
    stencil->drawSolidRect(from, to, {255, 255, 255, 255});
    return stencil;
}

}  // namespace

// Centres the clipping node on the visible area: with origin (0, 0) and 800 x 480 visible it sits
// at (400, 240). The result has no parent yet, so the caller has to add it to the tree.
engine::ClippingNode* LayerBase::commandClippingNode(engine::Node* node) {
    if (!node) return nullptr;
    engine::Size size = node->getContentSize();
    auto* clip = engine::ClippingNode::create();
    clip->setContentSize(size);
    clip->setAnchorPoint({0.5f, 0.5f});
    auto& director = engine::Director::instance();
    engine::Vec2 origin = director.getVisibleOrigin();
    engine::Size visible = director.getVisibleSize();
    clip->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    clip->setStencil(rectStencil(nullptr, {0, 0}, {size.width, size.height}));
    engine::RefPtr<engine::Node> keep(node);
    // Detached without cleanup, so the node's actions and schedules survive the move; the
    // reference above keeps it alive in between.
    if (node->getParent()) node->removeFromParentAndCleanup(false);
    node->setPosition(0, 0);
    clip->addChild(node, 0, kClippedContentTag);
    return clip;
}

// The clipping node inherits the old z-order and tag, so a search by the old tag now finds it,
// while the wrapped node gets kClippedContentTag. A node without a parent yields a clipping node
// that is not in any tree.
engine::ClippingNode* LayerBase::wrapInClipping(engine::Node* node, engine::Size size, int childZ) {
    auto* clip = engine::ClippingNode::create();
    clip->setContentSize(size);
    clip->setInverted(false);
    clip->setStencil(rectStencil(nullptr, {0, 0}, {size.width, size.height}));
    engine::RefPtr<engine::Node> keep(node);
    if (engine::Node* parent = node->getParent()) {
        // The clipping node takes the wrapped node's place in its parent.
        clip->setAnchorPoint(node->getAnchorPoint());
        clip->setPosition(node->getPosition());
        int z = node->getLocalZOrder();
        int tag = node->getTag();
        node->removeFromParentAndCleanup(false);
        parent->addChild(clip, z, tag);
    }
    clip->addChild(node, childZ, kClippedContentTag);
    return clip;
}

engine::ClippingNode* LayerBase::commandClippingNode2(engine::Node* node, engine::Size size) {
    if (!node) return nullptr;
    engine::ClippingNode* clip = wrapInClipping(node, size, 20);
    // Must follow the wrapping, which copies the node's old position to the clipping node.
    node->setPosition(0, 0);
    return clip;
}

engine::ClippingNode* LayerBase::ClippingAllPlane(engine::Node* node, int tag) {
    engine::Node* child = node ? node->getChildByTag(tag) : nullptr;
    if (!child) return nullptr;
    engine::Size size = child->getContentSize();
    engine::ClippingNode* clip = wrapInClipping(child, size, 20);
    // Half the size centres a child with a middle anchor: 200 x 100 gives (100, 50).
    child->setPosition(size.width / 2, size.height / 2);
    return clip;
}

// Type 1 keeps a strip of width w at the left, type 2 one at the right, and other values show the
// full area. With a width of 200 and w = 50 the visible x range is 0 to 50 or 150 to 200.
void LayerBase::commandClippingRange(engine::ClippingNode* clip, int type, int unused, float w,
                                     engine::Vec2 pos) {
    if (!clip) return;
    engine::Size size = clip->getContentSize();
    engine::Vec2 from{0, 0}, to{size.width, size.height};
    if (type == 1) {
        to.x = w;
    } else if (type == 2) {
        from.x = size.width - w;
    }
    auto* reuse = dynamic_cast<engine::DrawNode*>(clip->getStencil());
    engine::DrawNode* stencil = rectStencil(reuse, from, to);
    if (stencil != reuse) clip->setStencil(stencil);
    clip->setPosition(pos);
}
