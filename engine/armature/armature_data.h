#pragma once
// Plain data of armatures as read from their description files (format:
// docs/formats/armature.md): the skeleton (ArmatureData, BoneData with
// displays and contours) and its animation (AnimationData with movements in
// file order, per-bone key frames and frame events). The data is immutable
// once loaded and shared by every armature node made from it, so it is held
// through shared_ptr<const ...>: replacing a file in the library never pulls
// data out from under a playing armature.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A bone's local transform: translate(x, y) · rotate(rotation, degrees
// clockwise) · scale(scaleX, scaleY), relative to the parent bone.
struct BoneTransform {
    float x = 0.f, y = 0.f;
    float rotation = 0.f;
    float scaleX = 1.f, scaleY = 1.f;

    // The same convention as the node tree (clockwise degrees, y up).
    Affine toAffine() const;
};

// One picture a bone can show: a sprite-frame name (empty = an empty slot)
// and an offset in the bone's space.
struct DisplayData {
    std::string frameName;
    BoneTransform offset;
    bool isEmpty() const { return frameName.empty(); }
};

enum class ContourKind { Body, Attack };

// A collision polygon in the bone's space.
struct ContourData {
    ContourKind kind = ContourKind::Body;
    std::vector<Vec2> points;
};

struct BoneData {
    std::string name;
    std::string parentName;  // empty for a top-level bone
    int parentIndex = -1;    // index in ArmatureData::bones, -1 for top level
    BoneTransform pose;
    int z = 0;
    std::vector<DisplayData> displays;  // at least one slot (an empty one when none was given)
    int displayIndex = 0;               // -1: shows nothing
    std::vector<ContourData> contours;
};

struct ArmatureData {
    std::string name;
    float frameRate = 60.f;
    std::vector<BoneData> bones;  // file order
    // Bone indices with every parent before its children.
    std::vector<int> topologicalOrder;
    std::unordered_map<std::string, int> boneIndexByName;

    int indexOfBone(const std::string& boneName) const;
    const BoneData* getBoneData(const std::string& boneName) const;
};

enum class TweenEasing { None, Linear, QuadIn, QuadOut, QuadInOut, SineIn, SineOut, SineInOut };
// Eased progress 0..1 for linear progress t in 0..1 (inline: it runs for
// every tweened bone of every armature each frame).
inline float applyEasing(TweenEasing easing, float t) {
    t = std::clamp(t, 0.f, 1.f);
    constexpr float kHalfPi = 1.57079632679f;
    switch (easing) {
        case TweenEasing::None:
            return 0.f;
        case TweenEasing::Linear:
            return t;
        case TweenEasing::QuadIn:
            return t * t;
        case TweenEasing::QuadOut:
            return t * (2.f - t);
        case TweenEasing::QuadInOut:
            return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t;
        case TweenEasing::SineIn:
            return 1.f - std::cos(t * kHalfPi);
        case TweenEasing::SineOut:
            return std::sin(t * kHalfPi);
        case TweenEasing::SineInOut:
            return 0.5f * (1.f - std::cos(t * 2.f * kHalfPi));
    }
    return t;
}

// Parses the easing names of the format; false for unknown names.
bool parseEasing(const std::string& name, TweenEasing* out);
const char* easingName(TweenEasing easing);

struct FrameData {
    int frame = 0;
    BoneTransform transform;
    int displayIndex = 0;
    int z = 0;
    Color3B colour;
    uint8_t opacity = 255;
    TweenEasing tween = TweenEasing::Linear;
};

struct FrameEventData {
    int frame = 0;
    std::string text;
};

struct MovementBoneData {
    std::string boneName;
    int boneIndex = -1;             // in ArmatureData::bones
    std::vector<FrameData> frames;  // sorted by frame, no duplicates
    std::vector<FrameEventData> events;

    bool hasFrames() const { return !frames.empty(); }
};

// A frame event of a movement with the bone that carries it; the movement
// keeps all of them sorted by frame (file order for equal frames).
struct MovementEvent {
    int frame = 0;
    int movementBone = 0;  // index in MovementData::bones
    int boneIndex = -1;    // index in ArmatureData::bones
    int eventIndex = 0;    // index in MovementBoneData::events
};

struct MovementData {
    std::string name;
    int duration = 1;  // frames; the playhead shows 0 .. duration - 1
    bool loop = false;
    float speed = 1.f;
    float frameRate = 60.f;
    std::vector<MovementBoneData> bones;
    std::vector<MovementEvent> events;

    const MovementBoneData* getMovementBoneData(const std::string& boneName) const;
    const MovementBoneData* getMovementBoneData(int armatureBoneIndex) const;
    const std::string& eventText(const MovementEvent& e) const {
        return bones[size_t(e.movementBone)].events[size_t(e.eventIndex)].text;
    }
    // Rebuilds `events` from the bones' event lists.
    void indexEvents();
};

struct AnimationData {
    std::string name;
    std::vector<MovementData> movements;  // fixed order: index = the number the game plays
    std::unordered_map<std::string, int> movementIndexByName;

    int getMovementIndex(const std::string& movementName) const;
    const MovementData* getMovement(int index) const;
    const MovementData* getMovement(const std::string& movementName) const;
    size_t getMovementCount() const { return movements.size(); }
    std::vector<std::string> getMovementNames() const;
};

// Everything one description file defines.
struct ArmatureFileData {
    struct Entry {
        std::shared_ptr<const ArmatureData> armature;
        std::shared_ptr<const AnimationData> animation;
    };
    std::vector<Entry> entries;
};

}  // namespace engine
