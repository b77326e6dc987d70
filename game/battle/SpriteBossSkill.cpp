/*
 * Effect actor for a boss skill: it holds a movement name and a skill index, and leaves set-up,
 * launch, playing and updating to the shared skillfx helpers. It starts hidden, and openSkill
 * launches it at a given point. Attack value and element are read from the boss on demand, so a
 * hit uses what the boss has at that moment.
 */
#include "battle/SpriteBossSkill.h"

#include "battle/FighterCommon.h"
#include "battle/GameRun.h"
#include "battle/SkillActorSetup.h"
#include "battle/SpriteBoss.h"
#include "engine/core/log.h"
#include "map/ObjItem.h"

namespace {
// The most recently created actor, held without a reference of its own; the destructor clears it
// so that it never dangles.
SpriteBossSkill* g_lastBossSkill = nullptr;
}

SpriteBossSkill* SpriteBossSkill::create(SpriteBoss* boss, int skillIndex, const std::string& movementName) {
    if (!boss) {
        engine::logError("boss skill \"%s\": no boss", movementName.c_str());
        return nullptr;
    }
    auto* s = new SpriteBossSkill();
    // A failed init drops the new object here, before it could become the last-created one.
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
    // Boss and movement name are stored before initData and initView, which pass them on to the
    // helpers.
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

void SpriteBossSkill::initData() { skillfx::initData(*this, boss_); }

// A boss's effect carries the boss type, not the boss's object id.
void SpriteBossSkill::initView() {
    skillfx::initView(*this, boss_, movementName_, boss_ ? boss_->getBType() : 0);
}

void SpriteBossSkill::setState(int state) {
    (void)state;
    // The state number has no effect: an effect has one movement, and setting a state plays that.
    skillfx::play(*this, movementName_);
}

bool SpriteBossSkill::logicUpdate(float dt) {
    skillfx::update(*this, dt);
    return true;
}

void SpriteBossSkill::limitBound() { fighter::clampXToLevel(*this); }

void SpriteBossSkill::keyAttackFrame(float multiplier, int kind) {
    // Hits are reported with this actor as the attacker, not the boss.
    if (GameRun* run = getGameRun()) run->attCollision(this, multiplier, kind);
}

void SpriteBossSkill::initType(ObjItem* mapObject) {
    if (!mapObject) return;
    setPosition(mapObject->getPX(), kGroundY);
    setClassId(kClassBossSkill);
}

void SpriteBossSkill::openSkill(engine::Vec2 point) {
    skillfx::launch(*this, boss_, boss_ ? boss_->getBType() : 0, point, skillIndex_);
}

engine::Bone* SpriteBossSkill::createBone(const std::string& name) {
    return skillfx::createBone(armature, name);
}

float SpriteBossSkill::getAttCount() const {
    // Without a boss or its attributes the attack value is 0.
    if (!boss_ || !boss_->getPro()) return 0.f;
    return boss_->getPro()[kProAtt];
}

int SpriteBossSkill::getNature() const {
    if (!boss_ || !boss_->getPro()) return 0;
    // The attribute block holds floats, so the element is converted back to a whole number.
    return int(boss_->getPro()[kProShuXing]);
}
