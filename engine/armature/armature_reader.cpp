/*
 * Turns the bytes of a JSON armature description into armature and animation data, or into one
 * error line that names the file and the place. readArmatureDescription screens the raw bytes,
 * parses them into a RapidJSON document and hands its root to Reader, which walks down from
 * document to armature, bones and movements. The order of the walk matters: bones are read and
 * linked first, because movements look up their bones by name and take defaults and index ranges
 * from them. Reader's methods return false on failure and their callers return at once, so the
 * first error ends the walk. A failed read hands back no entries.
 */
#include "engine/armature/armature_reader.h"

#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "engine/core/json_depth_limit.h"

namespace engine {

using Limits = ArmatureReadLimits;
using Json = rapidjson::Value;

// Both slash kinds count as separators, and only the last extension goes: "a\b/hero.v2.json" gives
// "hero.v2". A dot in first position is kept, so ".json" stays ".json" instead of becoming empty.
std::string armatureBaseName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) base.resize(dot);
    return base;
}

namespace {

// Walks one document. The place of an error ("armatures[0].bones[3].x") is
// kept as a stack of segments and only formatted when something fails, so a
// valid file costs no string building.
class Reader {
public:
    // Both arguments are held by reference, so the file name and the result must outlive the
    // reader.
    Reader(const std::string& fileName, ArmatureReadResult& result) : file_(fileName), result_(result) {}

    bool readDocument(const Json& root);

private:
    // The key is a bare pointer that is never copied; the callers pass string literals, which
    // outlive any scope.
    struct Segment {
        const char* key;
        long index;  // -1: a key, else an array index under `key`
    };
    // Pushes one path segment for the lifetime of a block. In "return fail(...)" the message is
    // built before the destructor pops the segment, so the error still shows the full place.
    class Scope {
    public:
        Scope(Reader& r, const char* key, long index = -1) : r_(r) { r_.path_.push_back({key, index}); }
        ~Scope() { r_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Reader& r_;
    };

    // Joins the open segments: {"armatures", 0} and {"bones", 3} give "armatures[0].bones[3]". The
    // member at fault is named in the message text, not here.
    std::string place() const {
        std::string s;
        for (const auto& seg : path_) {
            if (!s.empty() && seg.key[0]) s += '.';
            s += seg.key;
            if (seg.index >= 0) s += "[" + std::to_string(seg.index) + "]";
        }
        return s.empty() ? "top level" : s;
    }
    // Keeps the first error only and always returns false, so a caller can report and leave in one
    // statement.
    bool fail(const std::string& what) {
        if (result_.error.empty()) result_.error = "armature: " + file_ + ": " + place() + ": " + what;
        return false;
    }
    // Unlike fail, this leaves the read going; several warnings can pile up in the result.
    void warn(const std::string& what) {
        result_.warnings.push_back("armature: " + file_ + ": " + place() + ": " + what);
    }

    // Member access with type checks. `required` members that are absent fail;
    // optional ones leave *out unchanged.
    // HasMember + [] rather than comparing FindMember with MemberEnd, which
    // clang flags as an ambiguous reversed operator in C++20.
    const Json* member(const Json& obj, const char* key) { return obj.HasMember(key) ? &obj[key] : nullptr; }
    // These getters need obj to be a JSON object, since RapidJSON asserts on a member lookup in
    // anything else. That is why each read method tests IsObject before its first getter call.
    bool getString(const Json& obj, const char* key, bool required, std::string* out, size_t maxBytes,
                   bool allowNull = false);
    bool getNumber(const Json& obj, const char* key, float* out, double lo, double hi);
    bool getInt(const Json& obj, const char* key, bool required, int* out, long lo, long hi);
    bool getBool(const Json& obj, const char* key, bool* out);
    bool getArray(const Json& obj, const char* key, bool required, const Json** out, size_t maxCount);
    bool toInt(const Json& v, int* out, long lo, long hi);

    bool readTransform(const Json& obj, BoneTransform* t);
    bool readArmature(const Json& a, ArmatureFileData::Entry* entry, std::unordered_set<std::string>& names);
    bool readBone(const Json& b, BoneData* bone);
    bool readDisplay(const Json& d, DisplayData* display);
    bool readContour(const Json& c, const BoneData& bone, ContourData* contour);
    bool linkBones(ArmatureData& arm);
    bool readMovement(const Json& m, const ArmatureData& arm, MovementData* mov);
    bool readMovementBone(const Json& mb, const ArmatureData& arm, const MovementData& mov,
                          MovementBoneData* out);
    bool readFrame(const Json& f, const BoneData& bone, const MovementData& mov, FrameData* frame);

    const std::string& file_;
    ArmatureReadResult& result_;
    std::vector<Segment> path_;
};

// With allowNull an explicit null counts as absent; without it null fails as a non-string. The
// limit is in bytes, not characters, and copying by length keeps a NUL inside the string from
// cutting it short.
bool Reader::getString(const Json& obj, const char* key, bool required, std::string* out, size_t maxBytes,
                       bool allowNull) {
    const Json* v = member(obj, key);
    if (!v || (allowNull && v->IsNull())) {
        if (required) return fail(std::string("missing \"") + key + "\"");
        return true;
    }
    if (!v->IsString()) return fail(std::string("\"") + key + "\" must be a string");
    if (v->GetStringLength() > maxBytes)
        return fail(std::string("\"") + key + "\" is longer than " + std::to_string(maxBytes) + " bytes");
    out->assign(v->GetString(), v->GetStringLength());
    return true;
}

// Absence is not an error here, so the caller must have put the default in *out beforehand. The
// range is tested on the double, before narrowing to float could round or overflow it.
bool Reader::getNumber(const Json& obj, const char* key, float* out, double lo, double hi) {
    const Json* v = member(obj, key);
    if (!v) return true;
    if (!v->IsNumber()) return fail(std::string("\"") + key + "\" must be a number");
    double d = v->GetDouble();
    if (!std::isfinite(d) || d < lo || d > hi) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "\"%s\" = %g is outside %g .. %g", key, d, lo, hi);
        return fail(buf);
    }
    *out = float(d);
    return true;
}

// Reports no error itself, so that each caller can word its own. The last cast to int is
// unchecked: lo and hi must themselves fit an int.
bool Reader::toInt(const Json& v, int* out, long lo, long hi) {
    long value = 0;
    if (v.IsInt64()) {
        int64_t i = v.GetInt64();
        if (i < lo || i > hi) return false;
        value = long(i);
    } else if (v.IsDouble()) {
        // Writers that only know doubles produce 5.0 for 5.
        double d = v.GetDouble();
        // 5.0 passes as 5 and 5.5 is refused. The bounds are tested before the cast, because
        // converting an out-of-range double to an integer is undefined behaviour.
        if (!std::isfinite(d) || d != std::floor(d) || d < double(lo) || d > double(hi)) return false;
        value = long(d);
    } else {
        return false;
    }
    *out = int(value);
    return true;
}

// A value of the wrong type and one out of range get the same message, as toInt does not tell them
// apart.
bool Reader::getInt(const Json& obj, const char* key, bool required, int* out, long lo, long hi) {
    const Json* v = member(obj, key);
    if (!v) {
        if (required) return fail(std::string("missing \"") + key + "\"");
        return true;
    }
    if (!toInt(*v, out, lo, hi))
        return fail(std::string("\"") + key + "\" must be a whole number in " + std::to_string(lo) + " .. " +
                    std::to_string(hi));
    return true;
}

bool Reader::getBool(const Json& obj, const char* key, bool* out) {
    const Json* v = member(obj, key);
    if (!v) return true;
    if (!v->IsBool()) return fail(std::string("\"") + key + "\" must be true or false");
    *out = v->GetBool();
    return true;
}

// Clears *out first, so after a true return a null pointer means the optional array was absent.
// The count is checked here, before callers size their vectors by it. The pointer leads into the
// parsed document and is valid only while that lives.
bool Reader::getArray(const Json& obj, const char* key, bool required, const Json** out, size_t maxCount) {
    const Json* v = member(obj, key);
    *out = nullptr;
    if (!v) {
        if (required) return fail(std::string("missing \"") + key + "\"");
        return true;
    }
    if (!v->IsArray()) return fail(std::string("\"") + key + "\" must be an array");
    if (v->Size() > maxCount)
        return fail(std::string("\"") + key + "\" has " + std::to_string(v->Size()) + " entries, more than " +
                    std::to_string(maxCount));
    *out = v;
    return true;
}

// Only members present in the file overwrite *t, so whatever the caller stored there acts as the
// default: readFrame puts the bone's pose in first, and a key frame with just "x" keeps the pose's
// other values.
bool Reader::readTransform(const Json& obj, BoneTransform* t) {
    constexpr double kCoord = 1e7;
    return getNumber(obj, "x", &t->x, -kCoord, kCoord) && getNumber(obj, "y", &t->y, -kCoord, kCoord) &&
           getNumber(obj, "rotation", &t->rotation, -kCoord, kCoord) &&
           getNumber(obj, "scaleX", &t->scaleX, -1e4, 1e4) && getNumber(obj, "scaleY", &t->scaleY, -1e4, 1e4);
}

// Format and version are settled before anything else is read, so a foreign JSON file fails on
// those rather than on some missing member deeper down.
bool Reader::readDocument(const Json& root) {
    if (!root.IsObject()) return fail("the description must be a JSON object");
    std::string format;
    if (!getString(root, "format", true, &format, Limits::kMaxNameBytes)) return false;
    if (format != "armature") return fail("\"format\" is \"" + format + "\", expected \"armature\"");
    int version = 0;
    if (!getInt(root, "version", true, &version, 0, 1000000)) return false;
    if (version != 1) return fail("unsupported version " + std::to_string(version));
    const Json* arms = nullptr;
    if (!getArray(root, "armatures", true, &arms, Limits::kMaxArmatures)) return false;
    if (arms->Empty()) return fail("\"armatures\" is empty");
    // Shared by all armatures of the file, so that a name used twice is caught across entries.
    std::unordered_set<std::string> names;
    for (rapidjson::SizeType i = 0; i < arms->Size(); ++i) {
        Scope s(*this, "armatures", long(i));
        ArmatureFileData::Entry entry;
        if (!readArmature((*arms)[i], &entry, names)) return false;
        // Entries gather one by one; if a later armature fails, the earlier ones are still in the
        // result until readArmatureDescription clears them.
        result_.data.entries.push_back(std::move(entry));
    }
    // A mismatch only warns: a file "hero.json" whose armatures are "a" and "b" still loads.
    std::string base = armatureBaseName(file_);
    bool matches = false;
    for (const auto& e : result_.data.entries) matches = matches || e.armature->name == base;
    if (!matches) warn("no armature is named \"" + base + "\" like the file");
    return true;
}

// Builds both halves in local objects and moves them into *entry at the very end, so a failure
// leaves the entry as it was.
bool Reader::readArmature(const Json& a, ArmatureFileData::Entry* entry,
                          std::unordered_set<std::string>& names) {
    if (!a.IsObject()) return fail("must be an object");
    auto arm = std::make_shared<ArmatureData>();
    if (!getString(a, "name", true, &arm->name, Limits::kMaxNameBytes)) return false;
    if (arm->name.empty()) return fail("\"name\" is empty");
    if (!names.insert(arm->name).second) return fail("a second armature named \"" + arm->name + "\"");
    // When absent, the rate ArmatureData starts with stays, and readMovement then uses that as the
    // default for each movement.
    if (!getNumber(a, "frameRate", &arm->frameRate, Limits::kMinFrameRate, Limits::kMaxFrameRate))
        return false;

    const Json* bones = nullptr;
    if (!getArray(a, "bones", true, &bones, Limits::kMaxBones)) return false;
    if (bones->Empty()) return fail("\"bones\" is empty");
    // Sized once up front, so the element pointers handed to readBone are not invalidated by
    // growth.
    arm->bones.resize(bones->Size());
    for (rapidjson::SizeType i = 0; i < bones->Size(); ++i) {
        Scope s(*this, "bones", long(i));
        if (!readBone((*bones)[i], &arm->bones[i])) return false;
        // The stored index is the bone's position in the file. emplace does not overwrite, so a
        // false second value means the name was already taken.
        if (!arm->boneIndexByName.emplace(arm->bones[i].name, int(i)).second)
            return fail("a second bone named \"" + arm->bones[i].name + "\"");
    }
    // Runs after the whole list is read, because a bone may name a parent that comes later in the
    // file.
    if (!linkBones(*arm)) return false;

    // Made even when the armature has no movements, so an entry that was read successfully has a
    // non-null animation.
    auto anim = std::make_shared<AnimationData>();
    anim->name = arm->name;
    const Json* movs = nullptr;
    if (!getArray(a, "movements", false, &movs, Limits::kMaxMovements)) return false;
    if (movs) {
        anim->movements.resize(movs->Size());
        for (rapidjson::SizeType i = 0; i < movs->Size(); ++i) {
            Scope s(*this, "movements", long(i));
            MovementData& mov = anim->movements[i];
            if (!readMovement((*movs)[i], *arm, &mov)) return false;
            if (!anim->movementIndexByName.emplace(mov.name, int(i)).second)
                return fail("a second movement named \"" + mov.name + "\"");
        }
    }
    entry->armature = std::move(arm);
    entry->animation = std::move(anim);
    return true;
}

// The name must be read before the contours, whose default kind depends on it, and the displays
// before "display", whose upper bound is their count.
bool Reader::readBone(const Json& b, BoneData* bone) {
    if (!b.IsObject()) return fail("must be an object");
    if (!getString(b, "name", true, &bone->name, Limits::kMaxNameBytes)) return false;
    if (bone->name.empty()) return fail("\"name\" is empty");
    // Absent, null and "" all leave the parent name empty, which linkBones takes as a root bone.
    if (!getString(b, "parent", false, &bone->parentName, Limits::kMaxNameBytes, true)) return false;
    if (!readTransform(b, &bone->pose)) return false;
    if (!getInt(b, "z", false, &bone->z, -Limits::kMaxZ, Limits::kMaxZ)) return false;

    const Json* displays = nullptr;
    if (!getArray(b, "displays", false, &displays, Limits::kMaxDisplays)) return false;
    if (displays) {
        bone->displays.resize(displays->Size());
        for (rapidjson::SizeType i = 0; i < displays->Size(); ++i) {
            Scope s(*this, "displays", long(i));
            if (!readDisplay((*displays)[i], &bone->displays[i])) return false;
        }
    }
    // A bone without pictures still has one (empty) slot, so that display 0
    // means "shown" (its contours count) for every bone.
    if (bone->displays.empty()) bone->displays.emplace_back();
    bone->displayIndex = 0;
    // -1 is allowed as well as each slot: three displays accept -1 .. 2, and a bone with none
    // listed accepts -1 .. 0 because of the empty slot added above.
    if (!getInt(b, "display", false, &bone->displayIndex, -1, long(bone->displays.size()) - 1)) return false;

    const Json* contours = nullptr;
    if (!getArray(b, "contours", false, &contours, Limits::kMaxContours)) return false;
    if (contours) {
        bone->contours.resize(contours->Size());
        for (rapidjson::SizeType i = 0; i < contours->Size(); ++i) {
            Scope s(*this, "contours", long(i));
            if (!readContour((*contours)[i], *bone, &bone->contours[i])) return false;
        }
    }
    return true;
}

bool Reader::readDisplay(const Json& d, DisplayData* display) {
    // A null display still takes up its slot, so the indexes of the displays after it do not
    // shift.
    if (d.IsNull()) return true;
    if (d.IsString()) {
        if (d.GetStringLength() > Limits::kMaxNameBytes) return fail("frame name too long");
        display->frameName.assign(d.GetString(), d.GetStringLength());
        return true;
    }
    if (!d.IsObject()) return fail("a display is a frame name, an object or null");
    if (!getString(d, "frame", true, &display->frameName, Limits::kMaxNameBytes)) return false;
    return readTransform(d, &display->offset);
}

// Settles the kind in two steps: the bone's name gives a default, then an explicit "kind"
// overrides it. An empty "kind" counts as absent, any other word is an error.
bool Reader::readContour(const Json& c, const BoneData& bone, ContourData* contour) {
    if (!c.IsObject()) return fail("must be an object");
    // The game's rule: bones named "0..." carry body boxes, others attack boxes.
    contour->kind = !bone.name.empty() && bone.name[0] == '0' ? ContourKind::Body : ContourKind::Attack;
    std::string kind;
    if (!getString(c, "kind", false, &kind, Limits::kMaxNameBytes)) return false;
    if (kind == "body") {
        contour->kind = ContourKind::Body;
    } else if (kind == "attack") {
        contour->kind = ContourKind::Attack;
    } else if (!kind.empty()) {
        return fail("\"kind\" is \"" + kind + "\", expected \"body\" or \"attack\"");
    }
    const Json* pts = nullptr;
    if (!getArray(c, "points", true, &pts, Limits::kMaxContourPoints)) return false;
    if (pts->Size() < Limits::kMinContourPoints) return fail("a contour needs at least 3 points");
    contour->points.resize(pts->Size());
    for (rapidjson::SizeType i = 0; i < pts->Size(); ++i) {
        Scope s(*this, "points", long(i));
        const Json& p = (*pts)[i];
        if (!p.IsArray() || p.Size() != 2 || !p[0].IsNumber() || !p[1].IsNumber())
            return fail("a point is [x, y]");
        // Tested as doubles against the same 1e7 bound as the coordinates in readTransform, before
        // narrowing to float.
        double x = p[0].GetDouble(), y = p[1].GetDouble();
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e7 || std::fabs(y) > 1e7)
            return fail("point out of range");
        contour->points[i] = Vec2(float(x), float(y));
    }
    return true;
}

// Resolves parent names to indexes, then fills topologicalOrder so that each parent stands before
// its children. The walk climbs by loop, not recursion, so a long chain of bones uses no call
// stack. It relies on a root's parentIndex being negative from the start.
bool Reader::linkBones(ArmatureData& arm) {
    const size_t n = arm.bones.size();
    for (size_t i = 0; i < n; ++i) {
        BoneData& b = arm.bones[i];
        if (b.parentName.empty()) continue;
        int p = arm.indexOfBone(b.parentName);
        if (p < 0) {
            // The loop that read the bones has ended and its scope is gone, so the place is opened
            // again for the message.
            Scope s(*this, "bones", long(i));
            return fail("unknown parent bone \"" + b.parentName + "\"");
        }
        b.parentIndex = p;
    }
    // Parents before children; a bone whose chain of parents comes back to
    // itself never becomes ready, which is how a cycle shows.
    std::vector<int> state(n, 0);  // 0 unvisited, 1 on the current chain, 2 placed
    arm.topologicalOrder.clear();
    arm.topologicalOrder.reserve(n);
    std::vector<int> chain;
    for (size_t start = 0; start < n; ++start) {
        // Already placed as the ancestor of an earlier bone.
        if (state[start] == 2) continue;
        chain.clear();
        int cur = int(start);
        // Climbs from child to parent until it passes a root, meets a placed bone, or returns to a
        // bone of this same chain. With hand(0) under arm(1) under body(2), starting at 0 gives
        // the chain 0, 1, 2.
        while (cur >= 0 && state[size_t(cur)] == 0) {
            state[size_t(cur)] = 1;
            chain.push_back(cur);
            cur = arm.bones[size_t(cur)].parentIndex;
        }
        // Earlier chains were all raised to 2, so a 1 can only belong to the current chain: that
        // is a cycle. For 3 -> 0 -> 1 -> 0 the error names bone 0, where the loop closes, not the
        // starting bone 3.
        if (cur >= 0 && state[size_t(cur)] == 1) {
            Scope s(*this, "bones", long(cur));
            return fail("bone \"" + arm.bones[size_t(cur)].name + "\" is its own ancestor");
        }
        // The chain runs child first, so it is appended backwards: 0, 1, 2 is placed as 2, 1, 0.
        // Where the climb met a placed bone, the rest of the ancestors are in the list already.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            state[size_t(*it)] = 2;
            arm.topologicalOrder.push_back(*it);
        }
    }
    return true;
}

// Duration has to be read before the bones, since it bounds their key frames and events.
bool Reader::readMovement(const Json& m, const ArmatureData& arm, MovementData* mov) {
    if (!m.IsObject()) return fail("must be an object");
    if (!getString(m, "name", true, &mov->name, Limits::kMaxNameBytes)) return false;
    if (mov->name.empty()) return fail("\"name\" is empty");
    if (!getInt(m, "duration", true, &mov->duration, 1, Limits::kMaxDuration)) return false;
    if (!getBool(m, "loop", &mov->loop)) return false;
    mov->speed = 1.f;
    if (!getNumber(m, "speed", &mov->speed, 0.0, Limits::kMaxSpeed)) return false;
    // The range check above lets 0 through, so it is refused here. Testing the float also catches
    // a tiny positive value such as 1e-60, which becomes 0 when narrowed.
    if (!(mov->speed > 0.f)) return fail("\"speed\" must be above 0");
    mov->frameRate = arm.frameRate;
    if (!getNumber(m, "frameRate", &mov->frameRate, Limits::kMinFrameRate, Limits::kMaxFrameRate))
        return false;

    const Json* bones = nullptr;
    if (!getArray(m, "bones", false, &bones, Limits::kMaxBones)) return false;
    if (bones) {
        mov->bones.resize(bones->Size());
        // Indexed by the bone's place in the armature, not in this list, so a second listing is
        // found whatever its position.
        std::vector<char> seen(arm.bones.size(), 0);
        for (rapidjson::SizeType i = 0; i < bones->Size(); ++i) {
            Scope s(*this, "bones", long(i));
            if (!readMovementBone((*bones)[i], arm, *mov, &mov->bones[i])) return false;
            char& flag = seen[size_t(mov->bones[i].boneIndex)];
            if (flag) return fail("bone \"" + mov->bones[i].boneName + "\" is listed twice");
            flag = 1;
        }
    }
    // Has to follow the loop, once the events of all bones are filled in and sorted.
    mov->indexEvents();
    return true;
}

bool Reader::readMovementBone(const Json& mb, const ArmatureData& arm, const MovementData& mov,
                              MovementBoneData* out) {
    if (!mb.IsObject()) return fail("must be an object");
    if (!getString(mb, "bone", true, &out->boneName, Limits::kMaxNameBytes)) return false;
    out->boneIndex = arm.indexOfBone(out->boneName);
    if (out->boneIndex < 0) return fail("unknown bone \"" + out->boneName + "\"");
    const BoneData& bone = arm.bones[size_t(out->boneIndex)];

    const Json* frames = nullptr;
    // Key frames run from 0 to duration inclusive and may not repeat, so a longer list cannot be
    // valid: duration 10 allows at most 11.
    if (!getArray(mb, "frames", false, &frames, size_t(mov.duration) + 1)) return false;
    if (frames) {
        out->frames.resize(frames->Size());
        for (rapidjson::SizeType i = 0; i < frames->Size(); ++i) {
            Scope s(*this, "frames", long(i));
            if (!readFrame((*frames)[i], bone, mov, &out->frames[i])) return false;
        }
        // The file may list key frames in any order. Sorting also brings equal frame numbers
        // together, so comparing neighbours is enough to find duplicates.
        std::stable_sort(out->frames.begin(), out->frames.end(),
                         [](const FrameData& a, const FrameData& b) { return a.frame < b.frame; });
        for (size_t i = 1; i < out->frames.size(); ++i) {
            if (out->frames[i].frame == out->frames[i - 1].frame) {
                // Opened without an index, because after sorting the position no longer matches
                // the one in the file.
                Scope s(*this, "frames");
                return fail("two key frames at frame " + std::to_string(out->frames[i].frame));
            }
        }
    }

    const Json* events = nullptr;
    if (!getArray(mb, "events", false, &events, Limits::kMaxEventsPerBone)) return false;
    if (events) {
        out->events.resize(events->Size());
        for (rapidjson::SizeType i = 0; i < events->Size(); ++i) {
            Scope s(*this, "events", long(i));
            const Json& e = (*events)[i];
            if (!e.IsObject()) return fail("must be an object");
            FrameEventData& ev = out->events[i];
            // One less than for key frames: with duration 10 a key may sit on frame 10, but the
            // last event can be on frame 9.
            if (!getInt(e, "frame", true, &ev.frame, 0, mov.duration - 1)) return false;
            if (!getString(e, "text", false, &ev.text, Limits::kMaxEventTextBytes)) return false;
        }
        // Several events may share a frame, and the stable sort keeps those in file order.
        std::stable_sort(out->events.begin(), out->events.end(),
                         [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    }
    return true;
}

// Members left out fall back to the bone's own pose, display and z, not to the previous key frame;
// each key therefore stands alone and can be read before the list is sorted.
bool Reader::readFrame(const Json& f, const BoneData& bone, const MovementData& mov, FrameData* frame) {
    if (!f.IsObject()) return fail("must be an object");
    if (!getInt(f, "frame", true, &frame->frame, 0, mov.duration)) return false;
    frame->transform = bone.pose;
    if (!readTransform(f, &frame->transform)) return false;
    frame->displayIndex = bone.displayIndex;
    if (!getInt(f, "display", false, &frame->displayIndex, -1, long(bone.displays.size()) - 1)) return false;
    frame->z = bone.z;
    if (!getInt(f, "z", false, &frame->z, -Limits::kMaxZ, Limits::kMaxZ)) return false;
    // When absent, the colour FrameData starts with stays. An explicit null is not an array and
    // fails.
    if (const Json* c = member(f, "colour")) {
        int rgb[3];
        if (!c->IsArray() || c->Size() != 3) return fail("\"colour\" is [r, g, b]");
        for (rapidjson::SizeType i = 0; i < 3; ++i)
            if (!toInt((*c)[i], &rgb[i], 0, 255)) return fail("\"colour\" values are 0 .. 255");
        frame->colour = Color3B(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]));
    }
    // Read through an int because getInt writes one; the 0 .. 255 range makes the narrowing below
    // exact.
    int opacity = 255;
    if (!getInt(f, "opacity", false, &opacity, 0, 255)) return false;
    frame->opacity = uint8_t(opacity);
    std::string tween;
    if (!getString(f, "tween", false, &tween, Limits::kMaxNameBytes)) return false;
    // An absent or empty tween keeps the default easing; an unknown name fails the file instead of
    // being replaced by a default.
    if (!tween.empty() && !parseEasing(tween, &frame->tween)) return fail("unknown tween \"" + tween + "\"");
    return true;
}

}  // namespace

// Reports failure through ok and error in the returned result. The cheap checks on the raw bytes
// come first, so empty or binary input gets a plain message instead of a JSON parse error.
ArmatureReadResult readArmatureDescription(std::string_view bytes, const std::string& fileName) {
    ArmatureReadResult result;
    if (bytes.size() > Limits::kMaxFileBytes) {
        result.error = "armature: " + fileName + ": file is larger than 32 MiB";
        return result;
    }
    size_t start = 0;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") start = 3;  // UTF-8 byte order mark
    while (start < bytes.size() &&
           (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\r' || bytes[start] == '\n'))
        ++start;
    if (start >= bytes.size()) {
        result.error = "armature: " + fileName + ": file is empty";
        return result;
    }
    // Only an object can be the root, so one byte is enough to turn away everything else, a
    // top-level array included.
    if (bytes[start] != '{') {
        result.error =
            "armature: " + fileName + ": not a JSON armature description (binary form not supported)";
        return result;
    }
    // Parsed recursively (quicker than RapidJSON's iterative mode) with a
    // bound on the nesting, which keeps a hostile file from exhausting the
    // stack; real descriptions nest about ten levels.
    constexpr unsigned kMaxJsonDepth = 256;
    // Must stay alive until the reader is done, since the reader works with pointers into it.
    rapidjson::Document doc;
    // Takes an explicit length, as a string_view need not end in a NUL.
    rapidjson::MemoryStream memory(bytes.data() + start, bytes.size() - start);
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(memory);
    rapidjson::ParseResult parsed;
    bool tooDeep = false;
    // Populate hands over the document as the receiver of parse events and takes the built value
    // only when this returns true. The outcome is copied to outer variables because limit is gone
    // once the lambda returns.
    auto generate = [&](rapidjson::Document& d) {
        JsonDepthLimit limit{d, kMaxJsonDepth};
        // The flag makes invalid UTF-8 a parse error, so names and texts taken from the document
        // are well-formed.
        parsed = rapidjson::Reader().Parse<rapidjson::kParseValidateEncodingFlag>(in, limit);
        tooDeep = limit.tooDeep;
        return !parsed.IsError();
    };
    doc.Populate(generate);
    // Tested ahead of the general parse error, so that hitting the depth limit gets its own
    // message.
    if (tooDeep) {
        // The parser counts from the first byte it was given, so start is added back: after a byte
        // order mark, offset 10 is reported as byte 13 of the file.
        result.error = "armature: " + fileName + ": JSON nested deeper than " +
                       std::to_string(kMaxJsonDepth) + " levels at byte " +
                       std::to_string(parsed.Offset() + start);
        return result;
    }
    if (parsed.IsError()) {
        result.error = "armature: " + fileName + ": JSON error at byte " +
                       std::to_string(parsed.Offset() + start) + ": " +
                       rapidjson::GetParseError_En(parsed.Code());
        return result;
    }
    Reader reader(fileName, result);
    result.ok = reader.readDocument(doc);
    // Drops armatures read before the failing one, so a caller never gets half a file.
    if (!result.ok) result.data.entries.clear();
    return result;
}

}  // namespace engine
