/*
 * Delivers touches and keys to listeners, either at once or from a queue. Each registration puts a
 * retained listener in listeners_, and node-bound ones also go under their node in byNode_;
 * ordered() merges both into a snapshot that the touch and key loops walk. While dispatching_ is
 * above zero a removal only marks the listener, and purgeRemoved() drops it once the outermost
 * dispatch ends. A touch stays in touches_ from its begin to its end or cancel, and claimed_ holds
 * raw pointers to it that must be erased before it is freed.
 */
#include "engine/core/event_dispatcher.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace engine {

// ---- listeners ----

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

// Copies the callbacks and flags but no node, priority, registration or claimed touches, so the
// copy can be added while the original is still registered.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    auto* l = create();
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    l->swallow_ = swallow_;
    l->setEnabled(isEnabled());
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    auto* l = create();
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    l->setEnabled(isEnabled());
    return l;
}

// ---- registration ----

EventDispatcher::EventDispatcher() = default;

// Listeners marked as removed but not yet purged are still in the list, so their registration
// reference is dropped here too.
EventDispatcher::~EventDispatcher() {
    for (EventListener* l : listeners_) l->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logError("EventDispatcher: null listener or node");
        return;
    }
    // A listener has room for one node, priority and order number, so a second registration would
    // overwrite the first.
    if (listener->registered_) {
        logError("EventDispatcher: the listener is registered already; add a clone()");
        return;
    }
    // Balanced by the release in purgeRemoved() or in the destructor.
    listener->retain();
    listener->registered_ = true;
    listener->removed_ = false;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
    byNode_[node].push_back(listener);
    // Makes sceneGraphOrder() rebuild its cache, which may lack this node.
    ++byNodeGeneration_;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) {
        logError("EventDispatcher: null listener");
        return;
    }
    if (priority == 0) {
        logError("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    if (listener->registered_) {
        logError("EventDispatcher: the listener is registered already; add a clone()");
        return;
    }
    listener->retain();
    listener->registered_ = true;
    listener->removed_ = false;
    // A null node is how ordered() tells fixed-priority listeners from node-bound ones.
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
}

// The flags silence the listener at once, even in a snapshot being walked, while the release waits
// for purgeRemoved().
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    listener->removed_ = true;
    if (listener->getType() == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
    if (Node* node = listener->node_) {
        auto it = byNode_.find(node);
        if (it != byNode_.end()) {
            std::erase(it->second, listener);
            // Empty lists must go, because hasListenersFor() and sceneGraphOrder() take the mere
            // presence of a key as "has listeners".
            if (it->second.empty()) byNode_.erase(it);
            ++byNodeGeneration_;
        }
    }
    listener->node_ = nullptr;
    // Outside a dispatch this may free the listener, so it must not be used after this call.
    purgeRemoved();
}

void EventDispatcher::purgeRemoved() {
    // dispatching_ is a depth, not a flag: a callback may dispatch again, and only the outermost
    // call may purge.
    if (dispatching_ > 0) return;
    std::vector<EventListener*> gone;
    std::erase_if(listeners_, [&](EventListener* l) {
        if (!l->removed_) return false;
        gone.push_back(l);
        return true;
    });
    // Released after the erase is complete, since destroying a listener destroys its callbacks'
    // captures, which may call back into the dispatcher.
    for (EventListener* l : gone) l->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto it = byNode_.find(node);
    if (it != byNode_.end()) {
        // A copy, because each removal erases from the original vector and the last one erases the
        // map entry itself.
        std::vector<EventListener*> list = it->second;
        for (EventListener* l : list) removeEventListener(l);
    }
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    // Collected first, as removeEventListener() may purge and so shift listeners_ during the loop.
    std::vector<EventListener*> list;
    for (EventListener* l : listeners_)
        if (!l->removed_ && l->getType() == type) list.push_back(l);
    for (EventListener* l : list) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> list;
    for (EventListener* l : listeners_)
        if (!l->removed_) list.push_back(l);
    for (EventListener* l : list) removeEventListener(l);
}

bool EventDispatcher::hasListenersFor(const Node* node) const { return byNode_.count(node) != 0; }

size_t EventDispatcher::getListenerCount() const {
    return size_t(
        std::count_if(listeners_.begin(), listeners_.end(), [](EventListener* l) { return !l->removed_; }));
}

// ---- order ----

bool EventDispatcher::isActive(const EventListener* l) const {
    // Asked just before each call rather than when the snapshot is built, so a listener that an
    // earlier callback removed, disabled or paused is skipped.
    if (!l->registered_ || l->removed_ || !l->isEnabled()) return false;
    if (Node* node = l->node_) return node->isRunning() && !node->isPaused();
    return true;
}

std::vector<Node*> EventDispatcher::sceneGraphOrder() const {
    if (byNode_.empty()) return {};
    Scene* scene = Director::instance().getRunningScene();
    if (!scene) return {};
    // The cache holds raw node pointers and is reused only if the scene, the tree generation and
    // the byNode_ generation all match those it was built from.
    if (orderValid_ && orderScene_ == scene && orderTree_ == Node::treeGeneration() &&
        orderByNode_ == byNodeGeneration_)
        return orderCache_;
    std::vector<Node*> drawn;
    Node::collectDrawOrder(scene, drawn);
    orderCache_.clear();
    // Walks the draw order backwards and keeps the listening nodes: drawn A, B, C with listeners
    // on A and C gives C, A.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if (byNode_.count(*it)) orderCache_.push_back(*it);
    orderScene_ = scene;
    orderTree_ = Node::treeGeneration();
    orderByNode_ = byNodeGeneration_;
    orderValid_ = true;
    return orderCache_;
}

// Fixed priorities 3, -5 and -1 come out as -5, -1, the node-bound listeners, then 3. Equal
// priorities keep registration order, as do listeners on the same node. The RefPtrs keep each
// listener alive even if a callback removes it.
std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Type type) const {
    std::vector<EventListener*> fixed;
    for (EventListener* l : listeners_)
        if (!l->removed_ && l->node_ == nullptr && l->getType() == type) fixed.push_back(l);
    std::stable_sort(fixed.begin(), fixed.end(), [](const EventListener* a, const EventListener* b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    });
    std::vector<RefPtr<EventListener>> out;
    size_t i = 0;
    for (; i < fixed.size() && fixed[i]->fixedPriority_ < 0; ++i) out.emplace_back(fixed[i]);
    for (Node* node : sceneGraphOrder()) {
        auto it = byNode_.find(node);
        if (it == byNode_.end()) continue;
        for (EventListener* l : it->second)
            if (l->getType() == type) out.emplace_back(l);
    }
    // i still stands at the first priority above zero, so this appends the rest of the sorted
    // list.
    for (; i < fixed.size(); ++i) out.emplace_back(fixed[i]);
    return out;
}

// ---- touches ----

void EventDispatcher::dispatchTouchBegan(int id, Vec2 location) {
    dispatchTouch(EventTouch::Phase::Began, id, location);
}
void EventDispatcher::dispatchTouchMoved(int id, Vec2 location) {
    dispatchTouch(EventTouch::Phase::Moved, id, location);
}
void EventDispatcher::dispatchTouchEnded(int id, Vec2 location) {
    dispatchTouch(EventTouch::Phase::Ended, id, location);
}
void EventDispatcher::dispatchTouchCancelled(int id, Vec2 location) {
    dispatchTouch(EventTouch::Phase::Cancelled, id, location);
}

// Must run while the touch is still alive. It also covers listeners that never heard the end
// because an earlier one swallowed or stopped it.
void EventDispatcher::forgetTouch(Touch* touch) {
    for (EventListener* l : listeners_)
        if (l->getType() == EventListener::Type::TouchOneByOne)
            std::erase(static_cast<EventListenerTouchOneByOne*>(l)->claimed_, touch);
}

void EventDispatcher::dispatchTouch(EventTouch::Phase phase, int id, Vec2 location) {
    using Phase = EventTouch::Phase;
    if (phase == Phase::Began) {
        // A begin for a held id means its end got lost: cancel the old one.
        if (touches_.count(id)) dispatchTouch(Phase::Cancelled, id, touches_[id]->getLocation());
        // Tested after the cancel above, so a stale touch is dropped even while disabled. A begin
        // ignored here never enters touches_, and the later events of that id are ignored too.
        if (!enabled_) return;
        RefPtr<Touch> touch(new Touch(id, location));
        touch->release();  // the RefPtr holds the only reference
        // Stored before any callback runs, so a callback that cancels all touches finds this one
        // as well.
        touches_[id] = touch;
        ++dispatching_;
        EventTouch event(phase);
        for (auto& ref : ordered(EventListener::Type::TouchOneByOne)) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(ref.get());
            if (!isActive(l) || !l->onTouchBegan) continue;
            event.setCurrentTarget(l->node_);
            bool claimed = l->onTouchBegan(touch.get(), &event);
            // The callback may have removed its own listener, whose claims are already cleared;
            // adding one now would leave a pointer behind.
            if (claimed && l->registered_) l->claimed_.push_back(touch.get());
            // Swallowing needs a claim: a swallowing listener that returns false lets the next one
            // hear the touch.
            if ((claimed && l->swallow_) || event.isStopped()) break;
        }
        --dispatching_;
        purgeRemoved();
        return;
    }

    auto found = touches_.find(id);
    if (found == touches_.end()) return;
    // This extra reference keeps the touch valid if a callback drops it from touches_.
    RefPtr<Touch> touch = found->second;
    touch->moveTo(location);
    bool finishing = phase == Phase::Ended || phase == Phase::Cancelled;
    if (enabled_) {
        ++dispatching_;
        EventTouch event(phase);
        for (auto& ref : ordered(EventListener::Type::TouchOneByOne)) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(ref.get());
            auto claim = std::find(l->claimed_.begin(), l->claimed_.end(), touch.get());
            if (claim == l->claimed_.end()) continue;
            // Erased before the callback, which may change claimed_ and invalidate the iterator,
            // and before the activity check, so a paused listener gives up its claim too.
            if (finishing) l->claimed_.erase(claim);
            if (!isActive(l)) continue;
            event.setCurrentTarget(l->node_);
            const auto& cb = phase == Phase::Moved   ? l->onTouchMoved
                             : phase == Phase::Ended ? l->onTouchEnded
                                                     : l->onTouchCancelled;
            if (cb) {
                auto call = cb;  // the callback may replace itself
                call(touch.get(), &event);
            }
            if (l->swallow_ || event.isStopped()) break;
        }
        --dispatching_;
    }
    // Runs even while disabled, so a touch that ends during that time does not stay held.
    if (finishing) {
        forgetTouch(touch.get());
        // Erased by id, not through the iterator found earlier, since callbacks may have changed
        // the map.
        touches_.erase(id);
    }
    purgeRemoved();
}

void EventDispatcher::cancelAllTouches() {
    // Ids and locations are copied because each cancel erases from touches_. An id that a callback
    // has already ended is ignored by dispatchTouch().
    std::vector<std::pair<int, Vec2>> held;
    for (auto& [id, touch] : touches_) held.emplace_back(id, touch->getLocation());
    for (auto& [id, at] : held) dispatchTouch(EventTouch::Phase::Cancelled, id, at);
}

void EventDispatcher::discardInput() {
    queue_.clear();
    // The claims go first, while the touches they point to still exist.
    for (auto& [id, touch] : touches_) forgetTouch(touch.get());
    touches_.clear();
}

// ---- keys ----

void EventDispatcher::dispatchKeyPressed(KeyCode key) { dispatchKey(key, true); }
void EventDispatcher::dispatchKeyReleased(KeyCode key) { dispatchKey(key, false); }

// Keys have no claims: each active listener hears the press and the release independently, until
// one stops the event.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    ++dispatching_;
    EventKeyboard event(key, pressed);
    for (auto& ref : ordered(EventListener::Type::Keyboard)) {
        auto* l = static_cast<EventListenerKeyboard*>(ref.get());
        if (!isActive(l)) continue;
        event.setCurrentTarget(l->getSceneGraphNode());
        // Copied so that the callback may replace itself while it runs.
        auto cb = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (cb) cb(key, &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    purgeRemoved();
}

// ---- queue ----

void EventDispatcher::dispatchQueuedEvents() {
    std::vector<Queued> batch;
    // Swapping empties queue_ before any callback runs. If three events are waiting and a callback
    // posts another, three are delivered and one waits for the next call; it also keeps the loop's
    // vector from growing underfoot.
    batch.swap(queue_);
    for (const Queued& q : batch) {
        switch (q.kind) {
            case QueuedKind::Began:
                dispatchTouchBegan(q.id, q.location);
                break;
            case QueuedKind::Moved:
                dispatchTouchMoved(q.id, q.location);
                break;
            case QueuedKind::Ended:
                dispatchTouchEnded(q.id, q.location);
                break;
            case QueuedKind::Cancelled:
                dispatchTouchCancelled(q.id, q.location);
                break;
            case QueuedKind::KeyDown:
                dispatchKeyPressed(q.key);
                break;
            case QueuedKind::KeyUp:
                dispatchKeyReleased(q.key);
                break;
        }
    }
}

}  // namespace engine
