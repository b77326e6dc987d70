#include "battle/SkillActorSetup.h"

#include <memory>

#include "app/globals_data.h"
#include "battle/SpriteBase.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_library.h"
#include "engine/core/log.h"

namespace skillfx {

engine::Armature* createEffectArmature(SpriteBase* owner, const std::string& movementName) {
    if (!owner) return nullptr;
    std::shared_ptr<const engine::ArmatureData> data;
    std::shared_ptr<const engine::AnimationData> animation;
    if (engine::Armature* ownerArm = owner->getArmature()) {
        data = ownerArm->shareArmatureData();
        animation = ownerArm->shareAnimationData();
    } else {
        engine::ArmatureLibrary& lib = engine::ArmatureLibrary::instance();
        data = lib.getArmatureData(owner->getArmName());
        animation = lib.getAnimationData(owner->getArmName());
    }
    if (!data || !animation) {
        engine::logError("skill effect: armature \"%s\" is not loaded", owner->getArmName().c_str());
        return nullptr;
    }
    engine::Armature* arm = engine::Armature::createEmpty(data, animation);
    if (!arm) return nullptr;
    const engine::MovementData* movement = animation->getMovement(movementName);
    if (!movement) {
        engine::logError("skill effect: armature \"%s\" has no movement \"%s\"", data->name.c_str(),
                         movementName.c_str());
        return arm;
    }
    for (const engine::MovementBoneData& mb : movement->bones) createBone(arm, mb.boneName);
    // Creating the bones again finds them all; what this adds is the pose at
    // the movement's first key frames, so nothing shows at the authored rest
    // pose before the first launch.
    arm->assembleForMovement(movementName);
    arm->update(0.f);
    return arm;
}

engine::Bone* createBone(engine::Armature* armature, const std::string& name) {
    if (!armature) return nullptr;
    if (engine::Bone* existing = armature->getBone(name)) return existing;
    // The engine builds the missing ancestors first, each showing nothing,
    // and hangs the new bone under its parent.
    return armature->createBone(name);
}

std::vector<std::string> effectMovements(const SpriteBase& owner, int skillIndex) {
    std::vector<std::string> out;
    engine::Armature* arm = owner.getArmature();
    if (!arm || !arm->getAnimationData()) return out;
    const std::string prefix = "s" + std::to_string(skillIndex + 1);
    for (const std::string& name : arm->getAnimationData()->getMovementNames())
        if (name.compare(0, prefix.size(), prefix) == 0) out.push_back(name);
    return out;
}

void initData(SpriteBase& effect, SpriteBase* owner) {
    effect.initProperty();
    effect.setScaleSize(1.f);
    effect.setDir(1);
    effect.setObjId(owner ? owner->getObjId() : 0);
    effect.setArmName(owner ? owner->getArmName() : std::string());
    effect.setIsLogin(true);
    effect.setIsActivate(true);
}

void initView(SpriteBase& effect, SpriteBase* owner, const std::string& movementName, int objId) {
    effect.setScale(effect.getScaleSize());
    effect.setObjId(objId);
    engine::Armature* arm = createEffectArmature(owner, movementName);
    if (!arm) return;
    effect.adoptArmature(arm);
    effect.setState(0);
}

void play(SpriteBase& effect, const std::string& movementName) {
    engine::Armature* arm = effect.getArmature();
    if (!arm) return;
    arm->play(movementName);
    effect.faceArmature(effect.getDir());
    // The armature reports the start only at its next step; until then the
    // movement counts as running and the moves of the last play are gone,
    // so an update in between neither hides the actor nor moves it.
    effect.setIsActionIng(false);
    effect.setKeyMoveFrameZero();
}

void update(SpriteBase& effect, float dt) {
    if (!effect.isVisible()) return;
    effect.SpriteBase::logicUpdate(dt);
    // A hit-stop this effect started is run down here: nothing else updates
    // it, and its targets would otherwise stay paused.
    if (GlobalsData::_isMakeStiff) effect.stalemateUpdate(dt);
    if (effect.isActionOver()) {
        effect.setVisible(false);
        // A blank background that outlasts the movement would otherwise stay
        // black while the actor waits hidden.
        effect.setBlankScreenFrameZero();
    }
    effect.keyMoveFrame();
}

void launch(SpriteBase& effect, SpriteBase* owner, int objId, engine::Vec2 point, int skillIndex) {
    effect.setVisible(true);
    effect.setObjId(objId);
    if (owner) effect.setDir(owner->getDir());
    effect.setPosition(point);
    effect.setState(skillIndex);
}

}  // namespace skillfx
