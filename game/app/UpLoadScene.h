#pragma once
// Runs once after the logo: preloads music and sounds (MLayerLoadRes), then
// opens the title scene.

#include "app/SceneBase.h"

class MLayerLoadRes;

class UpLoadScene : public SceneBase {
public:
    static UpLoadScene* createScene();
    UpLoadScene() = default;
    ~UpLoadScene() override;
    bool init() override;
    void initData() {}
    void initView();
    void update(float dt) override;
    void gotoMenuScene(float dt);
    MLayerLoadRes* getLoadLayer() const { return _loadLayer; }

protected:
    MLayerLoadRes* _loadLayer = nullptr;
};
