#pragma once
// Listeners for touches (one touch at a time) and keys. A listener is either
// bound to a node (scene-graph priority: the node drawn on top hears first)
// or has a fixed priority (negative: before every scene-graph listener,
// positive: after them; lower values first). A node-bound listener hears
// nothing while its node is not running (not in the running scene, or in a
// scene covered by a pushed one) or paused; it still hears when the node is
// hidden. Removing the node from the tree with cleanup removes its listeners.

#include <functional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/touch.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return type_; }
    // A disabled listener is skipped but stays registered.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Set by the dispatcher.
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

    virtual EventListener* clone() const = 0;

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool removed_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned order_ = 0;  // registration order, breaks ties
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    // Returning true claims the touch: its moved/ended/cancelled come to this
    // listener. A swallowing listener that claims a touch hides it from the
    // listeners after it.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

    EventListenerTouchOneByOne* clone() const override;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool swallow_ = false;
    std::vector<Touch*> claimed_;  // not owned; the dispatcher keeps touches alive
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    EventListenerKeyboard* clone() const override;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace engine
