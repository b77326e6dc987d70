#pragma once
// Base of every screen layer, dialog and battle layer.
//
// Life cycle: a concrete layer's init() runs this init() and then
// initData(), initView() and, for layers that take touches,
// registerTouch(). The owning scene calls logicUpdate() once a frame for the
// layers it drives and refreshData() when the shown data may have changed.
// The layer's layout root (set in initView()) is what changOpacity() fades
// and what the script runner reads the screen's name from.

#include <string>

#include "app/NodeBase.h"
#include "engine/core/event_listener.h"
#include "engine/core/layer.h"
#include "engine/core/ref.h"
#include "engine/ui/widget.h"

namespace engine {
class ClippingNode;
}

class SceneBase;

class LayerBase : public engine::Layer, public NodeBase {
public:
    using TouchEventType = engine::ui::TouchEventType;
    // Tag of the wrapped node inside the clipping node made by
    // commandClippingNode*.
    static constexpr int kClippedContentTag = 10000;

    LayerBase();
    ~LayerBase() override;

    bool init() override;

    virtual void initData() {}
    virtual void initView() {}
    // Base: lets the script system look at this layer; returns false while
    // a script may act on it (the subclass then skips its own frame work).
    virtual bool logicUpdate(float dt);
    void refreshData() override {}
    virtual void rechargeData() {}
    void breakData() override {}
    // A swallowing one-by-one touch listener bound to the on* handlers.
    virtual void registerTouch();
    virtual bool scanScript();
    virtual bool getIsActionIng() const { return isActionIng; }
    virtual void setIsActionIng(bool on) { isActionIng = on; }
    virtual engine::ClippingNode* commandClippingNode(engine::Node* node);
    virtual engine::ClippingNode* commandClippingNode2(engine::Node* node, engine::Size size);
    virtual void commandClippingRange(engine::ClippingNode* clip, int type, int unused, float w,
                                      engine::Vec2 pos);
    // Sets the layout root's opacity when the value is 0..255.
    virtual void changOpacity(int opacity);

    engine::ClippingNode* ClippingAllPlane(engine::Node* node, int tag);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override { return true; }
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override {}
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override {}

    // First call of every button handler: false lets the handler act.
    bool isScriptTeach(engine::Ref* sender, TouchEventType type);
    void setScriptTounchEvent(engine::Ref* sender, TouchEventType type);
    engine::Ref* getScriptTouchNode() const { return _scriptTouchNode; }
    TouchEventType getScriptTouchType() const { return _scriptTouchType; }

    // The custom property text of the layout root ("" without a root).
    std::string getUserExtensionData() const;

    engine::Node* getRootNode() const { return _rootNode.get(); }
    void setRootNode(engine::Node* root) { _rootNode = engine::RefPtr<engine::Node>(root); }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return _touchListener; }

    // Throws a layout away: stops every node's actions and schedules, depth
    // first, and takes the children out of their parents, which drops the
    // tree's references to them. `node` itself stays with its owner.
    static void releaseUI(engine::Node* node);

protected:
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;  // owned by the dispatcher
    engine::Ref* _scriptTouchNode = nullptr;
    TouchEventType _scriptTouchType = TouchEventType::Began;
    bool isActionIng = false;
    // Kept retained so that cleaning it up at destruction is always safe,
    // even after a subclass removed it from the tree.
    engine::RefPtr<engine::Node> _rootNode;
    engine::Node* _node1 = nullptr;  // for subclasses
    engine::Node* _node2 = nullptr;

private:
    engine::ClippingNode* wrapInClipping(engine::Node* node, engine::Size size, int childZ);
};
