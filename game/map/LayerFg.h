#pragma once
// Scenery in front of the actors (decorations of drawing layer 1). Scrolls
// exactly with the battle layer.

#include "app/LayerBase.h"
#include "engine/core/ref.h"

class GameScene;
class ObjType;
class SpriteBase;
class SpriteDecorate;

class LayerFg : public LayerBase {
public:
    static constexpr int kZDecoration = 0;
    static constexpr int kTagDecoration = 4;

    static LayerFg* create(GameScene* scene);
    explicit LayerFg(GameScene* scene);
    ~LayerFg() override;
    bool init() override;
    void loadObj(ObjType* record);
    bool logicUpdate(float dt) override;
    void limitBound(float x);
    void attCollision(SpriteBase* attacker);

    engine::RefVector<SpriteDecorate>& getDecorations() { return _decorations; }

protected:
    GameScene* _scene = nullptr;
    engine::RefVector<SpriteDecorate> _decorations;
};
