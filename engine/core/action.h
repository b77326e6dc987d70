#pragma once
// Actions change a node over time (or at once). A node runs an action through
// the action manager, which steps it once per frame after the scheduler.
//
// Timing: the first step already counts its dt, so an action of duration d
// stepped with dt lands on its end value on step ceil(d / dt) and is done
// then. Times within kTimeEpsilon of a boundary count as reached, so float
// sums such as 50 x 0.02 reach 1 s on step 50. The last update of an
// interval action is always update(1), which sets the exact end value.
//
// Actions are made with static create() functions that return autoreleased
// objects (nullptr on bad arguments); running them retains them.

#include "engine/core/ref.h"

namespace engine {

class Node;

// Slack for float time sums reaching a boundary (seconds).
inline constexpr float kTimeEpsilon = 1e-4f;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh copy that has not started.
    virtual Action* clone() const = 0;
    // The action played backwards, or nullptr where there is no natural one.
    virtual Action* reverse() const { return nullptr; }

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the target is forgotten.
    virtual void stop();
    // Advances by dt seconds (called by the action manager).
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1].
    virtual void update(float t) { (void)t; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* t) { target_ = t; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;

private:
    friend class ActionManager;
    bool managed_ = false;  // run by the action manager right now
};

// An action with a known duration (instant actions have 0).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float duration_ = 0.f;
};

// Runs over a duration; update() receives the elapsed share.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return float(elapsed_); }

protected:
    bool initWithDuration(float d);
    // Doubles keep long sums of frame times accurate.
    double elapsed_ = 0.0;
    bool done_ = false;
};

// Happens at once on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    bool done_ = false;
};

// Clamps t to [0, 1] and snaps values within kTimeEpsilon of either end.
float clampProgress(float t);

// start + (end - start) * t, and exactly `end` when t >= 1.
inline float lerpExact(float start, float end, float t) { return t >= 1.f ? end : start + (end - start) * t; }

}  // namespace engine
