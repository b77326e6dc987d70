/*
 * Fills a rectangle of the node's content size with its displayed colour and opacity. Each create
 * and init overload ends in the initWithColor that takes a size, which puts the colour into the
 * node's own state, where draw reads it back.
 */
#include "engine/render/layer_color.h"

#include <vector>

#include "engine/core/director.h"
#include "engine/core/renderer.h"

namespace engine {

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(Color4B color) {
    Size s = Director::instance().getVisibleSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* l = new LayerColor();
    if (!l->initWithColor(color, width, height)) {
        l->release();
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(Color4B color) {
    Size s = Director::instance().getVisibleSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    // The qualified call matters: a plain init() would dispatch to LayerColor::init, which leads
    // back here without end.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const Affine& transform) {
    uint8_t alpha = getDisplayedOpacity();
    // The width and height setters accept zero or negative sizes, which draw nothing.
    if (alpha == 0 || size_.width <= 0 || size_.height <= 0) return;
    // Corners run around the perimeter and are transformed one by one, so a rotated layer stays a
    // proper quad.
    std::vector<Vec2> quad{transform.apply({0, 0}), transform.apply({size_.width, 0}),
                           transform.apply({size_.width, size_.height}), transform.apply({0, size_.height})};
    renderer.fillPolygon(quad, Color4B(getDisplayedColor(), alpha));
}

}  // namespace engine
