#pragma once
// Hands touches and keys to listeners in priority order.
//
// Order for each event: fixed-priority listeners below 0 (lowest first),
// then the listeners bound to nodes of the running scene in reverse draw
// order (what is drawn on top hears first, global z included; hidden nodes
// count), then fixed-priority listeners above 0. Each touch id is handled on
// its own, so several fingers can be held at once by different listeners.
//
// Input arrives from the host in design points. dispatch*() delivers at once;
// post*() queues the event for the director, which delivers queued events
// at the start of the next frame. Adding or removing listeners inside a
// callback is safe: changes apply to the next event.

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/event_listener.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/touch.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Binds `listener` to `node` (retains the listener). A listener can be
    // registered once; register listener->clone() to reuse callbacks.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0 (0 is the scene-graph band).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();
    bool hasListenersFor(const Node* node) const;
    size_t getListenerCount() const;

    // Off while a scene transition runs: events are dropped.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // ---- input from the host (design points) ----
    void dispatchTouchBegan(int id, Vec2 location);
    void dispatchTouchMoved(int id, Vec2 location);
    void dispatchTouchEnded(int id, Vec2 location);
    void dispatchTouchCancelled(int id, Vec2 location);
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);

    void postTouchBegan(int id, Vec2 location) { post({QueuedKind::Began, id, location, KeyCode::None}); }
    void postTouchMoved(int id, Vec2 location) { post({QueuedKind::Moved, id, location, KeyCode::None}); }
    void postTouchEnded(int id, Vec2 location) { post({QueuedKind::Ended, id, location, KeyCode::None}); }
    void postTouchCancelled(int id, Vec2 location) {
        post({QueuedKind::Cancelled, id, location, KeyCode::None});
    }
    void postKeyPressed(KeyCode key) { post({QueuedKind::KeyDown, 0, {}, key}); }
    void postKeyReleased(KeyCode key) { post({QueuedKind::KeyUp, 0, {}, key}); }
    // Delivers the posted events in order (the director calls this first in
    // every frame).
    void dispatchQueuedEvents();
    size_t getQueuedEventCount() const { return queue_.size(); }

    // Touches currently held (began, not yet ended).
    size_t getActiveTouchCount() const { return touches_.size(); }
    // Cancels every held touch (e.g. when the scene changes or focus is lost).
    void cancelAllTouches();
    // Drops queued events and held touches without telling anybody (reset).
    void discardInput();

    // The scene-graph listeners' nodes, in the order they hear events (first
    // = drawn on top). Exposed for tests and debugging.
    std::vector<Node*> sceneGraphOrder() const;

private:
    enum class QueuedKind { Began, Moved, Ended, Cancelled, KeyDown, KeyUp };
    struct Queued {
        QueuedKind kind;
        int id;
        Vec2 location;
        KeyCode key;
    };
    void post(const Queued& q) { queue_.push_back(q); }

    bool isActive(const EventListener* l) const;
    // Listeners of `type` in dispatch order, retained for the duration.
    std::vector<RefPtr<EventListener>> ordered(EventListener::Type type) const;
    void dispatchTouch(EventTouch::Phase phase, int id, Vec2 location);
    void dispatchKey(KeyCode key, bool pressed);
    void forgetTouch(Touch* touch);
    void purgeRemoved();

    std::vector<EventListener*> listeners_;  // retained, registration order
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
    // sceneGraphOrder() walks the whole tree; it is kept until the tree's
    // order, the running scene or the set of listening nodes changes.
    unsigned long long byNodeGeneration_ = 0;
    mutable std::vector<Node*> orderCache_;
    mutable const Node* orderScene_ = nullptr;
    mutable unsigned long long orderTree_ = 0, orderByNode_ = 0;
    mutable bool orderValid_ = false;
    std::map<int, RefPtr<Touch>> touches_;
    std::vector<Queued> queue_;
    unsigned nextOrder_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
