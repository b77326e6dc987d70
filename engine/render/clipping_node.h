#pragma once
// Clips its children to a rectangle: the bounds of a stencil node (a DrawNode's
// shapes, or another node's content box), placed in the clipping node's space
// by the stencil's own transform, or a rectangle given directly. Clipping is
// screen-aligned: a rotated rectangle clips to its axis-aligned bounds.
// Inverted, the children are drawn everywhere except inside the rectangle.
// Without a stencil or rectangle the children are drawn unclipped.

#include "engine/core/node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    // A rectangle in this node's space; used when there is no stencil.
    void setClipRect(const Rect& rect);
    void clearClipRect() { hasRect_ = false; }
    bool hasClipRect() const { return hasRect_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    // Kept for layouts that set it; clipping is by rectangle only.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    // The clipping rectangle in this node's space (size 0 when none).
    Rect getClipRectInNodeSpace() const;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const Affine& parent) override;
    void collectChildClips(const Affine& world, std::vector<Rect>& out) const override;

private:
    Node* stencil_ = nullptr;
    Rect rect_;
    bool hasRect_ = false;
    bool inverted_ = false;
    float alphaThreshold_ = 1.f;
};

}  // namespace engine
