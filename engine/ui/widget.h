#pragma once
// Widgets: nodes of a screen layout that can take touches. A widget has one
// touch handler (the last one set wins) that hears the four touch types; it
// takes a touch that begins inside its box while it is touch enabled,
// enabled and visible (with all its ancestors), and may swallow it so that
// widgets below do not hear it. Widgets hold any node as a child (actors on
// cards, armatures on buttons) and can be deep-copied with their children.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/event_listener.h"
#include "engine/core/node.h"
#include "engine/core/touch.h"

namespace engine::ui {

enum class TouchEventType { Began, Moved, Ended, Cancelled };

struct TimelineData;  // layout_timeline.h

class Widget : public Node {
public:
    using TouchEventType = engine::ui::TouchEventType;
    using TouchHandler = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    Widget();
    ~Widget() override;
    bool init() override;

    // What the layout file calls this kind ("node", "button", ...).
    virtual const char* getKind() const { return "node"; }

    // ---- touches ----
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget ignores touches (buttons also keep their look).
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // Bright = the normal look; not bright = the disabled look.
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    // True while a taken touch is inside the widget.
    virtual void setHighlighted(bool on);
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }
    // Replaces the handler (nullptr removes it).
    void addTouchEventListener(TouchHandler handler) { handler_ = std::move(handler); }
    bool hasTouchEventListener() const { return bool(handler_); }
    // Whether the world point lies in this widget's box (and inside every
    // clipping ancestor).
    virtual bool hitTest(Vec2 worldPoint) const;
    // The location of the touch in progress (world points).
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    // The touch callbacks, public so that hosts and tests can drive a widget
    // without a dispatcher. onTouchBegan returns whether the widget took it.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // ---- layout data ----
    // Free text from the layout; the root's is the screen's name for scripts.
    void setCustomProperty(const std::string& text) { customProperty_ = text; }
    const std::string& getCustomProperty() const { return customProperty_; }
    // The key-framed timeline the layout file carried (roots only), or null.
    std::shared_ptr<const TimelineData> getTimelineData() const { return timeline_; }
    void setTimelineData(std::shared_ptr<const TimelineData> t) { timeline_ = std::move(t); }

    // Room for `n` children before they are added, as a loader knows how
    // many there will be. Containers that keep their children in an inner
    // node (scroll and list views) gain nothing from it.
    void reserveChildren(size_t n) { children_.reserve(n); }

    // ---- copies ----
    // A deep copy: this widget's properties, handler excluded, and a copy of
    // every child with its tag, name, z-order and transform. Autoreleased.
    Widget* clone() const;

    void onEnter() override;
    void onExit() override;

protected:
    // A fresh widget of the same kind, properties not yet copied.
    virtual Widget* createCloneInstance() const;
    // Copies kind-specific properties from `model` (call the parent's first).
    virtual void copySpecialProperties(const Widget* model);
    // Copies children; containers with an inner node override it.
    virtual void copyClonedChildren(const Widget* model);
    // Hands a touch event to the handler while keeping this widget alive.
    void dispatchTouchEvent(TouchEventType type);
    // Draws `inner` (a node that is not a child) with this widget's
    // displayed colour and opacity, as if it were a child.
    void visitInner(Node* inner, Renderer& renderer, const Affine& transform) const;

private:
    void registerListener();
    void unregisterListener();
    void copyWidgetProperties(const Widget* model);

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallow_ = true;
    TouchHandler handler_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    std::string customProperty_;
    std::shared_ptr<const TimelineData> timeline_;
};

// Copies a node for a widget copy: widgets through clone(), sprites, labels
// and armatures by their content, other nodes as plain nodes; children,
// tags, names, z-orders and transforms come along. Autoreleased.
Node* cloneNode(const Node* node);
// Copies transform, look, tag and name from one node onto another.
void copyNodeProperties(const Node* from, Node* to);

// Depth-first search: the node itself first, then each child's subtree in
// child order. nullptr when nothing matches.
Node* findNodeByTag(Node* root, int tag);
Node* findNodeByName(Node* root, const std::string& name);
template <class T>
T* findByTag(Node* root, int tag) {
    return dynamic_cast<T*>(findNodeByTag(root, tag));
}

}  // namespace engine::ui
