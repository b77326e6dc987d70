/*
 * Builds touchable layout nodes and the deep copying and searching of node trees. A touch comes
 * from the dispatcher through the listener's callbacks into onTouchBegan and its three siblings,
 * which update the highlight and then hand the event to the handler. The listener is made when a
 * touch-enabled widget is running, either in setTouchEnabled or in onEnter. Copying runs through
 * clone, which fills a new widget in three fixed steps, and through cloneNode, which handles the
 * other node kinds; the two call each other down the tree.
 */
#include "engine/ui/widget.h"

#include "engine/armature/armature.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/ui/layout_timeline.h"
#include "engine/ui/widgets.h"

namespace engine::ui {

Widget* Widget::create() {
    auto* w = new Widget();
    // When init fails, the reference taken by new is given up here; otherwise autorelease passes
    // it on, and a caller that wants to keep the widget has to retain it or add it to a parent.
    if (!w->init()) {
        w->release();
        return nullptr;
    }
    w->autorelease();
    return w;
}

Widget::Widget() { anchor_ = Vec2(0.5f, 0.5f); }

Widget::~Widget() { unregisterListener(); }

bool Widget::init() { return Node::init(); }

// On a widget that is not running yet, switching touches on just stores the flag, and onEnter
// registers the listener later. This lets constructors call it.
void Widget::setTouchEnabled(bool on) {
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    if (on && isRunning())
        registerListener();
    else if (!on)
        unregisterListener();
}

void Widget::setEnabled(bool on) {
    enabled_ = on;
    // Dropping the highlight also decides a touch in progress: onTouchEnded requires the
    // highlight, so a widget disabled under the finger reports Cancelled unless a later move
    // highlights it again.
    if (!on) setHighlighted(false);
}

void Widget::setBright(bool bright) { bright_ = bright; }

void Widget::setHighlighted(bool on) { highlighted_ = on; }

void Widget::setSwallowTouches(bool on) {
    swallow_ = on;
    // Without a listener the flag is enough, since registerListener applies it to the new one.
    if (listener_) listener_->setSwallowTouches(on);
}

void Widget::registerListener() {
    if (listener_ && listener_->isRegistered()) return;
    // A listener is registered once; after the dispatcher dropped it (node
    // removed with cleanup) a new one is made.
    listener_ = RefPtr<EventListenerTouchOneByOne>(EventListenerTouchOneByOne::create());
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Widget::unregisterListener() {
    if (!listener_) return;
    // The callbacks capture `this`; cut them before the dispatcher (which may
    // still hold the listener during a dispatch) can call them again.
    listener_->onTouchBegan = nullptr;
    listener_->onTouchMoved = nullptr;
    listener_->onTouchEnded = nullptr;
    listener_->onTouchCancelled = nullptr;
    if (listener_->isRegistered())
        Director::instance().getEventDispatcher().removeEventListener(listener_.get());
    listener_.reset();
}

void Widget::onEnter() {
    Node::onEnter();
    // Needed for widgets whose touches were switched on before they ran. If the listener is still
    // registered from an earlier stay, registerListener returns at once.
    if (touchEnabled_) registerListener();
}

void Widget::onExit() {
    highlighted_ = false;
    Node::onExit();
}

// The point is taken into the widget's own space, so scale and rotation are accounted for. The
// walk up the ancestors then rejects points that a clipping panel hides, such as a button scrolled
// out of its view.
bool Widget::hitTest(Vec2 worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    if (!Rect(0, 0, size_.width, size_.height).containsPoint(local)) return false;
    for (const Node* p = getParent(); p; p = p->getParent()) {
        auto* panel = dynamic_cast<const Layout*>(p);
        if (panel && panel->isClippingEnabled()) {
            // Each panel tests the original world point in its own space, because the local point
            // above belongs to another coordinate system.
            Vec2 l = panel->convertToNodeSpace(worldPoint);
            Size s = panel->getContentSize();
            if (!Rect(0, 0, s.width, s.height).containsPoint(l)) return false;
        }
    }
    return true;
}

// Returning false leaves the touch to others. The start location is stored before the hit test, so
// a touch that misses also changes it.
bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!touchEnabled_ || !enabled_) return false;
    // The walk starts at the widget itself, so one hidden ancestor is enough to refuse the touch.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    touchBegan_ = touch->getLocation();
    if (!hitTest(touchBegan_)) return false;
    setHighlighted(true);
    dispatchTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    touchMoved_ = touch->getLocation();
    // A finger that slides off removes the highlight and one that slides back restores it, while
    // the Moved event goes out in both cases.
    setHighlighted(hitTest(touchMoved_));
    dispatchTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    touchEnded_ = touch->getLocation();
    // Both conditions count: the highlight may have been cleared by setEnabled or onExit while the
    // finger stayed inside. It is read before the next line clears it.
    bool inside = highlighted_ && hitTest(touchEnded_);
    setHighlighted(false);
    // A touch let go outside the widget does not count as a press.
    dispatchTouchEvent(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    touchEnded_ = touch->getLocation();
    setHighlighted(false);
    dispatchTouchEvent(TouchEventType::Cancelled);
}

// The touch callbacks call this as their last step. If the handler removed the widget, the
// reference held here may be the last one, so no member may be used after the return.
void Widget::dispatchTouchEvent(TouchEventType type) {
    if (!handler_) return;
    // The handler may remove (and so free) this widget or replace the
    // handler; keep both alive until it returns.
    RefPtr<Widget> keep(this);
    TouchHandler handler = handler_;
    handler(this, type);
}

// The inner node has no parent to pass colour and opacity down to it, so both are pushed into it
// before each visit.
void Widget::visitInner(Node* inner, Renderer& renderer, const Affine& transform) const {
    if (!inner) return;
    inner->updateDisplayedColor(getDisplayedColor());
    inner->updateDisplayedOpacity(getDisplayedOpacity());
    inner->visit(renderer, transform);
}

// ---------------------------------------------------------------- copies

Widget* Widget::createCloneInstance() const { return Widget::create(); }

// The flags enabled_ and bright_ are written directly, without the virtual setters. The touch
// handler is not copied, and the timeline is shared with the model.
void Widget::copyWidgetProperties(const Widget* model) {
    copyNodeProperties(model, this);
    setTouchEnabled(model->touchEnabled_);
    enabled_ = model->enabled_;
    bright_ = model->bright_;
    setSwallowTouches(model->swallow_);
    customProperty_ = model->customProperty_;
    timeline_ = model->timeline_;
}

void Widget::copySpecialProperties(const Widget*) {}

void Widget::copyClonedChildren(const Widget* model) {
    for (Node* child : model->getChildren())
        if (Node* copy = cloneNode(child)) addChild(copy, child->getLocalZOrder(), child->getTag());
}

// The order matters: the node properties come first, kind-specific data may then correct them, and
// children are added last, when an inner container has its size. Overrides of
// copySpecialProperties cast the model to their own class, so createCloneInstance must return this
// object's class or a base of it.
Widget* Widget::clone() const {
    Widget* w = createCloneInstance();
    if (!w) return nullptr;
    w->copyWidgetProperties(this);
    w->copySpecialProperties(this);
    w->copyClonedChildren(this);
    return w;
}

void copyNodeProperties(const Node* from, Node* to) {
    to->setAnchorPoint(from->getAnchorPoint());
    to->setContentSize(from->getContentSize());
    to->setPosition(from->getPosition());
    to->setScaleX(from->getScaleX());
    to->setScaleY(from->getScaleY());
    to->setRotation(from->getRotation());
    to->setRotationY(from->getRotationY());
    to->setVisible(from->isVisible());
    to->setOpacity(from->getOpacity());
    to->setColor(from->getColor());
    to->setCascadeOpacityEnabled(from->isCascadeOpacityEnabled());
    to->setCascadeColorEnabled(from->isCascadeColorEnabled());
    to->setLocalZOrder(from->getLocalZOrder());
    to->setGlobalZOrder(from->getGlobalZOrder());
    to->setTag(from->getTag());
    to->setName(from->getName());
}

namespace {

Node* cloneLeaf(const Node* node) {
    if (auto* w = dynamic_cast<const Widget*>(node)) return w->clone();
    if (auto* a = dynamic_cast<const Armature*>(node)) {
        Armature* copy = Armature::create(a->shareArmatureData(), a->shareAnimationData());
        if (!copy) return nullptr;
        copyNodeProperties(node, copy);
        copy->setSpeedScale(a->getSpeedScale());
        // The copy starts the same movement with the same looping. With a negative index there is
        // nothing to play.
        if (a->getCurrentMovementIndex() >= 0)
            copy->play(a->getCurrentMovementIndex(), a->isLooping() ? 1 : 0);
        return copy;
    }
    if (auto* s = dynamic_cast<const Sprite*>(node)) {
        Sprite* copy = Sprite::create();
        if (s->getTexture()) copy->setSpriteFrame(s->getSpriteFrame());
        copy->setFlippedX(s->isFlippedX());
        copy->setFlippedY(s->isFlippedY());
        copy->setBlendMode(s->getBlendMode());
        // Runs after setSpriteFrame so that the source's content size, anchor and scale are the
        // values written last.
        copyNodeProperties(node, copy);
        return copy;
    }
    if (auto* l = dynamic_cast<const Label*>(node)) {
        Label* copy =
            Label::createWithTTF(l->getString(), l->getFontFile(), l->getFontSize(), l->getDimensions(),
                                 l->getHorizontalAlignment(), l->getVerticalAlignment());
        if (!copy) return nullptr;
        copy->setTextColor(l->getTextColor());
        copyNodeProperties(node, copy);
        return copy;
    }
    // Any other node class is reduced to a plain Node with the common properties.
    Node* copy = Node::create();
    copyNodeProperties(node, copy);
    return copy;
}

}  // namespace

Node* cloneNode(const Node* node) {
    if (!node) return nullptr;
    // Widgets copy their own children in clone, so they must leave here before the child loop
    // below, which would add the children twice.
    if (auto* w = dynamic_cast<const Widget*>(node)) return w->clone();
    Node* copy = cloneLeaf(node);
    if (!copy) return nullptr;
    // Armatures build their own bone children; everything else copies its
    // children here.
    if (!dynamic_cast<const Armature*>(node))
        for (Node* child : node->getChildren())
            if (Node* c = cloneNode(child)) copy->addChild(c, child->getLocalZOrder(), child->getTag());
    return copy;
}

// ---------------------------------------------------------------- search

Node* findNodeByTag(Node* root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (Node* child : root->getChildren())
        if (Node* found = findNodeByTag(child, tag)) return found;
    return nullptr;
}

// Works like the tag search; when names repeat, the first node met wins, and an empty name matches
// the first node without a name.
Node* findNodeByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren())
        if (Node* found = findNodeByName(child, name)) return found;
    return nullptr;
}

}  // namespace engine::ui
