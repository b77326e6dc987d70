#pragma once
// The intro cartoon, shown on the first runs before the prologue battle. It
// leads on when its movement ends (or completes a loop) or when skip is
// pressed: to the prologue (level -1) while it is pending, else to the hub.
//
// Layout "12CG.csb": 169 the cartoon armature, 314 skip.

#include "app/SceneBase.h"

class CGScene : public SceneBase {
public:
    static constexpr int kTagCartoon = 169;
    static constexpr int kTagSkip = 314;

    static CGScene* createScene();
    ~CGScene() override;

    bool init() override;
    void initData();
    void initView() {}
    void loadObj() {}
    void update(float dt) override {}
    void touchEvent(engine::Ref* sender, TouchEventType type);
    void gotoGameScene(float dt);

    engine::Node* getRoot() const { return _root; }

private:
    engine::Node* _root = nullptr;  // child
};
