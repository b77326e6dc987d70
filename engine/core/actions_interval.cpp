/*
 * Actions that change a node property over time. A factory stores the duration and the goal,
 * startWithTarget() reads what it needs from the node, and update(t) writes the value for progress
 * t. Values are worked out from the stored start and not added up frame by frame, so uneven or
 * skipped frames cause no drift. At t = 1 the end value is written without interpolation where
 * rounding could miss it. Goals relative to the node are resolved at start, so one action gives
 * different ends on different nodes.
 */
#include "engine/core/actions_interval.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"

namespace engine {
namespace {

// Progress can fall below 0 under a back easing, hence the clamp: from 10 to 200 at t = -0.1 gives
// -9, which becomes 0 and would otherwise wrap round to 247. The bounds are long to match what
// lround returns.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    if (t >= 1.f) return b;
    float v = float(a) + (float(b) - float(a)) * t;
    return uint8_t(std::clamp(std::lround(v), 0l, 255l));
}

Vec2 bezier(const BezierConfig& c, Vec2 origin, float t) {
    // Control points relative to `origin`, which is the curve's start.
    float u = 1.f - t;
    // The cubic Bernstein weights. The first point is the origin itself, so its u * u * u term
    // drops out. At t = 0.5 the weights are 0.375, 0.375 and 0.125.
    float b = 3.f * t * u * u, cc = 3.f * t * t * u, d = t * t * t;
    Vec2 p1 = c.controlPoint1, p2 = c.controlPoint2, p3 = c.endPosition;
    return origin + Vec2(b * p1.x + cc * p2.x + d * p3.x, b * p1.y + cc * p2.y + d * p3.y);
}

}  // namespace

// ---- MoveBy / MoveTo ----

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->autorelease();
    return a;
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our previous step moves our path too.
    Vec2 now = target_->getPosition();
    // Lets several moves add up. With a delta of 100 from 0, the node is at 50 at t = 0.5; if
    // something else shifts it to 60, start_ becomes 10 and t = 0.6 gives 70.
    start_ += now - previous_;
    Vec2 next = t >= 1.f ? start_ + delta_ : start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->end_ = position;
    a->autorelease();
    return a;
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    // Absolute, unlike MoveBy: a change made to the position by others between updates is
    // overwritten.
    target_->setPosition(lerpExact(start_.x, end_.x, t), lerpExact(start_.y, end_.y, t));
}

// ---- ScaleTo / ScaleBy ----

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    a->autorelease();
    return a;
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerpExact(startX_, endX_, t));
    target_->setScaleY(lerpExact(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->factorX_ = factorX;
    a->factorY_ = factorY;
    a->autorelease();
    return a;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }

ScaleBy* ScaleBy::reverse() const {
    // A factor of 0 has no inverse, so there is no reverse, and a Sequence or Spawn holding this
    // action has none either.
    if (factorX_ == 0.f || factorY_ == 0.f) return nullptr;
    return create(duration_, 1.f / factorX_, 1.f / factorY_);
}

// Only the end differs from ScaleTo, whose update() does the rest. The base call must come first
// because it fills startX_ and startY_: a scale of 2 with factor 1.5 ends at 3.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// ---- RotateTo / RotateBy ----

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->dest_ = degrees;
    a->autorelease();
    return a;
}

RotateTo* RotateTo::clone() const { return create(duration_, dest_); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // Takes the shorter way round. fmod leaves a value between -360 and 360, and the two
    // corrections bring it within -180 to 180: from 350 to 10 the difference is -340, which
    // becomes 20. An exact half turn keeps its sign.
    diff_ = std::fmod(dest_ - start_, 360.f);
    if (diff_ > 180.f) diff_ -= 360.f;
    if (diff_ < -180.f) diff_ += 360.f;
}

void RotateTo::update(float t) {
    if (!target_) return;
    if (t >= 1.f) {
        // Exactly the asked angle when no wrap was needed, else its equal
        // reached the short way.
        float end = start_ + diff_;
        // From 350 to 10 the end is 370 and stays so, as writing 10 would make the number jump
        // back a full turn. The tolerance only absorbs the rounding of start_ + diff_.
        target_->setRotation(std::fabs(end - dest_) < 1e-3f ? dest_ : end);
        return;
    }
    target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->delta_ = degrees;
    a->autorelease();
    return a;
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }

RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (!target_) return;
    // No shortening here: 720 degrees make two full turns. start_ stays fixed, so rotation set by
    // others meanwhile is overwritten.
    target_->setRotation(t >= 1.f ? start_ + delta_ : start_ + delta_ * t);
}

// ---- fades ----

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->end_ = opacity;
    a->autorelease();
    return a;
}

FadeTo* FadeTo::clone() const { return create(duration_, end_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    // Only the goal is fixed; the fade begins at the opacity the node has when started, which need
    // not be 0.
    a->end_ = 255;
    a->autorelease();
    return a;
}

FadeIn* FadeIn::clone() const { return create(duration_); }

// Fades to 0, not back to the opacity the node had before the fade in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->end_ = 0;
    a->autorelease();
    return a;
}

FadeOut* FadeOut::clone() const { return create(duration_); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// ---- tints ----

TintTo* TintTo::create(float duration, Color3B color) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->end_ = color;
    a->autorelease();
    return a;
}

TintTo* TintTo::clone() const { return create(duration_, end_); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(
        {lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    auto* a = new TintBy();
    a->initWithDuration(duration);
    a->dr_ = dr;
    a->dg_ = dg;
    a->db_ = db;
    a->autorelease();
    return a;
}

TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }

// Negating an int16_t yields an int, hence the casts back.
TintBy* TintBy::reverse() const { return create(duration_, int16_t(-dr_), int16_t(-dg_), int16_t(-db_)); }

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    // Clamped on output only: 200 plus 100 gives 250 at t = 0.5 and 255 instead of 300 at the end.
    // Since each call begins from the stored start color, a clamped step doesn't affect the next.
    auto channel = [t](uint8_t from, int16_t by) {
        float v = float(from) + float(by) * (t >= 1.f ? 1.f : t);
        return uint8_t(std::clamp(std::lround(v), 0l, 255l));
    };
    target_->setColor({channel(start_.r, dr_), channel(start_.g, dg_), channel(start_.b, db_)});
}

// ---- delay ----

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

DelayTime* DelayTime::clone() const { return create(duration_); }

// A pause is its own reverse, so a reversed Sequence keeps its length.
DelayTime* DelayTime::reverse() const { return create(duration_); }

// ---- Bezier ----

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* a = new BezierBy();
    a->initWithDuration(duration);
    a->config_ = config;
    a->autorelease();
    return a;
}

BezierBy* BezierBy::clone() const { return create(duration_, config_); }

BezierBy* BezierBy::reverse() const {
    // The same curve walked from its end back to the start.
    BezierConfig r;
    // The old end becomes the new origin, so the control points swap and are taken relative to it.
    // Points (0, 50) and (100, 50) with end (100, 0) become (0, 50) and (-100, 50) with end (-100,
    // 0).
    r.controlPoint1 = config_.controlPoint2 - config_.endPosition;
    r.controlPoint2 = config_.controlPoint1 - config_.endPosition;
    r.endPosition = -config_.endPosition;
    return create(duration_, r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    Vec2 now = target_->getPosition();
    // Follows moves made by others in the same way as MoveBy.
    start_ += now - previous_;
    Vec2 next = t >= 1.f ? start_ + config_.endPosition : bezier(config_, start_, t);
    target_->setPosition(next);
    previous_ = next;
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* a = new BezierTo();
    a->initWithDuration(duration);
    a->absolute_ = config;
    a->autorelease();
    return a;
}

// Copies absolute_, as config_ depends on where the current run started.
BezierTo* BezierTo::clone() const { return create(duration_, absolute_); }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // BezierBy works with offsets from the start, so the absolute points are converted on each
    // start, after the base call has set start_.
    config_.controlPoint1 = absolute_.controlPoint1 - start_;
    config_.controlPoint2 = absolute_.controlPoint2 - start_;
    config_.endPosition = absolute_.endPosition - start_;
}

void BezierTo::update(float t) {
    if (!target_) return;
    // BezierBy would end at its shifted path's end if the node was moved meanwhile; this lands on
    // the requested point regardless.
    if (t >= 1.f) {
        target_->setPosition(absolute_.endPosition);
        previous_ = absolute_.endPosition;
        return;
    }
    BezierBy::update(t);
}

// ---- blink ----

Blink* Blink::create(float duration, unsigned times) {
    auto* a = new Blink();
    a->initWithDuration(duration);
    // At least one blink, as update() divides by times_.
    a->times_ = std::max(1u, times);
    a->autorelease();
    return a;
}

Blink* Blink::clone() const { return create(duration_, times_); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    wasVisible_ = target->isVisible();
}

void Blink::stop() {
    // Restores the visibility when a blink is cut short in its toggled half; done before the base
    // stop, while target_ is still needed.
    if (target_) target_->setVisible(wasVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1.f) {
        target_->setVisible(wasVisible_);
        return;
    }
    // Each blink: the first half as the node started, the second half toggled.
    float slice = 1.f / float(times_);
    // m is the position within the current blink. With 2 blinks a slice is 0.5, so t = 0.3 is past
    // 0.25 and toggled, while t = 0.6 gives m = 0.1 and the original state.
    float m = std::fmod(t, slice);
    target_->setVisible(m < slice * 0.5f ? wasVisible_ : !wasVisible_);
}

// ---- orbit turn ----

OrbitTurn* OrbitTurn::create(float duration, float startAngle, float deltaAngle) {
    auto* a = new OrbitTurn();
    a->initWithDuration(duration);
    a->start_ = startAngle;
    a->delta_ = deltaAngle;
    a->autorelease();
    return a;
}

OrbitTurn* OrbitTurn::clone() const { return create(duration_, start_, delta_); }

// Begins at the old end and turns back: 0 plus 90 becomes 90 minus 90.
OrbitTurn* OrbitTurn::reverse() const { return create(duration_, start_ + delta_, -delta_); }

void OrbitTurn::update(float t) {
    // The start angle comes from create(), not from the node, so the first update sets the node to
    // it whatever its rotation was.
    if (target_) target_->setRotationY(t >= 1.f ? start_ + delta_ : start_ + delta_ * t);
}

}  // namespace engine
