/*
 * Turns frame times into progress for update(): intervals pass the elapsed share of their
 * duration, instants a single 1. Once done_ is set, further steps do nothing until startWithTarget
 * resets it.
 */
#include "engine/core/action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

float clampProgress(float t) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    return t;
}

bool ActionInterval::initWithDuration(float d) {
    duration_ = std::max(0.f, d);
    return true;
}

bool ActionInterval::isDone() const { return done_; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (done_) return;
    elapsed_ += double(std::max(0.f, dt));
    float t;
    // A zero duration always lands here, so the division below never sees 0. With duration 1 and
    // steps of 0.25, update gets 0.25, 0.5, 0.75, then 1.
    if (elapsed_ + double(kTimeEpsilon) >= double(duration_)) {
        t = 1.f;
        done_ = true;
    } else {
        t = clampProgress(float(elapsed_ / double(duration_)));
    }
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    if (done_) return;
    done_ = true;
    update(1.f);
}

}  // namespace engine
