#pragma once
// Reads armature description files (docs/formats/armature.md) into
// ArmatureFileData. Pure: no logging, no global state, so it can run on a
// worker thread; the caller logs the error text, which already names the file
// and the place in it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/armature/armature_data.h"

namespace engine {

struct ArmatureReadLimits {
    static constexpr size_t kMaxFileBytes = 32u << 20;
    static constexpr size_t kMaxNameBytes = 255;
    static constexpr size_t kMaxEventTextBytes = 1024;
    static constexpr size_t kMaxArmatures = 64;
    static constexpr size_t kMaxBones = 512;
    static constexpr size_t kMaxDisplays = 64;
    static constexpr size_t kMaxContours = 32;
    static constexpr size_t kMinContourPoints = 3;
    static constexpr size_t kMaxContourPoints = 256;
    static constexpr size_t kMaxMovements = 512;
    static constexpr int kMaxDuration = 100000;
    static constexpr size_t kMaxEventsPerBone = 4096;
    static constexpr int kMaxZ = 1000000;
    static constexpr float kMinFrameRate = 1.f;
    static constexpr float kMaxFrameRate = 240.f;
    static constexpr float kMaxSpeed = 100.f;
};

struct ArmatureReadResult {
    bool ok = false;
    std::string error;                  // "armature: FILE: place: what" when !ok
    std::vector<std::string> warnings;  // non-fatal remarks, same form
    ArmatureFileData data;
};

// `fileName` is only used in the messages and to compare the armature names
// with the file's base name.
ArmatureReadResult readArmatureDescription(std::string_view bytes, const std::string& fileName);

// "dir/hero.ExportJson" -> "hero".
std::string armatureBaseName(const std::string& path);

}  // namespace engine
