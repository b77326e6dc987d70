/*
 * Drives child actions from a parent's clock: in a row, side by side, a set number of times or
 * without end. The bounded kinds turn their progress back into seconds or rounds and hand a child
 * its own progress, starting and stopping it on the way; the endless kind steps its child by time.
 * A child's last update may run code that removes the node, so the loops mark the child finished
 * first and test target_ before going on. Children carry running state, which is why clone()
 * copies them too.
 */
#include "engine/core/actions_composite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {

// ---- Sequence ----

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    float total = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        s->actions_.pushBack(a);
        // A start is the sum of the durations before it: 1, 0 and 2 seconds give starts 0, 1, 1
        // and a total of 3. It is pushed together with the action because update() reads both
        // lists by one index.
        s->starts_.push_back(total);
        total += a->getDuration();
    }
    s->initWithDuration(total);
    s->autorelease();
    return s;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
    return createWithVector(copies);
}

// Reverses each part and puts the last one first; a single part without a reverse makes the whole
// result null.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (size_t i = actions_.size(); i-- > 0;) {
        FiniteTimeAction* r = actions_.at(i)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return createWithVector(reversed);
}

// Starts no child yet: update() does so when its turn comes, so a child reads the node as the
// earlier ones left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    started_ = false;
}

void Sequence::stop() {
    // Earlier children were stopped as they finished and later ones haven't started, so at most
    // one needs stopping.
    if (started_ && current_ < actions_.size()) actions_.at(current_)->stop();
    started_ = false;
    ActionInterval::stop();
}

// Loops because one long step can finish several children. With starts 0, 1, 1 and durations 1, 0,
// 2, t = 0.5 is 1.5 seconds: the first two finish and the third gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    float elapsed = t >= 1.f ? duration_ : t * duration_;
    while (current_ < actions_.size()) {
        if (!target_) return;  // a finished action removed our node
        FiniteTimeAction* a = actions_.at(current_);
        float start = starts_[current_];
        float d = a->getDuration();
        if (t < 1.f && elapsed + kTimeEpsilon < start) return;
        if (!started_) {
            a->startWithTarget(target_);
            started_ = true;
        }
        if (t >= 1.f || elapsed + kTimeEpsilon >= start + d) {
            RefPtr<FiniteTimeAction> keep(a);
            // Moved on before the last update, so that a stop() of the sequence from inside it
            // doesn't stop this child as well.
            ++current_;
            started_ = false;
            a->update(1.f);
            a->stop();
            continue;
        }
        a->update(clampProgress(d > 0.f ? (elapsed - start) / d : 1.f));
        return;
    }
}

// ---- Spawn ----

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    float longest = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        s->actions_.pushBack(a);
        longest = std::max(longest, a->getDuration());
    }
    s->initWithDuration(longest);
    s->autorelease();
    return s;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
    return createWithVector(copies);
}

Spawn* Spawn::reverse() const {
    // Each part reversed; all start together as before.
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : actions_) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return createWithVector(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // All children start before any is updated, so none sees a value another has already changed
    // through update().
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_.at(i)->stop();
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    float elapsed = t >= 1.f ? duration_ : t * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!target_) return;
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_.at(i);
        float d = a->getDuration();
        // Each child runs against its own duration: with 1 and 2 seconds, t = 0.75 is 1.5 seconds,
        // so the first gets its final 1 and the second 0.75.
        bool last = t >= 1.f || elapsed + kTimeEpsilon >= d;
        RefPtr<FiniteTimeAction> keep(a);
        if (last) {
            finished_[i] = true;
            a->update(1.f);
            a->stop();
        } else {
            a->update(clampProgress(elapsed / d));
        }
    }
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logError("Repeat::create: null action");
        return nullptr;
    }
    auto* r = new Repeat();
    r->inner_ = RefPtr<FiniteTimeAction>(action);
    r->times_ = times;
    r->initWithDuration(action->getDuration() * float(times));
    r->autorelease();
    return r;
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

// t * times_ counts rounds: with 4 rounds, t = 0.625 gives 2.5, so two are completed and the third
// gets 0.5. The same child is started anew for each round. With times_ at 0 the loop never runs.
void Repeat::update(float t) {
    float d = inner_->getDuration();
    double total = double(t) * double(times_);
    // The epsilon is divided by the round's length to compare it with a fraction of a round; a
    // zero-length round gets a whole round of slack.
    double slack = d > 0.f ? double(kTimeEpsilon) / double(d) : 1.0;
    while (completed_ < times_) {
        if (!target_) return;
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        double local = total - double(completed_);
        if (t >= 1.f || local + slack >= 1.0) {
            ++completed_;
            innerRunning_ = false;
            inner_->update(1.f);
            inner_->stop();
            continue;
        }
        inner_->update(clampProgress(float(local)));
        return;
    }
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logError("RepeatForever::create: null action");
        return nullptr;
    }
    auto* r = new RepeatForever();
    r->inner_ = RefPtr<ActionInterval>(action);
    r->autorelease();
    return r;
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    inner_->step(dt);
    if (!target_ || !inner_->isDone()) return;
    // Carry the time past the end into the next round.
    float over = inner_->getElapsed() - inner_->getDuration();
    inner_->stop();
    inner_->startWithTarget(target_);
    // fmod keeps the surplus within one round: with a duration of 1, 1.3 seconds left over become
    // a step of 0.3. A zero duration is left out, as fmod by 0 gives NaN.
    if (over > kTimeEpsilon && inner_->getDuration() > 0.f) {
        over = std::fmod(over, inner_->getDuration());
        inner_->step(over);
    }
}

}  // namespace engine
