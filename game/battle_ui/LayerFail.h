#pragma once
// The failure layer: shown when every hero has fallen. Revive brings the
// party back on the spot; give up leaves for the hub. While it is visible it
// swallows every touch, so nothing below it can be pressed.
//
// Layout "11uifail.csb": 403 revive, 404 give up.

#include "app/LayerBase.h"

class GameScene;

class LayerFail : public LayerBase {
public:
    static constexpr int kTagRevive = 403;
    static constexpr int kTagGiveUp = 404;

    static LayerFail* create(GameScene* scene);

    bool init() override;
    void initData() override;
    void initView() override;
    bool logicUpdate(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void touchEvent(engine::Ref* sender, TouchEventType type);
    GameScene* getScene() const { return _scene; }
    // The give-up press has been taken: the battle is leaving.
    bool isLeaving() const { return _leaving; }

protected:
    explicit LayerFail(GameScene* scene) : _scene(scene) {}

    GameScene* _scene = nullptr;  // not owned
    bool _leaving = false;
    bool _wasVisible = false;
};
