#pragma once
// The root of a node tree that the director runs. Its content size is the
// design size; its content starts at its position (the anchor is ignored).

#include "engine/core/node.h"

namespace engine {

class Renderer;

class Scene : public Node {
public:
    static Scene* create();
    Scene();
    bool init() override;

    // Draws the whole tree, honouring global z: subtrees whose root has a
    // non-zero global z are drawn after (positive) or before (negative) the
    // rest, ordered by global z and then by tree order.
    virtual void render(Renderer& renderer);
};

}  // namespace engine
