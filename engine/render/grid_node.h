#pragma once
// The battle's screen node: a node the size of the visible area, anchored at
// its centre and placed at the centre of the screen, so scaling it zooms the
// whole subtree about the screen centre and moving it shakes the subtree as
// one. At rest its transform is the identity.
//
// With setDrawsToTarget(true) the subtree is first drawn into a texture and
// then drawn as one picture with this node's transform, colour and opacity
// (children that cascade opacity are faded as well; turn cascading off to
// fade the picture alone).

#include "engine/core/node.h"

namespace engine {

class Texture;

class GridNode : public Node {
public:
    static GridNode* create();
    ~GridNode() override;
    bool init() override;

    void setDrawsToTarget(bool on) { toTarget_ = on; }
    bool isDrawingToTarget() const { return toTarget_; }

    void visit(Renderer& renderer, const Affine& parent) override;

private:
    bool toTarget_ = false;
    Texture* target_ = nullptr;
};

}  // namespace engine
