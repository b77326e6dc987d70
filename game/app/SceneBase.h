#pragma once
// Base of every scene (logo, intro, menu, loading, hub, battle, upload).
// It listens for keys: releasing any key (on the phone, the back key) asks
// the host for an advertisement and its exit dialog; the host decides
// whether the game ends.

#include "app/NodeBase.h"
#include "engine/core/event.h"
#include "engine/core/event_listener.h"
#include "engine/core/scene.h"
#include "engine/ui/widget.h"

class LayerBase;
class Script;

class SceneBase : public engine::Scene, public NodeBase {
public:
    using TouchEventType = engine::ui::TouchEventType;

    static SceneBase* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void refreshData() override {}
    void breakData() override {}
    // Scenes that own a script runner look for scripts of `layer`.
    virtual bool scanScript(LayerBase* layer) { return true; }
    virtual void setScriptLayerView(LayerBase* layer) {}
    virtual bool getIsShowAllUI() const { return isShowAllUI; }
    virtual void setIsShowAllUI(bool on) { isShowAllUI = on; }
    // Stores `on` unless a screen animation runs; returns whether one ran.
    virtual bool setAllPageBtn(bool on);
    virtual bool getIsShowHideUI() const { return isShowHideUI; }
    virtual void setIsShowHideUI(bool on) { isShowHideUI = on; }

    void registerBreak();
    virtual void onKeyPressed(engine::KeyCode key, engine::Event* event) {}
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);
    // The more-games button: opens the host's page on touch-ended.
    void doMoreGame(engine::Ref* sender, TouchEventType type);

    Script* getLayerScript() const { return _scriptLayer; }
    void setLayerScript(Script* script) { _scriptLayer = script; }
    void setPause(bool on) { _isPause = on; }
    bool getPause() const { return _isPause; }
    void setIsShowUI(bool on) { isShowUI = on; }
    bool getIsShowUI() const { return isShowUI; }
    engine::EventListenerKeyboard* getKeyListener() const { return _keyListener; }

protected:
    Script* _scriptLayer = nullptr;  // child node, not owned
    bool isShowAllUI = true;
    bool isShowHideUI = false;
    bool isShowUI = true;
    bool _isPause = false;
    engine::EventListenerKeyboard* _keyListener = nullptr;  // owned by the dispatcher
};
