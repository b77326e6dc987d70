#pragma once
// A layer filled with one colour; the whole design area unless given a size.
// Its colour and opacity are the node's (so tint and fade actions work).

#include "engine/core/layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();  // transparent black
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool init() override;
    bool initWithColor(Color4B color);
    bool initWithColor(Color4B color, float width, float height);

    void changeWidth(float w) { setContentSize(Size(w, size_.height)); }
    void changeHeight(float h) { setContentSize(Size(size_.width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

    void draw(Renderer& renderer, const Affine& transform) override;
};

}  // namespace engine
