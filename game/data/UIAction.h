#pragma once
// Counts the screen-transition animations that are running, so input and
// scripts can wait for them, and runs the panel fly-in/fly-out.

namespace engine {
class Node;
}

class UIAction {
public:
    static bool isActionIng() { return _actionCount >= 1; }
    static void addActionCount(int n) { _actionCount += n; }
    static void setActionCountZero() { _actionCount = 0; }
    // Children near the panel's edges fly in from (or out to) a point 2 x
    // distance further out, away from the centre.
    static void aroundMove(engine::Node* panel, float distance, bool in);

    static int _actionCount;
};
