#pragma once
// The key-framed timeline a layout may carry: per (node, property) tracks of
// key frames, tweened with easing, played as an action on the layout's root
// (usually looping) for ambient motion on a screen.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Node;
}

namespace engine::ui {

enum class TimelineEase { Linear, Step, SineIn, SineOut, SineInOut, QuadIn, QuadOut, QuadInOut };
enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible };

struct TimelineKey {
    int frame = 0;
    Vec2 value;                                // x only for rotation, opacity and visible
    TimelineEase ease = TimelineEase::Linear;  // towards this key from the previous one
};

struct TimelineTrack {
    int tag = -1;      // the node by tag (depth-first from the root) ...
    std::string name;  // ... or by name when no tag is given
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKey> keys;  // ascending frames
    // Value at a (possibly fractional) frame.
    Vec2 sample(float frame) const;
};

struct TimelineData {
    int duration = 0;  // frames in one pass
    float frameRate = 60.f;
    std::vector<TimelineTrack> tracks;
};

float applyEase(TimelineEase ease, float t);

// Plays a timeline on the subtree of the node it runs on.
class LayoutTimeline : public Action {
public:
    static LayoutTimeline* create(std::shared_ptr<const TimelineData> data);

    // Jumps to `frame` and plays from there; loop repeats forever.
    void gotoFrameAndPlay(int frame, bool loop);
    void gotoFrameAndPause(int frame);
    void pause() { playing_ = false; }
    void resume() { playing_ = true; }
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    float getCurrentFrame() const { return frame_; }
    int getDuration() const { return data_ ? data_->duration : 0; }
    const TimelineData* getData() const { return data_.get(); }

    LayoutTimeline* clone() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

private:
    void apply();
    std::shared_ptr<const TimelineData> data_;
    std::vector<RefPtr<Node>> nodes_;  // resolved per track on start, in the target's subtree
    float frame_ = 0.f;
    bool loop_ = true;
    bool playing_ = true;
    bool finished_ = false;
};

}  // namespace engine::ui
