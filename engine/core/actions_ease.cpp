/*
 * Bends the progress of a wrapped interval action through a curve, without the action knowing. The
 * wrapper takes over the inner duration, passes start and stop on, and in update() feeds the inner
 * action ease(t) instead of t. The macros write the factory, clone, reverse and curve call of each
 * concrete easing; the second one adds a rate for power curves, where rate 2 turns t = 0.5 into
 * 0.25 for EaseIn and about 0.71 for EaseOut.
 */
#include "engine/core/actions_ease.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace easing {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kOvershoot = 1.70158f;
}  // namespace

float sineIn(float t) { return 1.f - std::cos(t * kPi * 0.5f); }
float sineOut(float t) { return std::sin(t * kPi * 0.5f); }
// Half a cosine wave shifted to run from 0 to 1; at t = 0.5 the cosine is 0 and the result 0.5.
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.f); }

float backIn(float t) { return t * t * ((kOvershoot + 1.f) * t - kOvershoot); }
// The mirror image of backIn, 1 - backIn(1 - t), so it rises to about 1.1 near t = 0.58.
float backOut(float t) {
    t -= 1.f;
    return t * t * ((kOvershoot + 1.f) * t + kOvershoot) + 1.f;
}
float backInOut(float t) {
    // Each half of the curve is scaled by 0.5, which would halve the swing as well; the larger
    // factor brings it back to about 0.1.
    const float s = kOvershoot * 1.525f;
    t *= 2.f;
    if (t < 1.f) return (t * t * ((s + 1.f) * t - s)) * 0.5f;
    t -= 2.f;
    return (t * t * ((s + 1.f) * t + s)) * 0.5f + 1.f;
}

// Four parabolas of equal steepness that meet at 1. As 7.5625 is 2.75 squared, the first reaches
// exactly 1 at t = 1 / 2.75. The next ones dip to 0.75, 0.9375 and 0.984375 at their middles, and
// each offset is what brings its ends back to 1: 0.5 * 0.5 + 0.75 for the second.
float bounceOut(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t) { return 1.f - bounceOut(1.f - t); }
}  // namespace easing

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        logError("easing: null action");
        return false;
    }
    inner_ = RefPtr<ActionInterval>(action);
    return initWithDuration(action->getDuration());
}

// The inner action is started but never stepped from here: update() alone drives it, so its
// progress comes only from the curve.
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends are pinned so that the wrapped action lands exactly.
    float e = t <= 0.f ? 0.f : t >= 1.f ? 1.f : ease(t);
    // The eased value is passed on unclamped, and the back curves do leave the range 0 to 1.
    inner_->update(e);
}

// Reversing needs both halves: the inner action reversed and the mirrored curve, since a slow
// start played backwards is a slow end. An inner action without a reverse makes the result null.
#define JW_DEFINE_EASE(Name, Curve, Reverse)                      \
    Name* Name::create(ActionInterval* action) {                  \
        if (!action) {                                            \
            logError(#Name "::create: null action");              \
            return nullptr;                                       \
        }                                                         \
        auto* e = new Name();                                     \
        e->initWithAction(action);                                \
        e->autorelease();                                         \
        return e;                                                 \
    }                                                             \
    Name* Name::clone() const { return create(inner_->clone()); } \
    ActionEase* Name::reverse() const {                           \
        ActionInterval* r = inner_->reverse();                    \
        return r ? Reverse::create(r) : nullptr;                  \
    }                                                             \
    float Name::ease(float t) const { return easing::Curve(t); }

// In and Out name each other as reverse; an InOut curve is symmetric about its middle and names
// itself.
JW_DEFINE_EASE(EaseSineIn, sineIn, EaseSineOut)
JW_DEFINE_EASE(EaseSineOut, sineOut, EaseSineIn)
JW_DEFINE_EASE(EaseSineInOut, sineInOut, EaseSineInOut)
JW_DEFINE_EASE(EaseBackIn, backIn, EaseBackOut)
JW_DEFINE_EASE(EaseBackOut, backOut, EaseBackIn)
JW_DEFINE_EASE(EaseBackInOut, backInOut, EaseBackInOut)
JW_DEFINE_EASE(EaseBounceIn, bounceIn, EaseBounceOut)
JW_DEFINE_EASE(EaseBounceOut, bounceOut, EaseBounceIn)
#undef JW_DEFINE_EASE

#define JW_DEFINE_RATE_EASE(Name, Reverse, Body)                         \
    Name* Name::create(ActionInterval* action, float rate) {             \
        if (!action) {                                                   \
            logError(#Name "::create: null action");                     \
            return nullptr;                                              \
        }                                                                \
        auto* e = new Name();                                            \
        e->initWithAction(action);                                       \
        e->rate_ = rate;                                                 \
        e->autorelease();                                                \
        return e;                                                        \
    }                                                                    \
    Name* Name::clone() const { return create(inner_->clone(), rate_); } \
    ActionEase* Name::reverse() const {                                  \
        ActionInterval* r = inner_->reverse();                           \
        return r ? Reverse::create(r, rate_) : nullptr;                  \
    }                                                                    \
    float Name::ease(float t) const { Body }

JW_DEFINE_RATE_EASE(EaseIn, EaseOut, return std::pow(t, rate_);)
JW_DEFINE_RATE_EASE(EaseOut, EaseIn, return rate_ == 0.f ? 1.f : std::pow(t, 1.f / rate_);)
JW_DEFINE_RATE_EASE(EaseInOut, EaseInOut, {
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, rate_);
    return 1.f - 0.5f * std::pow(2.f - t, rate_);
})
#undef JW_DEFINE_RATE_EASE

}  // namespace engine
