/*
 * Implements the scene tree: each node keeps a retained list of children and a plain pointer back
 * to its parent. insertChild() and detachChild() link and unlink the children of a live node and
 * fire the enter and exit handlers if it is running. visit() draws a subtree in local Z order,
 * combining transforms on the way down. Actions and schedules live in the Director's managers
 * under the node's pointer, and applyPauseState() tells both whether the node may run. File-wide
 * counters without a lock track arrivals, negative global Z and tree changes.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/action.h"
#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/node_visit.h"
#include "engine/core/physics.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"

namespace engine {
namespace {

// One sequence for all nodes, where only the order of two values matters. It settles the draw
// order of siblings with the same local Z: the later arrival draws on top.
unsigned g_nextArrival = 1;
int g_negativeGlobalZ = 0;
unsigned long long g_treeGeneration = 0;

// Multiplies two channels as fractions of 255; adding 127 rounds to the nearest. 128 and 127 give
// 16256, plus 127 is 16383, and dividing by 255 gives 64. With 255 on one side the other value
// comes back unchanged.
uint8_t mulColor(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127u) / 255u); }

// Keeps the nodes alive while a callback may change the list.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& nodes) { return {nodes.begin(), nodes.end()}; }

}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() : orderOfArrival_(g_nextArrival++) {}

// Calls no exit handlers. A child that someone else still retains lives on as a root, so its
// parent_ must be cleared before the release.
Node::~Node() {
    if (globalZ_ < 0.f) --g_negativeGlobalZ;
    if (physicsBody_) {
        physicsBody_->detachFromWorld();
        physicsBody_->node_ = nullptr;
        physicsBody_->release();
        physicsBody_ = nullptr;
    }
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    Director& d = Director::instance();
    // The scheduled update captures a plain pointer to this node, so its entries in the managers
    // must not outlive it.
    d.getScheduler().unscheduleAllForTarget(this);
    d.getActionManager().removeAllActionsFromTarget(this);
    d.getEventDispatcher().removeEventListenersForTarget(this);
}

// ---- transform ----

void Node::setPosition(Vec2 p) {
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(Size s) {
    size_ = s;
    markTransformDirty();
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    markTransformDirty();
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setRotationY(float degrees) {
    rotationY_ = degrees;
    markTransformDirty();
}

// Builds the matrix on demand and caches it until a setter marks it dirty. With pivot (50,25),
// position (200,100) and scale 2, the translation is (200-100, 100-50) = (100,50), which puts the
// pivot on the position. With ignore-anchor it is (200,100), the position itself.
const Affine& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    float sx = scaleX_;
    // The turn about the vertical axis is flattened to a width factor: 60 degrees halves the width
    // and 180 mirrors it.
    if (rotationY_ != 0.f) sx *= std::cos(degreesToRadians(rotationY_));
    float c = 1.f, s = 0.f;
    if (rotation_ != 0.f) {
        float r = degreesToRadians(rotation_);
        c = std::cos(r);
        s = std::sin(r);
    }
    // Clockwise on screen with y up: (1,0) turns towards (0,-1).
    Affine t;
    t.a = c * sx;
    t.b = -s * sx;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    // The anchor is the pivot of rotation and scale and sits on the position.
    // With ignore-anchor the content's origin sits on the position instead
    // (scaling leaves it there) and rotation still turns about the anchor.
    Vec2 pivot = getAnchorPointInPoints();
    Vec2 scaledPivot{pivot.x * sx, pivot.y * scaleY_};
    Vec2 base = position_;
    if (ignoreAnchor_) base += scaledPivot;
    t.tx = base.x - (t.a * pivot.x + t.c * pivot.y);
    t.ty = base.y - (t.b * pivot.x + t.d * pivot.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // The node's own transform applies first and each ancestor's after it, so the parent must
    // stand on the left of concat().
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Affine Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }

// The result counts from the anchor point and not from the content's origin: with the anchor at
// (50,25), local (70,25) becomes (20,0).
Vec2 Node::convertToNodeSpaceAR(Vec2 world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

// The box is in the parent's coordinates. All four corners are needed because a rotation can make
// any of them the extreme one: a 100 by 50 node turned by 90 degrees gets a box of 50 by 100.
Rect Node::getBoundingBox() const {
    const Affine& t = getNodeToParentTransform();
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({size_.width, 0}), t.apply({size_.width, size_.height}),
                       t.apply({0, size_.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// ---- look ----

void Node::setOpacity(uint8_t o) {
    opacity_ = o;
    // A parent that does not cascade counts as fully opaque. Otherwise the two values multiply:
    // 128 under a displayed 128 gives 64.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::setColor(Color3B c) {
    color_ = c;
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::white();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = mulColor(opacity_, parentOpacity);
    if (cascadeOpacity_) cascadeOpacityToChildren();
}

void Node::updateDisplayedColor(Color3B parentColor) {
    displayedColor_ = {mulColor(color_.r, parentColor.r), mulColor(color_.g, parentColor.g),
                       mulColor(color_.b, parentColor.b)};
    if (cascadeColor_) cascadeColorToChildren();
}

void Node::cascadeOpacityToChildren() {
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::cascadeColorToChildren() {
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (cascadeOpacity_ == on) return;
    cascadeOpacity_ = on;
    if (on) {
        cascadeOpacityToChildren();
    } else {
        // 255 is the neutral factor: the children go back to their own opacity instead of keeping
        // the last inherited one.
        for (Node* child : children_) child->updateDisplayedOpacity(255);
    }
}

void Node::setCascadeColorEnabled(bool on) {
    if (cascadeColor_ == on) return;
    cascadeColor_ = on;
    if (on) {
        cascadeColorToChildren();
    } else {
        for (Node* child : children_) child->updateDisplayedColor(Color3B::white());
    }
}

// ---- tree ----

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        logError("Node::addChild: null child");
        return;
    }
    if (child->parent_) {
        logError("Node::addChild: the child already has a parent");
        return;
    }
    if (child == this) {
        logError("Node::addChild: a node cannot be its own child");
        return;
    }
    // Checking the ancestors is enough: a parentless child that already holds this node must be
    // the root at the end of this chain.
    for (const Node* p = parent_; p; p = p->parent_) {
        if (p == child) {
            logError("Node::addChild: adding an ancestor would make a cycle");
            return;
        }
    }
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        logError("Node::addChild: null child");
        return;
    }
    // A child that already has a parent is refused by the call below and must not be renamed.
    if (child->parent_ == nullptr) child->name_ = name;
    addChild(child, localZOrder, child->tag_);
}

// Expects a child without a parent, which addChild() has checked. Linking and refreshing the
// displayed opacity and colour come first, so onEnter() already sees the right parent and look.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->parent_ = this;
    child->localZ_ = z;
    child->orderOfArrival_ = g_nextArrival++;
    child->markTransformDirty();
    children_.push_back(child);
    childrenSorted_ = false;
    ++g_treeGeneration;
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    if (running_) {
        // onEnter() may remove the child, which drops the tree's reference; this one keeps the
        // pointer valid for the test after it.
        RefPtr<Node> keep(child);
        child->onEnter();
        // The child may have been removed again inside its onEnter.
        if (child->parent_ == this && running_) child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, size_t(it - children_.begin()), cleanup);
}

// The index says where the child stood on entry. parent_ stays set while the exit handlers and
// cleanup run, so they can still reach the parent and the scene. Without cleanup the child keeps
// its actions and callbacks, held until it enters a running tree again.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    RefPtr<Node> keep(child);
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Exit handlers may have changed the list; find the child again.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        // A handler has already removed the child and released the tree's reference; a second
        // release would be one too many.
        if (it == children_.end()) return;
        index = size_t(it - children_.begin());
    }
    children_.erase(children_.begin() + long(index));
    ++g_treeGeneration;
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        logDebug("Node::removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Takes the last child each time, so nothing shifts in the list. The loop tests the list itself,
// so children added by exit handlers are removed too.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZ_ = localZOrder;
    // A reordered child goes behind its new equals.
    child->orderOfArrival_ = g_nextArrival++;
    childrenSorted_ = false;
    ++g_treeGeneration;
}

void Node::setLocalZOrder(int z) {
    // Setting the same value must return here, because reorderChild() would move the node behind
    // its equals.
    if (z == localZ_) return;
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZ_ = z;
    }
}

void Node::sortAllChildren() {
    // Sorting waits until a walk needs it, so many insertions cost one sort.
    if (childrenSorted_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenSorted_ = true;
}

void Node::setGlobalZOrder(float z) {
    if (z != globalZ_) ++g_treeGeneration;
    // The old value leaves the count before the new one enters: -1 to -2 takes one off and adds
    // one back, while 0 to -1 adds one. The destructor takes off a node that dies below zero.
    if (globalZ_ < 0.f) --g_negativeGlobalZ;
    globalZ_ = z;
    if (globalZ_ < 0.f) ++g_negativeGlobalZ;
}

int Node::negativeGlobalZCount() { return g_negativeGlobalZ; }

// Grows with each insertion, removal, reorderChild() and change of global Z, so a caller can
// compare two readings to learn whether any of these happened in between.
unsigned long long Node::treeGeneration() { return g_treeGeneration; }

void Node::setUserObject(Ref* o) { userObject_ = RefPtr<Ref>(o); }

// Gives null when the topmost node is not a Scene, as in a subtree that has not been added to one.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == physicsBody_) return;
    if (body) {
        // Retained first: taking the body from its previous node releases that node's reference,
        // which may be the last.
        body->retain();
        if (Node* previous = body->node_) previous->setPhysicsBody(nullptr);
    }
    if (physicsBody_) {
        physicsBody_->detachFromWorld();
        physicsBody_->node_ = nullptr;
        physicsBody_->release();
    }
    physicsBody_ = body;
    if (body) {
        body->node_ = this;
        if (running_) body->attachToScene(getScene());
    }
}

// ---- life cycle ----

void Node::onEnter() {
    // Set before the children enter. The snapshot misses a child added by a handler, but
    // insertChild() then sees a running parent and enters it itself. The running_ test in the loop
    // skips a child that a handler took out and put back.
    running_ = true;
    applyPauseState();
    if (physicsBody_) physicsBody_->attachToScene(getScene());
    for (auto& child : snapshot(children_))
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    running_ = false;
    applyPauseState();
    if (physicsBody_) physicsBody_->detachFromWorld();
    for (auto& child : snapshot(children_))
        if (child->parent_ == this && child->running_) child->onExit();
}

// Works down the whole subtree and removes actions, callbacks and listeners, whereas onExit() only
// holds the actions and callbacks.
void Node::cleanup() {
    // Stopping the actions may drop the last reference to this node.
    RefPtr<Node> keep(this);
    stopAllActions();
    unscheduleAllCallbacks();
    Director::instance().getEventDispatcher().removeEventListenersForTarget(this);
    for (auto& child : snapshot(children_)) child->cleanup();
}

// Two things hold a node: its own pause() and not running. So resume() on a node that has not
// entered starts nothing, and a paused node stays held through onEnter(). Children are not
// touched.
void Node::applyPauseState() {
    bool held = paused_ || !running_;
    Director& d = Director::instance();
    d.getScheduler().setTargetPaused(this, held);
    d.getActionManager().setTargetPaused(this, held);
}

void Node::pause() {
    paused_ = true;
    applyPauseState();
}

void Node::resume() {
    paused_ = false;
    applyPauseState();
}

// ---- actions ----

Scheduler* Node::getScheduler() const { return &Director::instance().getScheduler(); }

ActionManager* Node::getActionManager() const { return &Director::instance().getActionManager(); }

Action* Node::runAction(Action* action) {
    if (!action) {
        logError("Node::runAction: null action");
        return nullptr;
    }
    getActionManager()->addAction(action, this, paused_ || !running_);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action && action->getOriginalTarget() == this) getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---- schedules ----

void Node::scheduleUpdate() { scheduleUpdateWithPriority(Scheduler::kDefaultPriority); }

void Node::scheduleUpdateWithPriority(int priority) {
    // Passes the current hold state, so an update scheduled before the node enters waits for
    // onEnter().
    getScheduler()->scheduleUpdate(this, priority, paused_ || !running_, [this](float dt) { update(dt); });
    updateScheduled_ = true;
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
    updateScheduled_ = false;
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.f, kRepeatForever, 0.f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0.f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, paused_ || !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
    updateScheduled_ = false;
}

// ---- drawing ----

void Node::visit(Renderer& renderer, const Affine& parent) {
    if (!visible_) return;
    Affine world = parent.concat(getNodeToParentTransform());
    // The split below needs sorted children: with local Z -2, -1, 0 and 3 the first two draw under
    // the node and the others over it.
    sortAllChildren();
    size_t i = 0, n = children_.size();
    for (; i < n && children_[i]->localZ_ < 0; ++i) visitChild(children_[i], renderer, world);
    draw(renderer, world);
    for (; i < n; ++i) visitChild(children_[i], renderer, world);
}

void Node::visitChild(Node* child, Renderer& renderer, const Affine& world) {
    // When defer() returns true the context has taken the child, along with the parent's world
    // transform. Without a context, or with a global Z of 0, the child draws here in tree order.
    if (child->globalZ_ != 0.f && VisitContext::current && VisitContext::current->defer(child, world)) return;
    child->visit(renderer, world);
}

// With no current context, visitChild() draws each child in place whatever its global Z. Saving
// the old pointer lets scopes nest.
Node::TreeOrderScope::TreeOrderScope() : saved_(VisitContext::current) { VisitContext::current = nullptr; }

Node::TreeOrderScope::~TreeOrderScope() { VisitContext::current = static_cast<VisitContext*>(saved_); }

// Narrows the clip to its overlap with the enclosing one. context_ is remembered so that the
// destructor pops from the same stack, even if the current context has changed since.
Node::ClipScope::ClipScope(const Rect& worldClip) : context_(VisitContext::current) {
    if (!context_) return;
    auto& clips = static_cast<VisitContext*>(context_)->clips;
    clips.push_back(clips.empty() ? worldClip : intersectRects(clips.back(), worldClip));
}

Node::ClipScope::~ClipScope() {
    if (context_) static_cast<VisitContext*>(context_)->clips.pop_back();
}

void Node::collectDrawOrder(Node* root, std::vector<Node*>& out) {
    if (!root) return;
    // Walks like visit() without drawing, keeping hidden nodes.
    struct Deferred {
        Node* node;
        unsigned seq;
    };
    std::vector<Deferred> deferred;
    unsigned seq = 0;
    std::vector<Node*> main;
    auto walk = [&](auto& self, Node* node, float band, std::vector<Node*>& into) -> void {
        node->sortAllChildren();
        size_t i = 0, n = node->children_.size();
        auto visitOne = [&](Node* child) {
            // A child with the band's own global Z stays in place and another nonzero one waits. A
            // child at 0 goes along with its parent's band.
            if (child->globalZ_ != 0.f && child->globalZ_ != band) {
                deferred.push_back({child, seq++});
            } else {
                self(self, child, band, into);
            }
        };
        for (; i < n && node->children_[i]->localZ_ < 0; ++i) visitOne(node->children_[i]);
        into.push_back(node);
        for (; i < n; ++i) visitOne(node->children_[i]);
    };
    walk(walk, root, root->globalZ_, main);
    std::vector<Node*> before, after;
    // Walking a deferred node may defer more, so the lowest is searched for again on each round;
    // seq keeps tree order among equals. Waiting values 2, -1 and 1 come out as -1, 1, 2: the
    // first goes into before, the others into after.
    while (!deferred.empty()) {
        auto it =
            std::min_element(deferred.begin(), deferred.end(), [](const Deferred& a, const Deferred& b) {
                if (a.node->globalZ_ != b.node->globalZ_) return a.node->globalZ_ < b.node->globalZ_;
                return a.seq < b.seq;
            });
        Node* node = it->node;
        deferred.erase(it);
        walk(walk, node, node->globalZ_, node->globalZ_ < 0.f ? before : after);
    }
    out.insert(out.end(), before.begin(), before.end());
    out.insert(out.end(), main.begin(), main.end());
    out.insert(out.end(), after.begin(), after.end());
}

}  // namespace engine
