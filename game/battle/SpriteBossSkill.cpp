#include "battle/SpriteBossSkill.h"

#include <algorithm>

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "battle/GameRun.h"
#include "battle/SpriteBoss.h"
#include "battle/SpriteHeroSkill.h"
#include "engine/armature/armature.h"
#include "engine/core/log.h"
#include "map/ObjItem.h"

namespace {
SpriteBossSkill* g_lastBossSkill = nullptr;
}

SpriteBossSkill* SpriteBossSkill::create(SpriteBoss* boss, int skillIndex, const std::string& movementName) {
    if (!boss) {
        engine::logError("boss skill \"%s\": no boss", movementName.c_str());
        return nullptr;
    }
    auto* s = new SpriteBossSkill();
    if (!s->init(boss, skillIndex, movementName)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    g_lastBossSkill = s;
    return s;
}

SpriteBossSkill* SpriteBossSkill::getInstance() { return g_lastBossSkill; }

SpriteBossSkill::~SpriteBossSkill() {
    if (g_lastBossSkill == this) g_lastBossSkill = nullptr;
}

bool SpriteBossSkill::init(SpriteBoss* boss, int skillIndex, const std::string& movementName) {
    if (!SpriteBase::init()) return false;
    boss_ = boss;
    skillIndex_ = skillIndex;
    movementName_ = movementName;
    setClassId(kClassBossSkill);
    setVisible(false);
    initData();
    initView();
    return true;
}

SpriteBase* SpriteBossSkill::getOwner() const { return boss_; }

void SpriteBossSkill::initData() {
    initProperty();
    ScaleSize = 1.f;
    Dir = 1;
    ObjId = boss_ ? boss_->getObjId() : 0;
    ArmName = boss_ ? boss_->getArmName() : std::string();
    IsLogin = true;
    IsActivate = true;
}

void SpriteBossSkill::initView() {
    setScale(ScaleSize);
    ObjId = boss_ ? boss_->getBType() : 0;
    engine::Armature* arm = skillfx::createEffectArmature(boss_, movementName_);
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

void SpriteBossSkill::setState(int state) {
    (void)state;
    if (!armature) return;
    armature->play(movementName_);
    faceArmature(Dir);
    // As for hero skills: running from now on, nothing left of the last play.
    IsActionIng = false;
    setKeyMoveFrameZero();
}

bool SpriteBossSkill::logicUpdate(float dt) {
    if (!isVisible()) return true;
    SpriteBase::logicUpdate(dt);
    // A hit-stop this effect started is run down here: nothing else updates
    // it, and its targets would otherwise stay paused.
    if (GlobalsData::_isMakeStiff) stalemateUpdate(dt);
    if (isActionOver()) {
        setVisible(false);
        setBlankScreenFrameZero();
    }
    keyMoveFrame();
    return true;
}

void SpriteBossSkill::limitBound() {
    const engine::Rect& r = GameScene::limitRect;
    if (r.size.width <= 0.f) return;
    setPositionX(std::clamp(getPositionX(), r.getMinX(), r.getMaxX()));
}

void SpriteBossSkill::keyAttackFrame(float multiplier, int kind) {
    if (GameRun* run = getGameRun()) run->attCollision(this, multiplier, kind);
}

void SpriteBossSkill::initType(ObjItem* mapObject) {
    if (!mapObject) return;
    setPosition(mapObject->getPX(), kGroundY);
    setClassId(kClassBossSkill);
}

void SpriteBossSkill::openSkill(engine::Vec2 point) {
    setVisible(true);
    ObjId = boss_ ? boss_->getBType() : 0;
    if (boss_) Dir = boss_->getDir();
    setPosition(point);
    setState(skillIndex_);
}

engine::Bone* SpriteBossSkill::createBone(const std::string& name) {
    return skillfx::createBone(armature, name);
}

float SpriteBossSkill::getAttCount() const {
    if (!boss_ || !boss_->getPro()) return 0.f;
    return boss_->getPro()[kProAtt];
}

int SpriteBossSkill::getNature() const {
    if (!boss_ || !boss_->getPro()) return 0;
    return int(boss_->getPro()[kProShuXing]);
}
