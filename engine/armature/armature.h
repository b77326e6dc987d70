#pragma once
// A skeletal armature in the node tree, made from data loaded into the
// ArmatureLibrary, and its playback.
//
// Bones are child nodes of the armature (all direct children, drawn by their
// key-framed z, equal z in file order); each shows one of its displays (a
// sprite from the sprite-frame cache) or nothing. The armature's own
// transform, colour and opacity apply to every bone, so a negative x scale
// mirrors it and setColor tints it.
//
// Timing. A movement's playhead advances by dt × frameRate × movement speed
// × armature speed scale *animation frames* per step; one frame is
// 1 / frameRate seconds of authored time at speed 1, independent of the
// game's 50 Hz logic. getCurrentFrameIndex() is the whole frame the playhead
// is in (0 .. duration - 1) and may skip values between steps.
//
// Stepping. Running armatures (in the running scene, neither the animation
// nor the node paused) are stepped by the director's armature frame hook,
// after the scene's update and the actions of that frame, with the
// scheduler's time scale applied; update(dt) steps one by hand (also while
// paused, which only stops the automatic stepping).
//
// Callbacks (movement start / complete / loop complete, frame events) are
// delivered during a step, on the main thread. A callback may play another
// movement, stop, remove or release the armature: the armature keeps itself
// alive until the step ends and stops delivering the rest of that step once
// its movement was changed or it was removed from the running scene.
//
// Freeze rule: setPoseFrozen(true) keeps the bones in the pose they have while
// the timeline runs on underneath (frame index, frame events and movement
// callbacks continue); unfreezing shows the timeline's current pose.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/armature_data.h"
#include "engine/core/node.h"

namespace engine {

class Armature;
class Renderer;

enum class MovementEventType { Start, Complete, LoopComplete };

class Bone : public Node {
public:
    ~Bone() override;

    const std::string& getBoneName() const { return data_->name; }
    const BoneData* getBoneData() const { return data_; }
    int getBoneIndex() const { return index_; }
    // nullptr once the armature is gone.
    Armature* getArmature() const { return owner_; }
    Bone* getParentBone() const;

    // ---- displays ----
    // Puts a display at `index` (replacing, or appending when index equals
    // the count): a sprite-frame name from the cache, else a picture file.
    // False (logged) when neither exists or the index is out of range.
    bool addDisplay(const std::string& frameOrFile, int index);
    // Any node as a display (retained); nullptr makes the slot empty.
    bool addDisplay(Node* display, int index);
    // -1 shows nothing. Out-of-range indices are ignored (logged).
    void changeDisplayWithIndex(int index);
    int getDisplayIndex() const { return displayIndex_; }
    size_t getDisplayCount() const { return slots_.size(); }
    // The node shown now (nullptr for none or an empty slot); the actor that
    // breaks an armature apart takes these and flies them off.
    Node* getDisplayNode() const;
    Node* getDisplayNode(int index) const;

    // ---- pose ----
    // Local transform (relative to the parent bone) as shown now.
    const BoneTransform& getLocalTransform() const { return local_; }
    // Bone space -> armature space (the armature's own transform excluded).
    const Affine& getArmatureTransform() const { return armatureTransform_; }
    Vec2 getArmaturePosition() const { return {armatureTransform_.tx, armatureTransform_.ty}; }
    // The bone's origin in world space.
    Vec2 getWorldPosition() const;
    // The authored z in effect (the node's local z also encodes file order).
    int getBoneZ() const { return z_; }
    bool hasContours() const { return !data_->contours.empty(); }

private:
    friend class Armature;
    struct Slot {
        RefPtr<Node> node;
        bool tried = false;  // creation from the slot's frame name was attempted
    };
    Bone() = default;
    void setup(Armature* owner, int index, const BoneData* data, int defaultDisplay);
    void applyLook(int displayIndex, int z, Color3B colour, uint8_t opacity);
    void setArmatureTransform(const Affine& m, const Bone* parent);
    Node* ensureSlotNode(int index);
    void resetToDefault();
    void setLocal(const BoneTransform& t) {
        if (t.x != local_.x || t.y != local_.y || t.rotation != local_.rotation ||
            t.scaleX != local_.scaleX || t.scaleY != local_.scaleY) {
            local_ = t;
            localChanged_ = true;
        }
    }

    Armature* owner_ = nullptr;
    // Keeps data_ valid for a bone held longer than its armature.
    std::shared_ptr<const ArmatureData> armatureData_;
    const BoneData* data_ = nullptr;
    int index_ = -1;
    std::vector<Slot> slots_;
    int displayIndex_ = -1;
    int defaultDisplay_ = -1;  // -1 for bones created one by one (assembled armatures)
    int z_ = 0;
    Color3B tint_;
    uint8_t alpha_ = 255;
    BoneTransform local_;
    bool localChanged_ = true;  // local_ differs from what armatureTransform_ was made of
    bool moved_ = true;         // armatureTransform_ changed in the last computation
    Affine armatureTransform_;
    // Playback state for the current movement.
    const MovementBoneData* track_ = nullptr;
    int keyCursor_ = 0;
    int appliedKey_ = -1;
};

class Armature : public Node {
public:
    using MovementEventListener =
        std::function<void(Armature*, MovementEventType, const std::string& movementName)>;
    using FrameEventListener =
        std::function<void(Bone*, const std::string& eventText, int originFrameIndex, int currentFrameIndex)>;

    // From the library by armature name; nullptr (logged) when not loaded.
    static Armature* create(const std::string& armatureName);
    static Armature* create(std::shared_ptr<const ArmatureData> data,
                            std::shared_ptr<const AnimationData> animation);
    // The same data without bones; add them with createBone/assembleForMovement.
    static Armature* createEmpty(const std::string& armatureName);
    static Armature* createEmpty(std::shared_ptr<const ArmatureData> data,
                                 std::shared_ptr<const AnimationData> animation);
    ~Armature() override;

    const std::string& getArmatureName() const { return data_->name; }
    const ArmatureData* getArmatureData() const { return data_.get(); }
    const AnimationData* getAnimationData() const { return animation_.get(); }
    std::shared_ptr<const ArmatureData> shareArmatureData() const { return data_; }
    std::shared_ptr<const AnimationData> shareAnimationData() const { return animation_; }

    // ---- bones ----
    // The bones this armature has, in file order.
    const std::vector<Bone*>& getBones() const { return boneList_; }
    Bone* getBone(const std::string& boneName) const;
    // Creates a bone of the data (and first its missing ancestors) showing
    // nothing; returns the existing one when it is there already. nullptr
    // when the data has no such bone.
    Bone* createBone(const std::string& boneName);
    // Creates the bones a movement animates and their ancestors and poses
    // them at the movement's start (its first key frames); skill effects are
    // built this way. False when the movement does not exist.
    bool assembleForMovement(const std::string& movementName);

    // ---- playback ----
    // loop: -1 as authored, 0 once, 1 looping. Playing (also the movement
    // already playing) restarts at frame 0; "start" is reported on the next
    // step. False (logged) for an unknown movement.
    bool play(int movementIndex, int loop = -1);
    bool play(const std::string& movementName, int loop = -1);
    void stop();
    void pauseAnimation() { animationPaused_ = true; }
    void resumeAnimation() { animationPaused_ = false; }
    bool isAnimationPaused() const { return animationPaused_; }
    void setSpeedScale(float scale);
    float getSpeedScale() const { return speedScale_; }
    void setPoseFrozen(bool frozen);
    bool isPoseFrozen() const { return poseFrozen_; }

    int getCurrentMovementIndex() const { return movementIndex_; }
    // "" when nothing was played.
    const std::string& getCurrentMovementName() const;
    const MovementData* getCurrentMovement() const { return movement_; }
    int getCurrentFrameIndex() const { return frameIndex_; }
    // The playhead in frames (fractional).
    double getCurrentTime() const { return time_; }
    // The current movement's authored duration in frames (0 when none).
    int getRawDuration() const { return movement_ ? movement_->duration : 0; }
    bool isLooping() const { return loop_; }
    bool isPlaying() const { return movement_ != nullptr && !complete_; }
    bool isComplete() const { return complete_; }
    size_t getMovementCount() const { return animation_ ? animation_->movements.size() : 0; }

    // One step by hand.
    void update(float dt) override;

    void setMovementEventListener(MovementEventListener listener) { movementListener_ = std::move(listener); }
    void setFrameEventListener(FrameEventListener listener) { frameListener_ = std::move(listener); }

    // Brings the bones up to the timeline now (nothing while frozen): after
    // play(), or before contours are read in the middle of a step.
    void refreshPose();

    // ---- collision contours ----
    struct PosedContour {
        Bone* bone = nullptr;
        ContourKind kind = ContourKind::Body;
        // Offsets from the armature's position in its parent's space: the
        // armature's scale (and flip) and rotation are applied, its position
        // is not.
        std::vector<Vec2> points;
        Rect bounds() const;
    };
    // The contours of shown bones (display index not -1) in bone order.
    // refresh: bring the pose up to the timeline first (see refreshPose).
    std::vector<PosedContour> getContours(bool refresh = true);
    std::vector<PosedContour> getBodyContours(bool refresh = true);
    std::vector<PosedContour> getAttackContours(bool refresh = true);
    // Only the bounding rectangles (what contact tests use) of one kind,
    // appended to `out` without building the polygons.
    void appendContourBounds(ContourKind kind, std::vector<Rect>& out, bool refresh = true);

    // The box around the pictures shown now, in the armature's own space.
    // The armature's content size is its size, taken when the armature is
    // made (the anchor stays at the origin, so this never moves the bones);
    // call updateContentSize() to take it again.
    Rect getDisplayBounds() const;
    void updateContentSize() { setContentSize(getDisplayBounds().size); }

    // A child that outlines the contours every frame (body yellow, attack
    // white); for debugging.
    void setContourOverlayVisible(bool visible);
    bool isContourOverlayVisible() const;

    void onEnter() override;
    void onExit() override;

    // Number of armatures the frame hook steps (diagnostics and tests).
    static size_t getSteppedArmatureCount();

private:
    friend class Bone;
    Armature() = default;
    bool initWithData(std::shared_ptr<const ArmatureData> data,
                      std::shared_ptr<const AnimationData> animation, bool withBones);
    Bone* makeBone(int index, int defaultDisplay);
    void rebuildBoneList();
    void bindTracks();
    void evaluateTracks();
    void computeTransforms();
    void applyPose();
    void step(float dt);
    static void stepAll(float dt);
    void collectContours(std::vector<PosedContour>& out, bool body, bool attack, bool refresh);

    std::shared_ptr<const ArmatureData> data_;
    std::shared_ptr<const AnimationData> animation_;
    std::vector<RefPtr<Bone>> bones_;  // by data index; empty entries for bones not created
    std::vector<Bone*> boneList_;

    const MovementData* movement_ = nullptr;
    int movementIndex_ = -1;
    bool loop_ = false;
    double time_ = 0.0;
    int frameIndex_ = 0;
    int lastEventFrame_ = -1;  // events up to this frame have fired in this pass
    bool pendingStart_ = false;
    bool complete_ = false;
    uint64_t generation_ = 0;
    float speedScale_ = 1.f;
    bool animationPaused_ = false;
    bool poseFrozen_ = false;
    bool poseDirty_ = false;

    MovementEventListener movementListener_;
    FrameEventListener frameListener_;
    Node* overlay_ = nullptr;  // child
};

}  // namespace engine
