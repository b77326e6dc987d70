#pragma once
// The far background: three copies of the level's far picture side by side
// that follow the camera at half its speed and leap-frog, so the screen is
// always covered.

#include "app/LayerBase.h"

namespace engine {
class Sprite;
}
class GameScene;

class LayerFar : public LayerBase {
public:
    static constexpr int kCopies = 3;

    static LayerFar* create(GameScene* scene);
    bool init() override;
    void initView() override;
    bool logicUpdate(float dt) override { return true; }
    // x: the battle layer's position.
    void limitBound(float x);
    void checkBgPos(float s);
    engine::Sprite* getCopy(int i) const { return _bg[i]; }

    // The three copies' x for a scroll of s (half the battle layer's x) and
    // a screen width w.
    static void copyPositions(float s, float w, float out[kCopies]);

protected:
    explicit LayerFar(GameScene* scene) : _scene(scene) {}

    GameScene* _scene = nullptr;
    engine::Sprite* _bg[kCopies] = {nullptr, nullptr, nullptr};
};
