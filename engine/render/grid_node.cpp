/*
 * Sizes and centres a node on the visible area and, when drawing to a target is on, renders its
 * children into a texture that is then drawn as one quad. The texture is kept between visits and
 * remade when the node's size in pixels changes. That path bypasses Node::visit, so it checks
 * visibility and sorts the children itself.
 */
#include "engine/render/grid_node.h"

#include <cmath>

#include "engine/core/director.h"
#include "engine/core/renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture.h"

namespace engine {

GridNode* GridNode::create() { return createAutoreleased<GridNode>(); }

GridNode::~GridNode() {
    if (target_) target_->release();
}

bool GridNode::init() {
    Size visible = Director::instance().getVisibleSize();
    Vec2 origin = Director::instance().getVisibleOrigin();
    setContentSize(visible);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setPosition(origin + Vec2(visible.width * 0.5f, visible.height * 0.5f));
    return true;
}

void GridNode::visit(Renderer& renderer, const Affine& parent) {
    if (!toTarget_) {
        Node::visit(renderer, parent);
        return;
    }
    if (!isVisible()) return;
    // Rounding up keeps a partial pixel at the edge, so 640.2 becomes 641, and an empty node still
    // gets a 1 by 1 texture.
    int w = std::max(1, int(std::ceil(size_.width))), h = std::max(1, int(std::ceil(size_.height)));
    if (!target_ || target_->getPixelWidth() != w || target_->getPixelHeight() != h) {
        if (target_) target_->release();
        // On failure target_ is left null: nothing is drawn this time and the next visit tries
        // again.
        target_ = Texture::createRenderTarget(w, h);
        if (!target_) return;
        target_->retain();
    }
    // The subtree in this node's own space is the target's space.
    renderer.pushRenderTarget(target_);
    // The reused texture still holds the previous picture, which would show through wherever the
    // children leave gaps.
    if (auto* sdl = dynamic_cast<SdlRenderer*>(&renderer)) sdl->clearTarget(Color4B(0, 0, 0, 0));
    {
        // Children with a global z belong in the picture too, not in the
        // scene's later global-z turn (which would draw them on the screen).
        Node::TreeOrderScope plain;
        sortAllChildren();
        for (Node* child : children_) child->visit(renderer, Affine::identity());
    }
    // The target is popped before the quad is drawn, or the texture would be drawn into itself.
    renderer.popRenderTarget();
    Affine world = parent.concat(getNodeToParentTransform());
    Vec2 corners[4] = {world.apply({0, 0}), world.apply({float(w), 0}), world.apply({float(w), float(h)}),
                       world.apply({0, float(h)})};
    renderer.drawTexturedQuad(target_, Rect(0, 0, float(w), float(h)), corners,
                              Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace engine
