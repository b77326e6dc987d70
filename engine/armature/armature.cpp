/*
 * Plays keyed movements on a set of bones and lets callers read the resulting pose. A step
 * advances a clock counted in frames, turns each bone's track into a local transform and look,
 * combines the locals down the parent chain into armature space, and only then reports loops,
 * completion and events to listeners. Bones are direct children of the armature node, so the
 * parent chain lives in the shared data and not in the node tree. One director hook steps the
 * armatures on stage, and a generation counter tells a step that a callback has started or stopped
 * a movement.
 */
#include "engine/armature/armature.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/armature/armature_library.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"

namespace engine {

namespace {

// Node z of a bone: its authored z first, then its place in the file, so
// that equal z keeps file order however often z changes.
constexpr int kZStride = 1024;
// Bone 5 at z 2 gets 2053, above bone 1023 at z 1 with 2047. The order holds while indices stay
// below kZStride.
int nodeZ(int z, int index) { return z * kZStride + index; }

// Most passes through a looping movement reported by one step; a huge dt
// (a debugger pause) must not turn into thousands of callbacks.
constexpr int kMaxPassesPerStep = 8;
constexpr double kFrameEpsilon = 1e-6;

// Frames that are missing from the cache are reported once per name.
void warnMissingFrame(const std::string& armature, const std::string& frame) {
    static std::unordered_set<std::string> warned;
    // Keyed by the frame alone, so a second armature lacking the same frame adds no message.
    if (warned.insert(frame).second)
        logWarning("armature %s: sprite frame \"%s\" is not loaded", armature.c_str(), frame.c_str());
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Adding 0.5 rounds to nearest: halfway from 100 to 103 is 101.5 and becomes 102. The clamp covers
// a t outside 0 to 1, such as 0 to 255 at 1.2, which would not fit a byte.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = lerp(float(a), float(b), t) + 0.5f;
    return uint8_t(v <= 0.f ? 0 : v >= 255.f ? 255 : int(v));
}

// The running armatures the frame hook steps, in the order they entered.
std::vector<Armature*>& steppedArmatures() {
    static std::vector<Armature*> list;
    return list;
}
// Id of the one hook shared by all armatures; 0 means none is installed.
int g_stepHook = 0;

}  // namespace

// ======================= Bone =======================

Bone::~Bone() = default;

// Runs before the bone joins the tree, so pose and z are stored directly and makeBone passes the z
// on to addChild. The data pointer is not owned; armatureData_ keeps its target alive.
void Bone::setup(Armature* owner, int index, const BoneData* data, int defaultDisplay) {
    owner_ = owner;
    index_ = index;
    data_ = data;
    defaultDisplay_ = defaultDisplay;
    setName(data->name);
    // Must come before changeDisplayWithIndex, which refuses an index that has no slot.
    slots_.resize(data->displays.size());
    local_ = data->pose;
    z_ = data->z;
    changeDisplayWithIndex(defaultDisplay);
}

// Null for a root bone, and also once the armature is destroyed, because its destructor clears
// owner_.
Bone* Bone::getParentBone() const {
    if (!owner_ || data_->parentIndex < 0) return nullptr;
    return owner_->bones_[size_t(data_->parentIndex)].get();
}

// Creates a slot's sprite the first time it is shown. The tried flag remembers a failure as well,
// so a missing frame is not looked up again, and a frame loaded afterwards does not fill this slot
// by itself.
Node* Bone::ensureSlotNode(int index) {
    Slot& slot = slots_[size_t(index)];
    if (slot.node || slot.tried) return slot.node.get();
    slot.tried = true;
    // addDisplay can grow slots_ past the displays that the data describes.
    if (size_t(index) >= data_->displays.size()) return nullptr;
    const DisplayData& d = data_->displays[size_t(index)];
    if (d.isEmpty()) return nullptr;
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(d.frameName);
    if (!frame) {
        warnMissingFrame(owner_ ? owner_->getArmatureName() : std::string(), d.frameName);
        return nullptr;
    }
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(d.offset.x, d.offset.y);
    sprite->setRotation(d.offset.rotation);
    sprite->setScaleX(d.offset.scaleX);
    sprite->setScaleY(d.offset.scaleY);
    // Stays hidden until changeDisplayWithIndex, which picks the slot, shows it.
    sprite->setVisible(false);
    slot.node = sprite;
    addChild(sprite);
    return sprite;
}

// A loaded sprite frame wins over a picture file of the same name. The index is checked first so
// that a bad one does not cost a sprite or a file load.
bool Bone::addDisplay(const std::string& frameOrFile, int index) {
    if (index < 0 || size_t(index) > slots_.size()) {
        logError("bone %s: display index %d is out of range", getBoneName().c_str(), index);
        return false;
    }
    Sprite* sprite = nullptr;
    if (SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameOrFile))
        sprite = Sprite::createWithSpriteFrame(frame);
    else
        sprite = Sprite::create(frameOrFile);
    if (!sprite) {
        logError("bone %s: \"%s\" is neither a loaded sprite frame nor a picture", getBoneName().c_str(),
                 frameOrFile.c_str());
        return false;
    }
    return addDisplay(sprite, index);
}

// Replaces a slot or appends one: with three slots, index 3 adds a fourth and index 4 is refused.
// A null display leaves the slot empty, and setting tried stops ensureSlotNode from filling it
// with the data's own sprite.
bool Bone::addDisplay(Node* display, int index) {
    if (index < 0 || size_t(index) > slots_.size()) {
        logError("bone %s: display index %d is out of range", getBoneName().c_str(), index);
        return false;
    }
    if (size_t(index) == slots_.size()) slots_.emplace_back();
    Slot& slot = slots_[size_t(index)];
    // A display that has since been moved to another parent is left where it is.
    if (slot.node && slot.node->getParent() == this) removeChild(slot.node.get());
    // The slot takes its reference before the display leaves its old parent, which might hold the
    // last one.
    slot.node = display;
    slot.tried = true;
    if (display) {
        if (display->getParent()) display->removeFromParent();
        addChild(display);
        display->setVisible(index == displayIndex_);
    }
    return true;
}

// Index -1 shows nothing. An index without a slot is logged and the current display stays.
void Bone::changeDisplayWithIndex(int index) {
    if (index < -1 || index >= int(slots_.size())) {
        logWarning("bone %s: no display %d", getBoneName().c_str(), index);
        return;
    }
    if (index == displayIndex_) return;
    // Has to run before displayIndex_ changes, since getDisplayNode() reads it. Displays that now
    // hang under another node keep their own visibility.
    if (Node* old = getDisplayNode(); old && old->getParent() == this) old->setVisible(false);
    displayIndex_ = index;
    if (index < 0) return;
    if (Node* now = ensureSlotNode(index); now && now->getParent() == this) now->setVisible(true);
}

Node* Bone::getDisplayNode() const { return getDisplayNode(displayIndex_); }

// Only looks: a slot that was not shown yet gives null here, because sprites are created by
// changeDisplayWithIndex.
Node* Bone::getDisplayNode(int index) const {
    if (index < 0 || size_t(index) >= slots_.size()) return nullptr;
    return slots_[size_t(index)].node.get();
}

Vec2 Bone::getWorldPosition() const {
    if (!owner_) return convertToWorldSpace(Vec2());
    return owner_->convertToWorldSpace(getArmaturePosition());
}

// Compares each value with the one applied last, so a bone whose look holds still causes no
// reordering and no colour or opacity updates.
void Bone::applyLook(int displayIndex, int z, Color3B colour, uint8_t opacity) {
    if (displayIndex != displayIndex_) changeDisplayWithIndex(displayIndex);
    if (z != z_) {
        z_ = z;
        // A bone taken out of the armature only records its new z; there is no sibling order to
        // change.
        if (owner_ && getParent() == owner_) owner_->reorderChild(this, nodeZ(z, index_));
    }
    if (!(colour == tint_)) {
        tint_ = colour;
        setColor(colour);
    }
    if (opacity != alpha_) {
        alpha_ = opacity;
        setOpacity(opacity);
    }
}

void Bone::resetToDefault() {
    setLocal(data_->pose);
    applyLook(defaultDisplay_, data_->z, Color3B::white(), 255);
}

void Bone::setArmatureTransform(const Affine& m, const Bone* parent) {
    armatureTransform_ = m;
    // The node transform is set exactly (a parent's uneven scale can skew a
    // child, which position/rotation/scale cannot say). The plain values are
    // kept for code that reads them, accumulated down the chain rather than
    // decomposed from the matrix: exact for the usual positive scales, and
    // cheaper than an atan2 per bone and frame.
    position_ = Vec2(m.tx, m.ty);
    if (parent) {
        // A parent at 30 degrees and a local 15 read as 45.
        rotation_ = parent->rotation_ + local_.rotation;
        scaleX_ = parent->scaleX_ * local_.scaleX;
        scaleY_ = parent->scaleY_ * local_.scaleY;
    } else {
        rotation_ = local_.rotation;
        scaleX_ = local_.scaleX;
        scaleY_ = local_.scaleY;
    }
    anchor_ = Vec2();
    transform_ = m;
    // Marks the matrix as current, so that Node does not rebuild it from the plain values above
    // and lose the skew.
    transformDirty_ = false;
}

// ======================= Armature: creation =======================

Armature* Armature::create(const std::string& armatureName) {
    auto& lib = ArmatureLibrary::instance();
    auto data = lib.getArmatureData(armatureName);
    if (!data) {
        logError("armature %s: no such armature is loaded", armatureName.c_str());
        return nullptr;
    }
    return create(data, lib.getAnimationData(armatureName));
}

// The result is autoreleased, so the caller must add it to the tree or retain it. After a failed
// init the object is not in the pool yet and is deleted directly.
Armature* Armature::create(std::shared_ptr<const ArmatureData> data,
                           std::shared_ptr<const AnimationData> animation) {
    auto* a = new Armature();
    if (!a->initWithData(std::move(data), std::move(animation), true)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

Armature* Armature::createEmpty(const std::string& armatureName) {
    auto& lib = ArmatureLibrary::instance();
    auto data = lib.getArmatureData(armatureName);
    if (!data) {
        logError("armature %s: no such armature is loaded", armatureName.c_str());
        return nullptr;
    }
    return createEmpty(data, lib.getAnimationData(armatureName));
}

// Leaves each entry of bones_ null; createBone and assembleForMovement fill in the ones wanted.
Armature* Armature::createEmpty(std::shared_ptr<const ArmatureData> data,
                                std::shared_ptr<const AnimationData> animation) {
    auto* a = new Armature();
    if (!a->initWithData(std::move(data), std::move(animation), false)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

Armature::~Armature() {
    std::erase(steppedArmatures(), this);  // normally done by onExit already
    // Code holding a reference can keep a bone longer than its armature; clearing owner_ stops
    // such a bone from following a dead pointer.
    for (auto& b : bones_)
        if (b) b->owner_ = nullptr;
}

bool Armature::initWithData(std::shared_ptr<const ArmatureData> data,
                            std::shared_ptr<const AnimationData> animation, bool withBones) {
    if (!data || !Node::init()) return false;
    data_ = std::move(data);
    // From here on animation_ is not null, so play() on an armature without animations finds no
    // movement and returns false.
    animation_ = animation ? std::move(animation) : std::make_shared<AnimationData>();
    setName(data_->name);
    // An index in bones_ equals the bone's index in the data, and null marks a bone that was not
    // created.
    bones_.resize(data_->bones.size());
    if (withBones) {
        for (int i : data_->topologicalOrder) makeBone(i, data_->bones[size_t(i)].displayIndex);
        rebuildBoneList();
        computeTransforms();
        updateContentSize();
    }
    return true;
}

// Box in armature space around the displays being shown. All four corners are mapped because a
// rotated rectangle can have its extremes at any of them. The first corner seeds the box, so a
// figure far from the origin is not stretched to include (0, 0).
Rect Armature::getDisplayBounds() const {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (Bone* b : boneList_) {
        Node* node = b->getDisplayNode();
        if (!node || node->getParent() != b || !node->isVisible()) continue;
        Rect local(Vec2(), node->getContentSize());
        if (auto* sprite = dynamic_cast<Sprite*>(node)) local = sprite->getQuadRect();
        const Affine m = b->armatureTransform_.concat(node->getNodeToParentTransform());
        const Vec2 corners[4] = {
            m.apply({local.getMinX(), local.getMinY()}), m.apply({local.getMaxX(), local.getMinY()}),
            m.apply({local.getMaxX(), local.getMaxY()}), m.apply({local.getMinX(), local.getMaxY()})};
        for (const Vec2& p : corners) {
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

Bone* Armature::makeBone(int index, int defaultDisplay) {
    auto* bone = new Bone();
    // setup() stores a raw pointer into this data; sharing ownership keeps it valid for a bone
    // that outlives the armature.
    bone->armatureData_ = data_;
    bone->setup(this, index, &data_->bones[size_t(index)], defaultDisplay);
    bones_[size_t(index)] = bone;
    addChild(bone, nodeZ(bone->z_, index));
    bone->release();  // held by bones_ and the tree
    return bone;
}

// Packs the existing bones in index order without owning them. It must run again after bones are
// made, as evaluation and contours walk this list.
void Armature::rebuildBoneList() {
    boneList_.clear();
    for (auto& b : bones_)
        if (b) boneList_.push_back(b.get());
}

Bone* Armature::getBone(const std::string& boneName) const {
    int i = data_->indexOfBone(boneName);
    return i < 0 ? nullptr : bones_[size_t(i)].get();
}

// Returns the bone if it exists, otherwise makes it together with its missing ancestors, with no
// display chosen. A running movement takes the new bones in at its current time.
Bone* Armature::createBone(const std::string& boneName) {
    int index = data_->indexOfBone(boneName);
    if (index < 0) {
        logError("armature %s: no bone \"%s\"", getArmatureName().c_str(), boneName.c_str());
        return nullptr;
    }
    if (bones_[size_t(index)]) return bones_[size_t(index)].get();
    // The chain up to the first existing ancestor, created top-down.
    std::vector<int> chain;
    // With hand, arm and body all missing, the chain is collected as hand, arm, body and then
    // built in reverse.
    for (int i = index; i >= 0 && !bones_[size_t(i)]; i = data_->bones[size_t(i)].parentIndex)
        chain.push_back(i);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) makeBone(*it, -1);
    rebuildBoneList();
    if (movement_) {
        for (const auto& mb : movement_->bones) {
            Bone* b = bones_[size_t(mb.boneIndex)].get();
            // Bones already bound keep their cursor and applied key, so a display switched by hand
            // on them survives.
            if (b && !b->track_) {
                b->track_ = &mb;
                b->keyCursor_ = 0;
                b->appliedKey_ = -1;
            }
        }
    }
    if (!poseFrozen_) applyPose();
    return bones_[size_t(index)].get();
}

// Builds the bones a movement animates and poses them without starting it: movement_ is not set
// here, so playback still needs play().
bool Armature::assembleForMovement(const std::string& movementName) {
    const MovementData* mov = animation_->getMovement(movementName);
    if (!mov) {
        logError("armature %s: no movement \"%s\"", getArmatureName().c_str(), movementName.c_str());
        return false;
    }
    for (const auto& mb : mov->bones) createBone(mb.boneName);
    // Pose each animated bone at its first key frame.
    for (const auto& mb : mov->bones) {
        Bone* b = bones_[size_t(mb.boneIndex)].get();
        // A track without key frames leaves its bone as createBone made it.
        if (!b || mb.frames.empty()) continue;
        const FrameData& f = mb.frames.front();
        b->setLocal(f.transform);
        b->applyLook(f.displayIndex, f.z, f.colour, f.opacity);
    }
    computeTransforms();
    return true;
}

// ======================= playback =======================

const std::string& Armature::getCurrentMovementName() const {
    static const std::string kNone;
    return movement_ ? movement_->name : kNone;
}

bool Armature::play(const std::string& movementName, int loop) {
    int index = animation_->getMovementIndex(movementName);
    if (index < 0) {
        logWarning("armature %s: no movement \"%s\"", getArmatureName().c_str(), movementName.c_str());
        return false;
    }
    return play(index, loop);
}

// Restarts from frame 0, even if the same movement is already playing. Start is not sent from here
// but by the next step, so a listener set right after this call still hears it.
bool Armature::play(int movementIndex, int loop) {
    const MovementData* mov = animation_->getMovement(movementIndex);
    if (!mov) {
        logWarning("armature %s: no movement %d (it has %zu)", getArmatureName().c_str(), movementIndex,
                   animation_->movements.size());
        return false;
    }
    movement_ = mov;
    movementIndex_ = movementIndex;
    // Negative takes the loop setting from the data, 0 plays once and a positive value repeats.
    loop_ = loop < 0 ? mov->loop : loop > 0;
    time_ = 0.0;
    frameIndex_ = 0;
    // Events are reported for frames after this one, so -1 lets those keyed at frame 0 through.
    lastEventFrame_ = -1;
    pendingStart_ = true;
    complete_ = false;
    // A step that is in the middle of its callbacks sees the change and drops the rest of its
    // reports.
    ++generation_;
    bindTracks();
    poseDirty_ = true;
    if (!poseFrozen_) applyPose();
    return true;
}

// Keeps the pose as it is and sends no Complete event. Clearing pendingStart_ also cancels a Start
// not yet sent.
void Armature::stop() {
    ++generation_;
    pendingStart_ = false;
    complete_ = true;
}

// Zero, negative, infinite and NaN scales all become 0, which holds the clock still.
void Armature::setSpeedScale(float scale) { speedScale_ = std::isfinite(scale) && scale > 0.f ? scale : 0.f; }

// While frozen, the clock, the events and the completion go on and only the bones hold still.
// Thawing applies the pose of the current time once, if anything changed meanwhile.
void Armature::setPoseFrozen(bool frozen) {
    if (poseFrozen_ == frozen) return;
    poseFrozen_ = frozen;
    if (!frozen && poseDirty_) applyPose();
}

void Armature::refreshPose() {
    if (!poseFrozen_ && poseDirty_) applyPose();
}

// Clears each bone first, so that those the new movement does not mention end with no track and
// fall back to their defaults. Tracks point into animation_, which owns them.
void Armature::bindTracks() {
    for (Bone* b : boneList_) {
        b->track_ = nullptr;
        b->keyCursor_ = 0;
        // appliedKey_ holds the index of the key last entered, -1 for none yet and -2 once the
        // defaults have been applied.
        b->appliedKey_ = -1;
    }
    if (!movement_) return;
    for (const auto& mb : movement_->bones) {
        if (Bone* b = bones_[size_t(mb.boneIndex)].get()) b->track_ = &mb;
    }
}

// Fills in each bone's local transform and look for the current time; computeTransforms must
// follow to turn the locals into armature space.
void Armature::evaluateTracks() {
    const float t = float(time_);
    for (Bone* b : boneList_) {
        const MovementBoneData* track = b->track_;
        if (!track || track->frames.empty()) {
            // Bones the movement leaves alone show their defaults; cheap to
            // repeat, and it undoes what the previous movement keyed.
            if (b->appliedKey_ != -2) {
                b->resetToDefault();
                b->appliedKey_ = -2;
            }
            continue;
        }
        const auto& fr = track->frames;
        const int n = int(fr.size());
        // The search starts at the previous key, which is usually still right or one short, and
        // walks back after a loop wraps. It ends on the last key at or before t, or on key 0 when
        // t comes before it.
        int k = std::clamp(b->keyCursor_, 0, n - 1);
        while (k + 1 < n && float(fr[size_t(k + 1)].frame) <= t) ++k;
        while (k > 0 && float(fr[size_t(k)].frame) > t) --k;
        b->keyCursor_ = k;
        const FrameData& a = fr[size_t(k)];
        Color3B colour = a.colour;
        uint8_t opacity = a.opacity;
        // Before the first key, after the last one and with tween None, the key's own values hold
        // without blending.
        if (k + 1 < n && t > float(a.frame) && a.tween != TweenEasing::None) {
            const FrameData& z = fr[size_t(k + 1)];
            // With keys at 10 and 20, a time of 12.5 gives 0.25 before easing. The divisor is
            // positive because the search leaves t between the two frames.
            float p = applyEasing(a.tween, (t - float(a.frame)) / float(z.frame - a.frame));
            BoneTransform t;
            t.x = lerp(a.transform.x, z.transform.x, p);
            t.y = lerp(a.transform.y, z.transform.y, p);
            // Angles blend as plain numbers without wrapping: 350 to 370 passes 360, while 350 to
            // 10 passes 180.
            t.rotation = lerp(a.transform.rotation, z.transform.rotation, p);
            t.scaleX = lerp(a.transform.scaleX, z.transform.scaleX, p);
            t.scaleY = lerp(a.transform.scaleY, z.transform.scaleY, p);
            b->setLocal(t);
            colour = Color3B(lerpByte(a.colour.r, z.colour.r, p), lerpByte(a.colour.g, z.colour.g, p),
                             lerpByte(a.colour.b, z.colour.b, p));
            opacity = lerpByte(a.opacity, z.opacity, p);
        } else {
            b->setLocal(a.transform);
        }
        // Display and z change when a key is entered, so a display switched
        // by hand stays until the next key.
        int display = b->displayIndex_, z = b->z_;
        if (b->appliedKey_ != k) {
            b->appliedKey_ = k;
            display = a.displayIndex;
            z = a.z;
            // A key naming a display without a slot keeps the current one, and
            // changeDisplayWithIndex is not called to log it.
            if (display >= int(b->slots_.size())) display = b->displayIndex_;
        }
        b->applyLook(display, z, colour, opacity);
    }
}

// Parents come before children in topologicalOrder, so a parent's matrix and moved_ flag already
// belong to this pass when a child reads them. A bone whose parent was not created is treated as a
// root.
void Armature::computeTransforms() {
    for (int i : data_->topologicalOrder) {
        Bone* b = bones_[size_t(i)].get();
        if (!b) continue;
        int p = data_->bones[size_t(i)].parentIndex;
        const Bone* parent = p >= 0 ? bones_[size_t(p)].get() : nullptr;
        // Bones holding still under parents holding still keep their
        // transform: most bones of most frames in real content.
        bool moved = b->localChanged_ || (parent && parent->moved_);
        b->localChanged_ = false;
        b->moved_ = moved;
        if (!moved) continue;
        Affine m = b->local_.toAffine();
        if (parent) m = parent->armatureTransform_.concat(m);
        b->setArmatureTransform(m, parent);
    }
}

void Armature::applyPose() {
    evaluateTracks();
    computeTransforms();
    poseDirty_ = false;
}

void Armature::update(float dt) { step(dt); }

// Order matters here: the clock, frame index and pose are all updated before loop, event and
// completion callbacks run. Callbacks may call play(), stop() or remove the armature, and
// stillCurrent() is checked after each one.
void Armature::step(float dt) {
    // Finished movements cost nothing (skill effects wait hidden like this).
    if (!movement_ || (complete_ && !pendingStart_)) return;
    // Callbacks may drop the last reference or change the movement; keep
    // the object and the data alive until this step is over.
    RefPtr<Armature> keep(this);
    std::shared_ptr<const AnimationData> keepAnimation = animation_;
    const MovementData& m = *movement_;
    const uint64_t generation = generation_;
    const bool wasRunning = isRunning();
    // Leaving the stage ends the step only if the armature was on it to begin with, so one stepped
    // by hand off stage still gets its callbacks.
    auto stillCurrent = [&] { return generation_ == generation && (!wasRunning || isRunning()); };

    auto emitMovement = [&](MovementEventType type) {
        if (!movementListener_) return;
        auto listener = movementListener_;  // the callback may replace it
        listener(this, type, m.name);
    };

    if (pendingStart_) {
        // Cleared before the callback, because a listener that calls play() sets it again for the
        // next step.
        pendingStart_ = false;
        emitMovement(MovementEventType::Start);
        if (!stillCurrent()) return;
    }
    if (complete_) return;

    // Counted in frames: 0.05 s at 24 frames per second, speed 1 and scale 2, moves 2.4 frames.
    double advance = double(dt) * double(m.frameRate) * double(m.speed) * double(speedScale_);
    // Written as a negated comparison so that NaN also ends up as 0; time does not run backwards.
    if (!(advance > 0.0) || !std::isfinite(advance)) advance = 0.0;
    const int duration = m.duration;

    // Work out what this step passes, then pose, then report: listeners see
    // the bones (and contours) of the frame reached.
    struct Op {
        enum Kind { Events, LoopComplete, Complete } kind;
        int after, upTo, current;  // events keyed in (after, upTo], delivered with `current`
    };
    // Eight passes store two entries each and one more covers the frames after them, so 17 of the
    // 18 places are the most used.
    Op ops[kMaxPassesPerStep * 2 + 2];
    int opCount = 0;
    int from = lastEventFrame_;
    time_ += advance;
    int reached = 0;
    if (loop_) {
        int passes = 0;
        while (time_ + kFrameEpsilon >= double(duration)) {
            // With a duration of 10, last frame 8 and the clock moving from 8 to 13, this records
            // events in (8, 9] and one LoopComplete, sets the clock to 3, and then adds events in
            // (-1, 3].
            ops[opCount++] = {Op::Events, from, duration - 1, duration - 1};
            ops[opCount++] = {Op::LoopComplete, 0, 0, 0};
            // The margin can admit a time just under the duration, which would leave a tiny
            // negative remainder.
            time_ = std::max(0.0, time_ - double(duration));
            from = -1;
            if (++passes >= kMaxPassesPerStep) {
                // Whole passes beyond the limit are dropped unreported; the remainder keeps the
                // place within the loop.
                time_ = std::fmod(time_, double(duration));
                break;
            }
        }
        reached = std::clamp(int(std::floor(time_ + kFrameEpsilon)), 0, duration - 1);
        ops[opCount++] = {Op::Events, from, reached, reached};
    } else if (time_ + kFrameEpsilon >= double(duration)) {
        time_ = double(duration);
        reached = duration - 1;
        // Set before Complete is reported, so a listener that calls play() clears it again and the
        // new movement runs on.
        complete_ = true;
        ops[opCount++] = {Op::Events, from, reached, reached};
        ops[opCount++] = {Op::Complete, 0, 0, 0};
    } else {
        reached = std::clamp(int(std::floor(time_ + kFrameEpsilon)), 0, duration - 1);
        ops[opCount++] = {Op::Events, from, reached, reached};
    }
    frameIndex_ = reached;
    lastEventFrame_ = reached;
    poseDirty_ = true;
    if (!poseFrozen_) applyPose();

    for (int i = 0; i < opCount; ++i) {
        const Op& op = ops[i];
        if (op.kind == Op::LoopComplete) {
            emitMovement(MovementEventType::LoopComplete);
            if (!stillCurrent()) return;
            continue;
        }
        if (op.kind == Op::Complete) {
            emitMovement(MovementEventType::Complete);
            if (!stillCurrent()) return;
            continue;
        }
        // Steps shorter than a frame often reach no new one; the empty range keeps an event from
        // being sent twice.
        if (op.upTo <= op.after || !frameListener_) continue;
        // Finds the first event after op.after, which relies on the events being sorted by frame.
        auto it = std::upper_bound(m.events.begin(), m.events.end(), op.after,
                                   [](int f, const MovementEvent& e) { return f < e.frame; });
        for (; it != m.events.end() && it->frame <= op.upTo; ++it) {
            Bone* bone = bones_[size_t(it->boneIndex)].get();
            if (!bone || !frameListener_) continue;  // an assembled armature without that bone
            // Calls a copy, since the listener may replace or clear frameListener_ while it runs.
            auto listener = frameListener_;
            // Passes both the event's own frame and the frame reached: an event keyed at 3 in a
            // step that gets to 5 arrives with 3 and 5.
            listener(bone, m.eventText(*it), it->frame, op.current);
            if (!stillCurrent()) return;
        }
    }
}

// ======================= automatic stepping =======================

void Armature::onEnter() {
    Node::onEnter();
    auto& list = steppedArmatures();
    // One entry per armature, since a second would step it twice in a frame.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    if (g_stepHook == 0)
        g_stepHook = Director::instance().addFrameHook(FramePhase::Armatures, &Armature::stepAll);
}

void Armature::onExit() {
    auto& list = steppedArmatures();
    std::erase(list, this);
    // When the last armature leaves (also when the director resets, which
    // drops its hooks after the scenes have exited) the hook goes with it.
    if (list.empty() && g_stepHook != 0) {
        Director::instance().removeFrameHook(g_stepHook);
        g_stepHook = 0;
    }
    Node::onExit();
}

size_t Armature::getSteppedArmatureCount() { return steppedArmatures().size(); }

void Armature::stepAll(float dt) {
    // A snapshot, retained: callbacks add, remove and destroy armatures.
    RefVector<Armature> snapshot;
    for (Armature* a : steppedArmatures()) snapshot.pushBack(a);
    // Like the actions, armatures follow the scheduler's time scale.
    dt *= Director::instance().getScheduler().getTimeScale();
    // An armature taken off stage by an earlier callback is still in the snapshot and is skipped
    // by the running test; one added by a callback waits for the next frame.
    for (Armature* a : snapshot) {
        // A node paused as a whole (Node::pause) stops its animation too.
        if (!a->isRunning() || a->animationPaused_ || a->isPaused()) continue;
        a->step(dt);
    }
}

// ======================= contours =======================

Rect Armature::PosedContour::bounds() const {
    // No points give an empty rectangle; otherwise the first point seeds the box, so the origin is
    // not drawn into it.
    if (points.empty()) return {};
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Vec2& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Appends to out without clearing it. Points carry the armature's rotation and scale but not its
// position: a point 20 to the right stays at 20 with the armature at x 300, and becomes -20 when
// scaleX is -1. Callers add the position themselves.
void Armature::collectContours(std::vector<PosedContour>& out, bool body, bool attack, bool refresh) {
    if (refresh) refreshPose();
    Affine self = getNodeToParentTransform();
    self.tx = 0.f;
    self.ty = 0.f;
    for (Bone* b : boneList_) {
        // A bone that shows no display contributes no contours, even if its data has some.
        if (b->displayIndex_ < 0 || b->data_->contours.empty()) continue;
        const Affine m = self.concat(b->armatureTransform_);
        for (const ContourData& c : b->data_->contours) {
            if ((c.kind == ContourKind::Body && !body) || (c.kind == ContourKind::Attack && !attack))
                continue;
            PosedContour pc;
            pc.bone = b;
            pc.kind = c.kind;
            pc.points.reserve(c.points.size());
            for (const Vec2& p : c.points) pc.points.push_back(m.apply(p));
            out.push_back(std::move(pc));
        }
    }
}

// Gives one box per contour in the same position-free space as collectContours, without building a
// point list for each. Contours without points are skipped, as there is nothing to seed a box
// from.
void Armature::appendContourBounds(ContourKind kind, std::vector<Rect>& out, bool refresh) {
    if (refresh) refreshPose();
    Affine self = getNodeToParentTransform();
    self.tx = 0.f;
    self.ty = 0.f;
    for (Bone* b : boneList_) {
        if (b->displayIndex_ < 0 || b->data_->contours.empty()) continue;
        const Affine m = self.concat(b->armatureTransform_);
        for (const ContourData& c : b->data_->contours) {
            if (c.kind != kind || c.points.empty()) continue;
            Vec2 p = m.apply(c.points[0]);
            float x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y;
            for (size_t i = 1; i < c.points.size(); ++i) {
                p = m.apply(c.points[i]);
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            out.emplace_back(x0, y0, x1 - x0, y1 - y0);
        }
    }
}

// With refresh set, a pose left out of date is applied first unless the armature is frozen, in
// which case the contours are those of the last pose applied.
std::vector<Armature::PosedContour> Armature::getContours(bool refresh) {
    std::vector<PosedContour> out;
    collectContours(out, true, true, refresh);
    return out;
}

std::vector<Armature::PosedContour> Armature::getBodyContours(bool refresh) {
    std::vector<PosedContour> out;
    collectContours(out, true, false, refresh);
    return out;
}

std::vector<Armature::PosedContour> Armature::getAttackContours(bool refresh) {
    std::vector<PosedContour> out;
    collectContours(out, false, true, refresh);
    return out;
}

// ======================= debug overlay =======================

namespace {

// Outlines the contours of its armature in the armature's own space (it is a
// child of the armature, so the armature's transform is applied by drawing).
class ContourOverlay : public Node {
public:
    explicit ContourOverlay(Armature* owner) : owner_(owner) {}
    void draw(Renderer& renderer, const Affine& transform) override {
        static constexpr Color4B kBody{255, 255, 0, 255};
        static constexpr Color4B kAttack{255, 255, 255, 255};
        // This node sits at the armature's origin with no transform of its
        // own, so `transform` is the armature's node-to-world transform.
        std::vector<Vec2> pts;
        // Uses the bone matrices as they stand and refreshes nothing, so a frozen armature is
        // outlined in the pose it shows.
        for (Bone* b : owner_->getBones()) {
            if (b->getDisplayIndex() < 0 || !b->hasContours()) continue;
            const Affine m = transform.concat(b->getArmatureTransform());
            for (const ContourData& c : b->getBoneData()->contours) {
                pts.clear();
                for (const Vec2& p : c.points) pts.push_back(m.apply(p));
                renderer.drawPolyline(pts, true, c.kind == ContourKind::Body ? kBody : kAttack, 1.f);
            }
        }
    }

private:
    Armature* owner_;  // the parent; outlives its child
};

}  // namespace

// The overlay is created the first time it is asked for and afterwards only shown or hidden.
// Hiding one that does not exist does nothing.
void Armature::setContourOverlayVisible(bool visible) {
    if (visible && !overlay_) {
        auto* o = new ContourOverlay(this);
        o->autorelease();
        overlay_ = o;
        // The largest possible z places the outlines above the bones.
        addChild(o, std::numeric_limits<int>::max());
    } else if (overlay_) {
        overlay_->setVisible(visible);
    }
}

bool Armature::isContourOverlayVisible() const { return overlay_ && overlay_->isVisible(); }

}  // namespace engine
