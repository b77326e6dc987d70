#pragma once
// Steps the running actions of every target once per frame. A target is
// retained while it has actions, so an action can safely remove or release
// its own node; removed actions are released after the current step.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` (a paused target's actions wait).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfTargets() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void setTargetPaused(Node* target, bool paused) { paused ? pauseTarget(target) : resumeTarget(target); }
    bool isTargetPaused(const Node* target) const;

    // One frame: steps every action of every unpaused target, in the order
    // the targets got their first action; finished actions are stopped and
    // removed. Actions added during the step start in the next frame.
    void update(float dt);

private:
    struct Element;
    Element* find(const Node* target) const;
    void removeAt(Element* e, size_t index);
    void kill(Element* e);
    void sweep();

    // Ended elements stay here as dead marks until the next sweep (once per
    // frame, or earlier when most are dead), so ending a target is O(1).
    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> byTarget_;
    bool updating_ = false;
    unsigned updateSerial_ = 0;
    bool needsSweep_ = false;
    size_t deadElements_ = 0;  // dead marks left in elements_ outside an update
};

}  // namespace engine
