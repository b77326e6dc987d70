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
        // The clip of its tree parents when it was left for later.
        bool clipped = false;
        Rect clip;
    };
    float band = 0.f;             // global z of the subtree being drawn
    bool negativesDrawn = false;  // the negative subtrees went first
    std::vector<Item> pending;
    unsigned nextSeq = 0;
    // Clips in force (each already intersected with the ones below it).
    std::vector<Rect> clips;

    // True when `child` is left for later (or was drawn already).
    bool defer(Node* child, const Affine& parentWorld);
};

// The overlap of two rectangles (a zero size when they do not meet).
Rect intersectRects(const Rect& a, const Rect& b);

}  // namespace engine
