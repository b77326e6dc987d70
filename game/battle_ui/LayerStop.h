#pragma once
// The pause layer, shown on a scene of its own pushed over the battle (the
// battle scene is suspended meanwhile). Continue pops that scene; quit leaves
// for the hub. Presses that arrive while the closing animation runs are
// ignored.
//
// Layout "02uistop.csb": 615 quit, 618 continue.

#include "app/LayerBase.h"

class GameScene;

class LayerStop : public LayerBase {
public:
    static constexpr int kTagQuit = 615;
    static constexpr int kTagContinue = 618;

    static LayerStop* create(GameScene* scene);

    bool init() override;
    void initData() override;
    void initView() override;

    void touchEvent(engine::Ref* sender, TouchEventType type);
    // Scale 1.1 in 0.1 s, then 0.4 in 0.2 s, then pop the pause scene.
    void showContinueAction();
    // The same scalings, then the failed level is reported and the battle
    // leaves for the hub at the next frame.
    void showBreakAction();

    bool getIsBusy() const { return getIsActionIng(); }
    GameScene* getScene() const { return _scene; }

protected:
    explicit LayerStop(GameScene* scene) : _scene(scene) {}
    void leaveForHub();

    GameScene* _scene = nullptr;  // the suspended battle scene, not owned
};
