/*
 * Plays key-framed tracks on the nodes under an action's target. Starting the action resolves one
 * node per track; each step then moves the frame position by elapsed time, and apply() samples the
 * tracks there and writes the values to the nodes. The timeline data is shared and read-only,
 * while position, loop and play state belong to the action. A jump made before the start only
 * stores the position, which startWithTarget() then shows.
 */
#include "engine/ui/layout_timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/widget.h"

namespace engine::ui {

float applyEase(TimelineEase ease, float t) {
    const float kHalfPi = 1.5707963f;
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case TimelineEase::Linear:
            return t;
        // Holds the previous key's value until the next key is reached, then jumps.
        case TimelineEase::Step:
            return t >= 1.f ? 1.f : 0.f;
        case TimelineEase::SineIn:
            return 1.f - std::cos(t * kHalfPi);
        case TimelineEase::SineOut:
            return std::sin(t * kHalfPi);
        case TimelineEase::SineInOut:
            return -0.5f * (std::cos(t * 2.f * kHalfPi) - 1.f);
        case TimelineEase::QuadIn:
            return t * t;
        case TimelineEase::QuadOut:
            return -t * (t - 2.f);
        case TimelineEase::QuadInOut:
            return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t;
    }
    return t;
}

Vec2 TimelineTrack::sample(float frame) const {
    if (keys.empty()) return {};
    if (frame <= float(keys.front().frame)) return keys.front().value;
    if (frame >= float(keys.back().frame)) return keys.back().value;
    // Keys are few per track; a linear walk is cheapest.
    size_t i = 1;
    while (i < keys.size() && float(keys[i].frame) < frame) ++i;
    const TimelineKey& a = keys[i - 1];
    const TimelineKey& b = keys[i];
    float span = float(b.frame - a.frame);
    float t = span > 0.f ? (frame - float(a.frame)) / span : 1.f;
    // The easing comes from the later key. With keys at frames 10 and 20 and QuadIn on the second,
    // frame 15 gives t = 0.5 and e = 0.25, a quarter of the way.
    float e = applyEase(b.ease, t);
    return a.value + (b.value - a.value) * e;
}

LayoutTimeline* LayoutTimeline::create(std::shared_ptr<const TimelineData> data) {
    if (!data) return nullptr;
    auto* t = new LayoutTimeline();
    t->data_ = std::move(data);
    t->autorelease();
    return t;
}

// The copy shares the data but has no resolved nodes, so it moves nothing until started on a
// target of its own.
LayoutTimeline* LayoutTimeline::clone() const {
    LayoutTimeline* t = create(data_);
    if (t) {
        t->frame_ = frame_;
        t->loop_ = loop_;
        t->playing_ = playing_;
    }
    return t;
}

void LayoutTimeline::gotoFrameAndPlay(int frame, bool loop) {
    frame_ = float(std::clamp(frame, 0, std::max(0, getDuration())));
    loop_ = loop;
    playing_ = true;
    finished_ = false;
    apply();
}

void LayoutTimeline::gotoFrameAndPause(int frame) {
    frame_ = float(std::clamp(frame, 0, std::max(0, getDuration())));
    playing_ = false;
    apply();
}

// Pausing does not end the action; only a non-looping pass that reaches its end does.
bool LayoutTimeline::isDone() const { return finished_; }

void LayoutTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    nodes_.clear();
    for (const auto& track : data_->tracks) {
        Node* n = track.tag != -1 ? findNodeByTag(target, track.tag) : findNodeByName(target, track.name);
        // A node that isn't found still takes a null slot, because apply() pairs nodes_ and tracks
        // by index.
        nodes_.emplace_back(n);
    }
    apply();
}

void LayoutTimeline::step(float dt) {
    if (!playing_ || finished_ || !data_) return;
    int duration = data_->duration;
    frame_ += dt * data_->frameRate;
    if (duration <= 0) {
        frame_ = 0.f;
        if (!loop_) finished_ = true;
    } else if (frame_ >= float(duration)) {
        if (loop_) {
            // Keeps the overshoot so loops stay in time: with 120 frames, 122 wraps to 2. Without
            // looping it stops at 120, and apply() below still shows that last frame.
            frame_ = std::fmod(frame_, float(duration));
        } else {
            frame_ = float(duration);
            finished_ = true;
        }
    }
    apply();
}

void LayoutTimeline::apply() {
    if (!data_ || nodes_.size() != data_->tracks.size()) return;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        Node* n = nodes_[i].get();
        if (!n) continue;
        const TimelineTrack& track = data_->tracks[i];
        Vec2 v = track.sample(frame_);
        switch (track.property) {
            case TimelineProperty::Position:
                n->setPosition(v);
                break;
            case TimelineProperty::Scale:
                n->setScaleX(v.x);
                n->setScaleY(v.y);
                break;
            case TimelineProperty::Rotation:
                n->setRotation(v.x);
                break;
            case TimelineProperty::Opacity:
                // Clamped before narrowing, as 300 would otherwise wrap to 44.
                n->setOpacity(uint8_t(std::clamp(std::lround(v.x), 0L, 255L)));
                break;
            case TimelineProperty::Visible:
                n->setVisible(v.x >= 0.5f);
                break;
        }
    }
}

}  // namespace engine::ui
