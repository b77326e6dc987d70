/*
 * Actions that do their work in a single update() call and ignore the progress value passed to it.
 * The factories return autoreleased objects, so a caller that wants to keep one must retain it.
 * Nothing here remembers having run: a second update() acts again, which for ToggleVisibility
 * would undo the first.
 */
#include "engine/core/actions_instant.h"

#include "engine/core/node.h"

namespace engine {
namespace {
template <class T>
T* makeInstant() {
    T* a = new T();
    a->autorelease();
    return a;
}
}  // namespace

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = makeInstant<CallFunc>();
    a->fn_ = std::move(fn);
    return a;
}

// Copies the function object, so state captured by value is duplicated while captured references
// stay shared.
CallFunc* CallFunc::clone() const { return create(fn_); }

void CallFunc::update(float) {
    if (!fn_) return;
    auto fn = fn_;  // the call may release this action
    fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = makeInstant<CallFuncN>();
    a->fn_ = std::move(fn);
    return a;
}

CallFuncN* CallFuncN::clone() const { return create(fn_); }

void CallFuncN::update(float) {
    if (!fn_ || !target_) return;
    // Copied for the same reason as in CallFunc: the callback may destroy this action together
    // with fn_.
    auto fn = fn_;
    fn(target_);
}

Show* Show::create() { return makeInstant<Show>(); }
// The opposite action, not a return to whatever visibility the node had before.
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return makeInstant<Hide>(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return makeInstant<ToggleVisibility>(); }
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = makeInstant<RemoveSelf>();
    a->cleanup_ = cleanup;
    return a;
}

void RemoveSelf::update(float) {
    // Stays the last statement, as the removal may end this action.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Place* Place::create(Vec2 position) {
    auto* a = makeInstant<Place>();
    a->position_ = position;
    return a;
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
