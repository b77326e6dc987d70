#include "battle/SpriteHeroSkill.h"

#include <algorithm>

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "battle/GameRun.h"
#include "battle/SpriteHero.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_library.h"
#include "engine/core/log.h"
#include "map/ObjItem.h"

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

}  // namespace skillfx

namespace {
SpriteHeroSkill* g_lastHeroSkill = nullptr;
}

SpriteHeroSkill* SpriteHeroSkill::create(SpriteBase* hero, int skillIndex, const std::string& movementName) {
    if (!hero) {
        engine::logError("hero skill \"%s\": no hero", movementName.c_str());
        return nullptr;
    }
    auto* s = new SpriteHeroSkill();
    if (!s->init(hero, skillIndex, movementName)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    g_lastHeroSkill = s;
    return s;
}

SpriteHeroSkill* SpriteHeroSkill::getInstance() { return g_lastHeroSkill; }

SpriteHeroSkill::~SpriteHeroSkill() {
    if (g_lastHeroSkill == this) g_lastHeroSkill = nullptr;
}

bool SpriteHeroSkill::init(SpriteBase* hero, int skillIndex, const std::string& movementName) {
    if (!SpriteBase::init()) return false;
    owner_ = hero;
    skillIndex_ = skillIndex;
    movementName_ = movementName;
    setClassId(kClassHeroSkill);
    setVisible(false);
    initData();
    initView();
    return true;
}

void SpriteHeroSkill::initData() {
    initProperty();
    ScaleSize = 1.f;
    Dir = 1;
    ObjId = owner_ ? owner_->getObjId() : 0;
    ArmName = owner_ ? owner_->getArmName() : std::string();
    IsLogin = true;
    IsActivate = true;
}

void SpriteHeroSkill::initView() {
    setScale(ScaleSize);
    ObjId = owner_ ? owner_->getObjId() : 0;
    engine::Armature* arm = skillfx::createEffectArmature(owner_, movementName_);
    if (!arm) return;
    addChild(arm, kZArmature);
    armature = arm;
    arm->setMovementEventListener([this](engine::Armature* a, engine::MovementEventType type,
                                         const std::string& movement) { boom_end(a, type, movement); });
    arm->setFrameEventListener([this](engine::Bone* bone, const std::string& text, int origin, int current) {
        onFrameEvent(bone, text, origin, current);
    });
    setState(0);
}

void SpriteHeroSkill::setState(int state) {
    (void)state;
    if (!armature) return;
    armature->play(movementName_);
    faceArmature(Dir);
    // The armature reports the start only at its next step; until then the
    // movement counts as running and the moves of the last play are gone,
    // so an update in between neither hides the actor nor moves it.
    IsActionIng = false;
    setKeyMoveFrameZero();
}

bool SpriteHeroSkill::logicUpdate(float dt) {
    if (!isVisible()) return true;
    SpriteBase::logicUpdate(dt);
    // A hit-stop this effect started is run down here: nothing else updates
    // it, and its targets would otherwise stay paused.
    if (GlobalsData::_isMakeStiff) stalemateUpdate(dt);
    if (isActionOver()) {
        setVisible(false);
        // A blank background that outlasts the movement would otherwise stay
        // black while the actor waits hidden.
        setBlankScreenFrameZero();
    }
    keyMoveFrame();
    return true;
}

void SpriteHeroSkill::limitBound() {
    const engine::Rect& r = GameScene::limitRect;
    if (r.size.width <= 0.f) return;
    setPositionX(std::clamp(getPositionX(), r.getMinX(), r.getMaxX()));
}

void SpriteHeroSkill::keyAttackFrame(float multiplier, int kind) {
    if (!isVisible()) return;
    if (GameRun* run = getGameRun()) run->attCollision(this, multiplier, kind);
}

void SpriteHeroSkill::initType(ObjItem* mapObject) {
    if (!mapObject) return;
    setPosition(mapObject->getPX(), kGroundY);
    setClassId(kClassHeroSkill);
    setObjId(0);
}

void SpriteHeroSkill::openSkill(engine::Vec2 point) {
    setVisible(true);
    ObjId = owner_ ? owner_->getObjId() : 0;
    if (owner_) Dir = owner_->getDir();
    setPosition(point);
    setState(skillIndex_);
}

engine::Bone* SpriteHeroSkill::createBone(const std::string& name) {
    return skillfx::createBone(armature, name);
}

SpriteHero* SpriteHeroSkill::getHero() const {
    return owner_ && owner_->getClassId() == kClassHero ? static_cast<SpriteHero*>(owner_) : nullptr;
}
