/*
 * Turns bone poses into matrices, easing names into values and back, and names into entries of the
 * shared armature data. Bone and movement names go through a map to an index, and the index to a
 * pointer inside the owning vector; a miss is -1 or nullptr. Such pointers hold only while the
 * data object lives and its vectors stay unchanged. The sorted event list is derived from the
 * bones' own lists, so it has to be rebuilt when those change.
 */
#include "engine/armature/armature_data.h"

#include <algorithm>
#include <cmath>

namespace engine {

Affine BoneTransform::toAffine() const {
    // Clockwise rotation with y up: (1, 0) turns towards (0, -1).
    float cs = 1.f, sn = 0.f;
    // Scale applies before rotation: at 90 degrees with scaleX 2, cs is about 0 and sn is 1, so a
    // is about 0 and b is -2, and the x axis points down at double length.
    if (rotation != 0.f) {
        float r = degreesToRadians(rotation);
        cs = std::cos(r);
        sn = std::sin(r);
    }
    Affine m;
    m.a = cs * scaleX;
    m.b = -sn * scaleX;
    m.c = sn * scaleY;
    m.d = cs * scaleY;
    m.tx = x;
    m.ty = y;
    return m;
}

int ArmatureData::indexOfBone(const std::string& boneName) const {
    auto it = boneIndexByName.find(boneName);
    return it == boneIndexByName.end() ? -1 : it->second;
}

const BoneData* ArmatureData::getBoneData(const std::string& boneName) const {
    int i = indexOfBone(boneName);
    return i < 0 ? nullptr : &bones[size_t(i)];
}

namespace {
struct EasingName {
    const char* name;
    TweenEasing easing;
};
constexpr EasingName kEasingNames[] = {
    {"none", TweenEasing::None},       {"linear", TweenEasing::Linear},       {"quadIn", TweenEasing::QuadIn},
    {"quadOut", TweenEasing::QuadOut}, {"quadInOut", TweenEasing::QuadInOut}, {"sineIn", TweenEasing::SineIn},
    {"sineOut", TweenEasing::SineOut}, {"sineInOut", TweenEasing::SineInOut},
};
}  // namespace

// An unknown name leaves *out untouched, so a value the caller preset survives.
bool parseEasing(const std::string& name, TweenEasing* out) {
    for (const auto& e : kEasingNames) {
        if (name == e.name) {
            *out = e.easing;
            return true;
        }
    }
    return false;
}

const char* easingName(TweenEasing easing) {
    for (const auto& e : kEasingNames)
        if (e.easing == easing) return e.name;
    return "linear";
}

const MovementBoneData* MovementData::getMovementBoneData(const std::string& boneName) const {
    for (const auto& b : bones)
        if (b.boneName == boneName) return &b;
    return nullptr;
}

const MovementBoneData* MovementData::getMovementBoneData(int armatureBoneIndex) const {
    for (const auto& b : bones)
        if (b.boneIndex == armatureBoneIndex) return &b;
    return nullptr;
}

// Entries hold indices, not text, and eventText follows them back into the bones. With events at
// frames 8 and 3 on bone 0 and at 3 on bone 1, the result is 3 (bone 0), 3 (bone 1), 8 (bone 0).
void MovementData::indexEvents() {
    events.clear();
    for (size_t mb = 0; mb < bones.size(); ++mb) {
        const auto& list = bones[mb].events;
        for (size_t e = 0; e < list.size(); ++e)
            events.push_back({list[e].frame, int(mb), bones[mb].boneIndex, int(e)});
    }
    // Frame order; for equal frames the order of the file (bone, then event).
    std::stable_sort(events.begin(), events.end(),
                     [](const MovementEvent& a, const MovementEvent& b) { return a.frame < b.frame; });
}

int AnimationData::getMovementIndex(const std::string& movementName) const {
    auto it = movementIndexByName.find(movementName);
    return it == movementIndexByName.end() ? -1 : it->second;
}

const MovementData* AnimationData::getMovement(int index) const {
    if (index < 0 || size_t(index) >= movements.size()) return nullptr;
    return &movements[size_t(index)];
}

// An unknown name arrives as -1, which the range check of the index overload turns into nullptr.
const MovementData* AnimationData::getMovement(const std::string& movementName) const {
    return getMovement(getMovementIndex(movementName));
}

std::vector<std::string> AnimationData::getMovementNames() const {
    std::vector<std::string> names;
    names.reserve(movements.size());
    for (const auto& m : movements) names.push_back(m.name);
    return names;
}

}  // namespace engine
