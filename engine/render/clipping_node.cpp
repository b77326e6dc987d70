/*
 * Restricts where a node's children are drawn by pushing clip rectangles on the renderer around
 * the normal visit. The rectangle comes from the stencil or from an explicit rect, is carried into
 * world space as an axis-aligned box, and becomes one clip or, when inverted, up to four
 * surrounding bands. The stencil is retained but is not a child, so this class must forward enter
 * and exit to it.
 */
#include "engine/render/clipping_node.h"

#include "engine/core/renderer.h"
#include "engine/render/draw_node.h"

namespace engine {
namespace {

// Transforms all four corners and takes their extremes, since rotation can make any corner the
// outermost. A unit square turned by 45 degrees gives a box about 1.414 wide.
Rect boundsOf(const Affine& t, const Rect& r) {
    Vec2 p[4] = {t.apply(r.origin), t.apply({r.getMaxX(), r.getMinY()}), t.apply({r.getMaxX(), r.getMaxY()}),
                 t.apply({r.getMinX(), r.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* c = create();
    if (c) c->setStencil(stencil);
    return c;
}

ClippingNode::~ClippingNode() {
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    // Retained before the old stencil is released, in case the old one holds the last reference to
    // the new one.
    if (stencil) stencil->retain();
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
    stencil_ = stencil;
    // A stencil set while this node is already running has missed onEnter and gets it now.
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::setClipRect(const Rect& rect) {
    rect_ = rect;
    hasRect_ = true;
}

Rect ClippingNode::getClipRectInNodeSpace() const {
    // The stencil takes precedence over a rectangle set with setClipRect.
    if (stencil_) {
        Rect local;
        if (auto* dn = dynamic_cast<DrawNode*>(stencil_))
            local = dn->getContentsBounds();
        else
            local = Rect(Vec2(), stencil_->getContentSize());
        return boundsOf(stencil_->getNodeToParentTransform(), local);
    }
    return hasRect_ ? rect_ : Rect();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // The stencil is not a child, but its actions (a moving window) run too.
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::collectChildClips(const Affine& world, std::vector<Rect>& out) const {
    if (!stencil_ && !hasRect_) return;
    Rect clip = boundsOf(world, getClipRectInNodeSpace());
    if (!inverted_) {
        out.push_back(clip);
        return;
    }
    // Everything but the rectangle: four bands around it.
    constexpr float kFar = 1.0e6f;
    // Left and right take the full height, below and above only the clip's width, so the bands do
    // not overlap and nothing is drawn twice. For a clip at (100, 50) sized 200 by 80, "above"
    // starts at y 130 and spans x 100 to 300.
    const Rect bands[4] = {
        Rect(-kFar, -kFar, clip.getMinX() + kFar, 2 * kFar),                           // left
        Rect(clip.getMaxX(), -kFar, kFar - clip.getMaxX(), 2 * kFar),                  // right
        Rect(clip.getMinX(), -kFar, clip.size.width, clip.getMinY() + kFar),           // below
        Rect(clip.getMinX(), clip.getMaxY(), clip.size.width, kFar - clip.getMaxY()),  // above
    };
    for (const Rect& band : bands)
        if (band.size.width > 0 && band.size.height > 0) out.push_back(band);
}

void ClippingNode::visit(Renderer& renderer, const Affine& parent) {
    if (!isVisible()) return;
    std::vector<Rect> clips;
    collectChildClips(parent.concat(getNodeToParentTransform()), clips);
    // Empty clips alone are not enough to draw unclipped: an inverted clip that leaves no band
    // must draw nothing.
    if (clips.empty() && !stencil_ && !hasRect_) {
        Node::visit(renderer, parent);
        return;
    }
    // Inverted: the children are drawn once inside each band.
    for (const Rect& clip : clips) {
        renderer.pushClipRect(clip);
        Node::ClipScope deferred(clip);
        Node::visit(renderer, parent);
        renderer.popClipRect();
    }
}

}  // namespace engine
