#pragma once
// Scenery behind the actors (decorations of drawing layer 0) and the black
// overlay that darkens everything behind the battle layer while a super
// skill is shown. Scrolls exactly with the battle layer; the overlay stays
// fixed on the screen.

#include "app/LayerBase.h"
#include "engine/core/ref.h"

namespace engine {
class LayerColor;
}
class GameScene;
class ObjType;
class SpriteBase;
class SpriteDecorate;

class LayerBg : public LayerBase {
public:
    static constexpr int kZDecoration = 1;
    static constexpr int kTagDecoration = 3;
    static constexpr int kZBlank = 2;
    static constexpr float kBlankMargin = 50.f;
    static constexpr float kBlankFade = 0.3f;

    static LayerBg* create(GameScene* scene);
    explicit LayerBg(GameScene* scene);
    ~LayerBg() override;
    bool init() override;
    void initView() override;
    void initBlankSrceen();
    void loadObj(ObjType* record);
    bool logicUpdate(float dt) override;
    void limitBound(float x);
    void attCollision(SpriteBase* attacker);
    // false: black at once; true: fade the black out (once per blackout).
    void setBlankSrceen(bool visible);

    engine::RefVector<SpriteDecorate>& getDecorations() { return _decorations; }
    engine::LayerColor* getBlankScreen() const { return _blank; }
    bool isBlankFading() const { return _fading; }

protected:
    GameScene* _scene = nullptr;
    engine::RefVector<SpriteDecorate> _decorations;
    engine::LayerColor* _blank = nullptr;
    bool _fading = false;
};
