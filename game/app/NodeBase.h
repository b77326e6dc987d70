#pragma once
// Mixed into every scene, layer and battle actor next to its engine base:
// what the owner calls when the shown data may have changed, and when the
// object is left for good.

class NodeBase {
public:
    virtual ~NodeBase() = default;
    // Re-reads the data the object shows and redraws it.
    virtual void refreshData() = 0;
    // Releases the data held for display when the object is left.
    virtual void breakData() = 0;
};
