/*
 * Runs a hero's skill effect as a thin actor over the shared skillfx helpers, which get the actor,
 * its owner and the movement name passed in. Creation stores those values first and then sets up
 * data and view, leaving the actor hidden. openSkill launches it at a point. After that
 * logicUpdate advances it each frame, and keyAttackFrame passes its hits to the battle controller.
 */
#include "battle/SpriteHeroSkill.h"

#include "battle/FighterCommon.h"
#include "battle/GameRun.h"
#include "battle/SpriteHero.h"
#include "engine/core/log.h"
#include "map/ObjItem.h"

namespace {
// Not retained; the destructor clears it, so it never outlives the object it points to.
SpriteHeroSkill* g_lastHeroSkill = nullptr;
}

SpriteHeroSkill* SpriteHeroSkill::create(SpriteBase* hero, int skillIndex, const std::string& movementName) {
    if (!hero) {
        engine::logError("hero skill \"%s\": no hero", movementName.c_str());
        return nullptr;
    }
    auto* s = new SpriteHeroSkill();
    if (!s->init(hero, skillIndex, movementName)) {
        // Not autoreleased yet, so the creation reference has to be dropped by hand.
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
    // Set before initData and initView, which both read the owner.
    owner_ = hero;
    skillIndex_ = skillIndex;
    movementName_ = movementName;
    setClassId(kClassHeroSkill);
    setVisible(false);
    initData();
    initView();
    return true;
}

void SpriteHeroSkill::initData() { skillfx::initData(*this, owner_); }

// A hero's effect carries the hero's id.
void SpriteHeroSkill::initView() {
    skillfx::initView(*this, owner_, movementName_, owner_ ? owner_->getObjId() : 0);
}

void SpriteHeroSkill::setState(int state) {
    (void)state;
    skillfx::play(*this, movementName_);
}

bool SpriteHeroSkill::logicUpdate(float dt) {
    skillfx::update(*this, dt);
    return true;
}

void SpriteHeroSkill::limitBound() { fighter::clampXToLevel(*this); }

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
    skillfx::launch(*this, owner_, owner_ ? owner_->getObjId() : 0, point, skillIndex_);
}

engine::Bone* SpriteHeroSkill::createBone(const std::string& name) {
    return skillfx::createBone(armature, name);
}

SpriteHero* SpriteHeroSkill::getHero() const {
    // The class id is checked before the static_cast because the owner is held as a plain actor;
    // another kind gives nullptr.
    return owner_ && owner_->getClassId() == kClassHero ? static_cast<SpriteHero*>(owner_) : nullptr;
}
