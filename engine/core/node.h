#pragma once
// The node tree: every visible thing is a Node. A node has a transform
// (position, anchor, content size, scale, rotation, skew-free), visibility,
// opacity and colour that cascade to its children, a local z-order (stable
// for equal z), a global z-order, a tag and a name. Nodes own their
// children through reference counts.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Action;
class PhysicsBody;  // engine/core/physics.h
class Renderer;     // engine/core/renderer.h
class Scene;
class Scheduler;
class ActionManager;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;

    // Subclasses override init() and call the parent's first.
    virtual bool init() { return true; }

    // ---- transform ----
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    // When false (the default) the anchor point of the content sits at the
    // position and is the pivot of rotation and scale. When true (Scene and
    // Layer) the content's (0,0) sits at the position whatever the scale;
    // rotation still turns about the anchor point.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(Size s);
    Size getContentSize() const { return size_; }
    virtual void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise as seen on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // Turn about the vertical axis in degrees (0 = facing the viewer); used by
    // the card flip. Drawn as a horizontal squash by cos(angle).
    void setRotationY(float degrees);
    float getRotationY() const { return rotationY_; }

    // Transform from this node's space to its parent's space.
    const Affine& getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Vec2 convertToNodeSpaceAR(Vec2 world) const;  // relative to the anchor
    Vec2 convertToWorldSpaceAR(Vec2 local) const;
    // Bounding box in the parent's space.
    Rect getBoundingBox() const;

    // ---- look ----
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(Color3B c);
    Color3B getColor() const { return color_; }
    Color3B getDisplayedColor() const { return displayedColor_; }
    // Opacity and colour cascade to children by default.
    void setCascadeOpacityEnabled(bool on);
    void setCascadeColorEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Recomputes displayed values from the parent's; called by the tree.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(Color3B parentColor);

    // ---- tree ----
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Removing cleans up the child's actions and schedules when cleanup is true.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T getChildByTag(int tag) const {
        return dynamic_cast<T>(getChildByTag(tag));
    }
    // Children in insertion order (sorted by z before each draw and dispatch).
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void reorderChild(Node* child, int localZOrder);
    // Sorts children by (local z, arrival order); cheap when already sorted.
    void sortAllChildren();

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    // Nodes with a non-zero global z are drawn (and take touches) in global z
    // order across the whole scene, after tree order for equal values. The
    // whole subtree goes with its root: negative values draw before the rest
    // of the scene, positive ones after it.
    virtual void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return globalZ_; }
    unsigned getOrderOfArrival() const { return orderOfArrival_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    void setUserData(void* d) { userData_ = d; }
    void* getUserData() const { return userData_; }
    void setUserObject(Ref* o);
    Ref* getUserObject() const { return userObject_.get(); }

    // The scene this node is in (nullptr when detached).
    Scene* getScene() const;
    bool isRunning() const { return running_; }

    // ---- physics ----
    // Attaches a body (retained) that follows this node; nullptr removes it.
    // A body attached to another node moves over. While the node is in a
    // running scene made with physics, the body belongs to that scene's world.
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return physicsBody_; }

    // ---- life cycle (called by the tree) ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops all actions and schedules of this node and its children.
    virtual void cleanup();

    // ---- actions ----
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- schedules ----
    // update(dt) every frame once scheduleUpdate() was called.
    virtual void update(float dt) { (void)dt; }
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Named callbacks: interval 0 = every frame; repeat = extra runs after the
    // first (kRepeatForever for always); delay before the first run.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses/resumes this node's actions, schedules and event listeners (not
    // its children's). A node outside the running tree is held as well, but
    // that does not change isPaused(): a paused node stays paused when its
    // scene is covered by a pushed one and uncovered again.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // ---- drawing ----
    // Visits the subtree: children with z < 0, this node's draw(), then the
    // rest. `parent` is the parent's node-to-world transform.
    virtual void visit(Renderer& renderer, const Affine& parent);
    // Draws this node alone, with `transform` as its node-to-world transform.
    virtual void draw(Renderer& renderer, const Affine& transform) {
        (void)renderer;
        (void)transform;
    }

    // Scheduler and action manager in use (the director's by default).
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;

protected:
    void setParent(Node* p) { parent_ = p; }
    void markTransformDirty() { transformDirty_ = true; }
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);
    void cascadeOpacityToChildren();
    void cascadeColorToChildren();
    // Tells the scheduler and the action manager whether this node's work is
    // held (paused, or not running).
    void applyPauseState();
    // Visits a child from visit(), deferring subtrees with their own global z.
    void visitChild(Node* child, Renderer& renderer, const Affine& world);

public:
    // Number of live nodes with a negative global z (the scene only walks for
    // them when there are some).
    static int negativeGlobalZCount();
    // Bumped whenever a change could alter the order nodes are drawn in (a
    // child added or removed, a local or global z changed): caches of that
    // order compare it.
    static unsigned long long treeGeneration();
    // Nodes of the subtree in draw order, hidden ones included, global z
    // honoured. Touch priority follows this order backwards.
    static void collectDrawOrder(Node* root, std::vector<Node*>& out);

    // While one lives, visit() draws in plain tree order and defers nothing
    // by global z. For code that draws a subtree into its own target (render
    // textures, grids) in the middle of a scene's draw.
    class TreeOrderScope {
    public:
        TreeOrderScope();
        ~TreeOrderScope();
        TreeOrderScope(const TreeOrderScope&) = delete;
        TreeOrderScope& operator=(const TreeOrderScope&) = delete;

    private:
        void* saved_;
    };

    // Clipping and global z. A node that clips its children holds a
    // ClipScope (beside its renderer clip) while it visits them, so that
    // subtrees left for their global-z turn are drawn inside that clip too;
    // and it reports its clips through collectChildClips, so that subtrees
    // with a negative global z (found before the scene is drawn) keep them.
    class ClipScope {
    public:
        explicit ClipScope(const Rect& worldClip);
        ~ClipScope();
        ClipScope(const ClipScope&) = delete;
        ClipScope& operator=(const ClipScope&) = delete;

    private:
        void* context_;
    };
    // The screen-aligned world rectangles this node draws its children
    // within, given its own node-to-world transform: none (the default) for
    // no clip, several when the children are drawn once inside each (an
    // inverted clip).
    virtual void collectChildClips(const Affine& world, std::vector<Rect>& out) const {
        (void)world;
        (void)out;
    }

protected:
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    float rotationY_ = 0.f;
    bool ignoreAnchor_ = false;
    mutable Affine transform_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = true, cascadeColor_ = true;

    std::vector<Node*> children_;
    bool childrenSorted_ = true;
    Node* parent_ = nullptr;
    int localZ_ = 0;
    float globalZ_ = 0.f;
    unsigned orderOfArrival_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;
    PhysicsBody* physicsBody_ = nullptr;  // retained

    bool running_ = false;
    bool paused_ = false;
    bool updateScheduled_ = false;
};

// Constructs T, runs init() and hands back an autoreleased object, or nullptr
// (the object destroyed) when init() fails. For create() functions.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    if (!object->init()) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
