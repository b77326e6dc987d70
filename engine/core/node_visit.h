#pragma once
// Internal to the core: the state of one scene draw, through which visit()
// defers subtrees that carry their own global z until their turn.

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Node;

struct VisitContext {
    // The draw in progress (nullptr outside Scene::render: then global z is
    // ignored and subtrees draw in tree order).
    static VisitContext* current;

    struct Item {
        Node* node;
        Affine parentWorld;
        unsigned seq;
    };
    float band = 0.f;             // global z of the subtree being drawn
    bool negativesDrawn = false;  // the negative subtrees went first
    std::vector<Item> pending;
    unsigned nextSeq = 0;

    // True when `child` is left for later (or was drawn already).
    bool defer(Node* child, const Affine& parentWorld);
};

}  // namespace engine
