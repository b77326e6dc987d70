/*
 * Works out what a hit does, fills level-based attributes, and handles the shadow, flash, spark,
 * fall and wave release of the actors passed in. A hit takes two steps: blowOf() reads the
 * attacker into a Blow, then resolveBlow() rolls and scales it without needing the attacker any
 * more. waveLetsOut() and restartWaveRelease() form a similar pair, asked before and called after
 * a member comes out. The functions keep no state of their own, but they draw from the shared
 * random sequence and read GameScene::limitRect.
 */
#include "battle/FighterCommon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/GameScene.h"
#include "audio/Audio.h"
#include "battle/GameRun.h"
#include "battle/SpriteBase.h"
#include "battle/SpriteHero.h"
#include "battle/SpriteHeroSkill.h"
#include "battle/SpriteWave.h"
#include "data/GameRandom.h"
#include "data/ReadData.h"
#include "engine/armature/armature.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"

namespace fighter {

namespace {

// The skill damage a hero does with skill i. Class 0 is always a hero.
float skillAttOf(SpriteBase* hero, int i) { return static_cast<SpriteHero*>(hero)->getSkillAttCount(i); }

}  // namespace

Blow blowOf(SpriteBase* attacker) {
    Blow b;
    if (!attacker) return b;
    const int cls = attacker->getClassId();
    if (cls == SpriteBase::kClassHero && attacker->getPro()) {
        const int s = attacker->getCurState();
        // States 18..21 map to skills 0..3, so state 20 takes the damage of skill 2; any other
        // state uses the plain attack value.
        b.damage =
            (s >= 18 && s <= 21) ? skillAttOf(attacker, s - 18) : attacker->getPro()[SpriteBase::kProAtt];
        b.critical = attacker->getPro()[SpriteBase::kProBaoJiRate];
        b.element = int(attacker->getPro()[SpriteBase::kProShuXing]);
    } else if (cls == SpriteBase::kClassHeroSkill) {
        SpriteBase* owner = attacker->getOwner();
        // Critical chance and element come from the owner, not the effect; a null owner, or one
        // that is no hero, leaves the Blow at zero.
        if (owner && owner->getClassId() == SpriteBase::kClassHero && owner->getPro()) {
            b.damage += skillAttOf(owner, static_cast<SpriteHeroSkill*>(attacker)->getSkillIndex());
            b.critical = owner->getPro()[SpriteBase::kProBaoJiRate];
            b.element = int(owner->getPro()[SpriteBase::kProShuXing]);
        }
    }
    return b;
}

float resolveBlow(const Blow& blow, float defenderElement, float multiplier, bool* critical) {
    float damage = blow.damage;
    // The draw gives 0..99, so a chance of 0.25 doubles on 0..24, which is 25 draws in 100.
    const bool doubled = float(gamerandom::next() % 100) < blow.critical * 100.f;
    if (doubled) damage *= 2.f;
    if (critical) *critical = doubled;
    damage = SpriteBase::applyElement(damage, blow.element, defenderElement);
    // A multiplier of 0 or less counts as none: the damage passes unscaled instead of dropping to
    // zero.
    if (multiplier > 0.f) damage *= multiplier;
    return damage;
}

bool fillProFromPerson(float* pro, int personType, int id, float growth, const char* kind) {
    // Clearing first means that a missing row leaves zeros, not old values. The level lies outside
    // the cleared range and is read right after.
    for (int i = SpriteBase::kProHP; i <= SpriteBase::kProBaoJiRate; ++i) pro[i] = 0.f;
    const float L = std::trunc(pro[SpriteBase::kProLevel]);
    Person* p = ReadData::getInstance()->getPerson(personType, id);
    if (!p) {
        engine::logError("%s: no %s %d in data/PersonData.json; it has no hit points", kind, kind, id);
        return false;
    }
    float& maxHp = pro[SpriteBase::kProMaxHP];
    float& att = pro[SpriteBase::kProAtt];
    // Quadratic in the level: L = 10, life_a = 2, life_b = 5 and life_c = 100 give 200 + 50 + 100
    // = 350, and a growth of 0.2 then makes it 420.
    maxHp = L * p->life_a * L + L * p->life_b + p->life_c;
    att = L * p->att_a + p->att_b;
    pro[SpriteBase::kProShuXing] = float(p->leixing2);
    if (growth != 0.f) {
        maxHp += maxHp * growth;
        att += att * growth;
    }
    // Copied last so that the starting HP includes the growth.
    pro[SpriteBase::kProHP] = maxHp;
    return true;
}

engine::Sprite* addGroundShadow(SpriteBase& actor, float scale) {
    engine::Sprite* shadow = engine::Sprite::create("image/shadows.png");
    if (!shadow) return nullptr;
    shadow->setScale(scale);
    actor.addChild(shadow, 0);
    return shadow;
}

void keepShadowOnGround(SpriteBase& actor, engine::Sprite* shadow) {
    // The shadow is the actor's child, so its y is relative: with the actor 80 above the ground
    // line it goes to -80, which cancels the height.
    if (shadow) shadow->setPositionY(-(actor.getPositionY() - SpriteBase::kGroundY));
}

void holdFirstPose(SpriteBase& actor) {
    engine::Armature* arm = actor.getArmature();
    if (!arm) return;
    arm->play(0);
    actor.faceArmature(actor.getDir());
}

void showAppearFlash(SpriteBase& actor) {
    engine::Armature* flash = engine::Armature::create("dajitxanimation");
    if (!flash) return;
    actor.addChild(flash, 0);
    flash->setMovementEventListener(
        [](engine::Armature* a, engine::MovementEventType type, const std::string&) {
            if (type == engine::MovementEventType::Complete) a->removeFromParent();
        });
    flash->play("0appare");
}

void hurtSpark(SpriteBase& actor, GameRun* run) {
    if (!run) return;
    const float y = actor.getPositionY() + 100.f + float(gamerandom::next() % 100 - 50);
    run->setHurtEffe({actor.getPositionX() - 60.f * float(actor.getDir()), y}, -actor.getDir());
}

void playDieSound(int personType, int id) {
    Person* p = ReadData::getInstance()->getPerson(personType, id);
    if (p && !p->diesound.empty())
        if (Audio* audio = Audio::getInstance()) audio->playDySound(p->diesound);
}

SpriteBase* otherHero(GameRun* run, SpriteBase* current) {
    if (!run) return nullptr;
    for (SpriteBase* h : run->getHeroVector())
        if (h && h != current && h->getIsLogin()) return h;
    return nullptr;
}

SpriteBase* nearerHero(float x, SpriteBase* current, SpriteBase* other) {
    // A tie goes to the other hero: from x = 100, heroes at 160 (current) and 40 (other) are both
    // 60 away, and the other is returned.
    if (other && (!current || std::fabs(other->getPositionX() - x) <= std::fabs(current->getPositionX() - x)))
        return other;
    return current;
}

bool waveLetsOut(SpriteWave* wave) {
    if (!wave || !wave->getIsActivate()) return false;
    // A wave not marked continuous has no delay to wait for; this only reads the counter and does
    // not advance it.
    return !(wave->getIsContinuous() && wave->getOutEnemyCount() < 0.2f);
}

void restartWaveRelease(SpriteWave* wave) {
    wave->setIsContinuous(true);
    wave->setOutEnemyCount(0.f);
}

bool clampXToLevel(SpriteBase& actor) {
    const engine::Rect& r = GameScene::limitRect;
    // A rectangle without width means no bounds. The guard also keeps the lower limit of
    // std::clamp from exceeding the upper one, which would be undefined behaviour.
    if (r.size.width <= 0.f) return false;
    const float x = actor.getPositionX();
    const float clamped = std::clamp(x, r.getMinX(), r.getMaxX());
    if (clamped == x) return false;
    actor.setPositionX(clamped);
    return true;
}

bool fallStep(SpriteBase& actor) {
    engine::Armature* arm = actor.getArmature();
    const int raw = arm ? arm->getRawDuration() : 0;
    // The factor is the count of frames played, full rounds included: round 1 of a 20-frame
    // movement at frame 5 gives 25, so each step drops further than the one before. Without an
    // armature only the frame index counts.
    const float y = actor.getPositionY() -
                    actor.getAddVelocity() * float(actor.getRawTake() * raw + actor.getCurFrameIndex());
    if (y <= SpriteBase::kGroundY) {
        actor.setPositionY(SpriteBase::kGroundY);
        return true;
    }
    actor.setPositionY(y);
    return false;
}

}  // namespace fighter
