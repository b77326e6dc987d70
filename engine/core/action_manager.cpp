#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {

struct ActionManager::Element {
    Node* target = nullptr;  // retained while the element lives
    bool paused = false;
    bool dead = false;
    // Actions at the back added during update number `freshUpdate`.
    unsigned freshUpdate = 0;
    size_t fresh = 0;
    // Retained; a null slot is an action removed during the update.
    std::vector<Action*> actions;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Leaked-director shutdown order is undefined: just let go without
    // touching targets that may be gone.
    for (auto& e : elements_) {
        for (Action* a : e->actions)
            if (a) {
                a->managed_ = false;
                a->release();
            }
        e->actions.clear();
    }
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logError("ActionManager::addAction: null action or target");
        return;
    }
    if (action->managed_) {
        logError("ActionManager::addAction: the action already runs; run a clone()");
        return;
    }
    Element* e = find(target);
    if (!e) {
        auto owned = std::make_unique<Element>();
        owned->target = target;
        owned->paused = paused;
        target->retain();
        e = owned.get();
        elements_.push_back(std::move(owned));
        byTarget_[target] = e;
    }
    action->retain();
    action->managed_ = true;
    e->actions.push_back(action);
    if (updating_) {
        if (e->freshUpdate != updateSerial_) {
            e->freshUpdate = updateSerial_;
            e->fresh = 0;
        }
        ++e->fresh;
    }
    action->startWithTarget(target);
}

void ActionManager::kill(Element* e) {
    e->dead = true;
    needsSweep_ = true;
    auto it = byTarget_.find(e->target);
    if (it != byTarget_.end() && it->second == e) byTarget_.erase(it);
    // Outside an update the target is let go at once (its destructor may
    // call back in) and the empty element is left as a dead mark for the
    // next sweep; during one both wait for the sweep, as an action of the
    // target may still be on the stack.
    if (!updating_) {
        Node* t = e->target;
        e->target = nullptr;
        ++deadElements_;
        if (t) t->release();
        // Bounds the marks when many targets end between frames.
        if (!updating_ && deadElements_ >= 64 && deadElements_ * 2 >= elements_.size()) sweep();
    }
}

void ActionManager::removeAt(Element* e, size_t index) {
    Action* a = e->actions[index];
    if (!a) return;
    if (updating_) {
        e->actions[index] = nullptr;
        needsSweep_ = true;
    } else {
        e->actions.erase(e->actions.begin() + long(index));
    }
    a->managed_ = false;
    a->stop();
    a->release();
    if (!updating_ && !e->dead && e->actions.empty()) kill(e);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] == action) {
            removeAt(e, i);
            break;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            removeAt(e, i);
            break;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    std::vector<RefPtr<Action>> tagged;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) tagged.emplace_back(a);
    // Each removal may end the element; look it up afresh every time.
    for (auto& a : tagged) removeAction(a.get());
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    // stop() of one action may remove others; take them out first.
    std::vector<Action*> taken;
    for (Action*& a : e->actions) {
        if (a) taken.push_back(a);
        a = nullptr;
    }
    if (!updating_) e->actions.clear();
    byTarget_.erase(target);
    e->dead = true;
    needsSweep_ = true;
    for (Action* a : taken) {
        a->managed_ = false;
        a->stop();
        a->release();
    }
    // Only now may the target go: stop() above can still touch it.
    kill(e);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (auto& e : elements_)
        if (!e->dead) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
    if (!updating_) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return size_t(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

size_t ActionManager::getNumberOfTargets() const { return byTarget_.size(); }

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    if (needsSweep_) sweep();
    ++updateSerial_;
    updating_ = true;
    size_t count = elements_.size();
    for (size_t i = 0; i < count; ++i) {
        Element* e = elements_[i].get();
        if (e->dead || e->paused) continue;
        size_t n = e->actions.size() - (e->freshUpdate == updateSerial_ ? e->fresh : 0);
        for (size_t j = 0; j < n; ++j) {
            if (e->dead) break;
            Action* a = e->actions[j];
            if (!a) continue;
            RefPtr<Action> keep(a);
            a->step(dt);
            // The step may have removed the action or the whole target.
            if (e->dead || e->actions[j] != a) continue;
            if (a->isDone()) removeAt(e, j);
        }
        if (!e->dead && std::all_of(e->actions.begin(), e->actions.end(), [](Action* a) { return !a; }))
            kill(e);
    }
    updating_ = false;
    if (needsSweep_) sweep();
}

void ActionManager::sweep() {
    needsSweep_ = false;
    deadElements_ = 0;
    std::vector<Node*> toRelease;
    std::erase_if(elements_, [&](const std::unique_ptr<Element>& e) {
        std::erase(e->actions, nullptr);
        if (!e->dead && !e->actions.empty()) return false;
        if (!e->dead) {
            e->dead = true;
            auto it = byTarget_.find(e->target);
            if (it != byTarget_.end() && it->second == e.get()) byTarget_.erase(it);
        }
        // Actions still listed were added to the element after it died;
        // they end with it.
        for (Action* a : e->actions) {
            a->managed_ = false;
            a->stop();
            a->release();
        }
        if (e->target) toRelease.push_back(e->target);
        return true;
    });
    // Releasing may destroy targets, whose destructors call back into us.
    for (Node* t : toRelease) t->release();
}

}  // namespace engine
