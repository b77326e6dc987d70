/*
 * Drives a hero, either from the player's orders or by a simple companion AI. Each logicUpdate
 * first fills moveOrder and attOrder from GameRun, the random AI or the script follower, then runs
 * the handler of CurState, which turns the orders into state changes, and finally clears them.
 * setState is the single gate for entering a state: it sets speed, ground line, pauses and skill
 * effects and starts the movement on body and shadow, and most handlers then wait for
 * movementEnded. Damage enters through hurtBy, which collects recent hits in HurtValue to choose
 * between flinch, knock-down and death.
 */
#include "battle/SpriteHero.h"

#include <cmath>

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "battle/FighterCommon.h"
#include "battle/GameRun.h"
#include "battle/LayerEffe.h"
#include "battle/SpriteBossSkill.h"
#include "battle/SpriteHeroSkill.h"
#include "data/GameData.h"
#include "data/GameRandom.h"
#include "data/ReadData.h"
#include "data/SpriteEquip.h"
#include "data/Tools.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data.h"
#include "engine/core/log.h"
#include "map/ObjItem.h"
#include "script/Script.h"

// Skill actors are made by their own class; until its code is part of the
// build a hero simply has none.
#if __has_include("battle/SpriteHeroSkill.cpp")
#define JW_HERO_SKILL_ACTORS 1
#endif
#if __has_include("battle/SpriteBossSkill.cpp")
// Without this define hurtBy has no branch for kClassBossSkill, and such an attacker brings a base
// damage of 0.
#define JW_BOSS_SKILL_ACTORS 1
#endif

// Cooldowns in seconds: setSkillTime loads them as a cast begins and upgradeSkillTime counts them
// down.
const float SpriteHero::_maxSkillTime[kSkillCount] = {7.f, 10.f, 15.f, 30.f};
const char* const SpriteHero::_ddname[3] = {"wukong", "longnv", "tangseng"};

namespace {

// Odd numbers face left and even ones right. doWalk adds 8 to an order, and both sets are built to
// survive that: 3 becomes 11 and 4 becomes 12, with the direction unchanged.
bool isLeftOrder(int o) { return o == 3 || o == 5 || o == 7 || o == 11 || o == 13 || o == 15; }
bool isRightOrder(int o) { return o == 4 || o == 6 || o == 8 || o == 12 || o == 14 || o == 16; }
bool isSkillOrder(int o) { return o >= 19 && o <= 22; }
bool isCasting(int state) { return state >= SpriteHero::kCallSkill && state < SpriteHero::kCallSkill + 4; }

}  // namespace

SpriteHero::SpriteHero() = default;

SpriteHero::~SpriteHero() {
    // A hero that was made for real (attributes read) keeps its progress.
    if (pro_ && getIsActivate()) saveData();
    for (auto& list : skillEffects) list.clear();
    equips.clear();
    delete[] pro_;
    pro_ = nullptr;
}

SpriteHero* SpriteHero::create(int heroId) {
    auto* hero = new SpriteHero();
    if (!hero->init(heroId)) {
        hero->release();
        return nullptr;
    }
    hero->autorelease();
    return hero;
}

SpriteHero* SpriteHero::create(ObjItem* mapObject) {
    auto* hero = new SpriteHero();
    if (!hero->init(mapObject)) {
        hero->release();
        return nullptr;
    }
    hero->autorelease();
    return hero;
}

bool SpriteHero::init(int heroId) {
    if (heroId < 0 || heroId > 2) {
        // ObjId indexes _ddname and firstEqs without further checks, so an id outside 0 to 2 has
        // to stop here.
        engine::logError("hero: id %d is not 0..2", heroId);
        return false;
    }
    if (!SpriteBase::init()) return false;
    setClassId(kClassHero);
    setObjId(heroId);
    // The order matters: initData allocates pro_, and initProperty comes last because it sets
    // IsActivate, which allows the destructor to save. A hero that fails before that point never
    // overwrites stored progress.
    initData();
    initView();
    initProperty();
    return true;
}

bool SpriteHero::init(ObjItem* mapObject) {
    if (!mapObject) return false;
    const int id = mapObject->getType();
    // An unknown type in the map record falls back to hero 0 instead of failing, unlike a direct
    // call with a bad id.
    if (!init(id >= 0 && id <= 2 ? id : 0)) return false;
    initType(mapObject);
    return true;
}

void SpriteHero::initType(ObjItem* mapObject) {
    if (!mapObject) return;
    // Only x comes from the record; the hero starts on the ground line whatever y the map gives.
    setPosition(mapObject->getPX(), kGroundY);
    setClassId(mapObject->getClassId());
    setScriptType(mapObject->getScriptType());
    setScriptId(mapObject->getScriptId());
}

void SpriteHero::initData() {
    // Freeing first lets initData run again without leaking, and the trailing parentheses below
    // set all attributes to zero.
    delete[] pro_;
    pro_ = new float[kProCount]();
    for (int i = 0; i < kSkillCount; ++i) {
        skillLev[i] = 0;
        skillTime[i] = 0.f;
    }
    SpeedNum = 50.f;
    Dir = 1;
}

void SpriteHero::initView() {
    setScale(ScaleSize);
    addArmature(_ddname[ObjId]);
    if (armature) {
        shadow = engine::Armature::create(_ddname[ObjId]);
        if (shadow) addChild(shadow, 0);
    }
    setState(kStand);
    if (!GameData::getInstance()->getGiveEq(ObjId)) {
        // The flag is saved before the items are handed out, so the starting set is given once per
        // hero even if some templates are missing. Entries of -1 are empty places in the table.
        // The equipment is then saved before the data is read back and the attributes are worked
        // out.
        GameData::getInstance()->saveGiveEq(ObjId, true);
        for (int id : firstEqs[ObjId]) {
            if (id == -1) continue;
            Equip* templ = ReadData::getInstance()->getEquip(id);
            if (!templ) {
                engine::logError("hero %d: starting equipment %d has no template; skipped", ObjId, id);
                continue;
            }
            if (SpriteEquip* item = SpriteEquip::create(templ)) putOnEquip2(item);
        }
        saveBodyEquipData();
        readDBData();
        updataPro(1);
    }
    initSkillTX();
    initFrozen();
}

void SpriteHero::initProperty() {
    readDBData();
    updataPro(0);
    IsActivate = true;
}

// ---- states ----

void SpriteHero::setState(int state) {
    // Any state change restarts the one-second count that doWalk uses.
    walkTimer = 0.f;
    SpriteBase::setState(state);
    switch (state) {
        case kStand:
        case kStand2:
            comboCount = 0;
            // Standing is always on the ground line: the frame-stepped rise
            // and fall of a jump (attack) or an air hit can leave a point or
            // so at 50 frames a second against the armature's 60.
            setPositionY(kGroundY);
            break;
        case kWalk:
            SpeedNum = kWalkSpeed;
            break;
        case kRun:
            SpeedNum = kRunSpeed;
            break;
        case kDie:
            GameScene::_SwingCount += 1;
            break;
        case kSkillShow:
            if (GameRun* run = getGameRun()) {
                // Pauses the battle for the skill's introduction; doSkillShow lifts the pause when
                // the movement ends.
                run->setSkillShowPause(true);
                if (GameScene* scene = run->getGameScene())
                    if (LayerEffe* effe = scene->getLayerEffe()) effe->showHSkillWord(this, skillIndex);
            }
            break;
        case kJumpAttack:
            setPositionY(kGroundY);
            break;
        default:
            // Entering a cast state launches the effects of that skill, so kCallSkill + 2 starts
            // list 2.
            if (isCasting(state)) callSkillTX(state - kCallSkill);
            break;
    }
    playState(state);
    if (shadow) {
        // The shadow is a second armature and has to be given the same movement and facing as the
        // body, or the two drift apart.
        shadow->play(state);
        shadow->setScaleX(float(Dir));
        // A flat, translucent mirror image at the feet.
        shadow->setScaleY(-kShadowScaleY);
        shadow->setColor(engine::Color3B(0, 0, 0));
        shadow->setOpacity(kShadowOpacity);
    }
}

// A hero without an armature counts as finished at once, so no state can wait forever on a
// movement that does not exist.
bool SpriteHero::movementEnded() const { return !armature || isActionOver(); }

bool SpriteHero::logicUpdate(float dt) {
    SpriteBase::logicUpdate(dt);
    if (IsControl) {
        // While hurt or frozen, the player's hero takes no new orders; the ones cleared at the end
        // of the last frame stay 0.
        if (CurState != kHurt1 && CurState != kHurt2 && CurState != kAirHurt && !IsFrozen) getActionType();
    } else {
        // The AI decides only in the three free states. In the middle of an attack it gives no new
        // order, and the combo lives on the presses stored in attPressCount.
        if ((CurState == kStand || CurState == kWalk || CurState == kRun) && !IsFrozen) getRandomActionType();
        if (!IsFrozen) {
            if (Script::isInScriptRunning()) {
                getScriptActionType();
            } else {
                attRunUpdate(dt);
                if (IsAtt) getNearbyEnemy();
            }
        }
    }

    switch (CurState) {
        case kStand:
        case kStand2:
            doStand();
            break;
        case kWalk:
            doWalk(dt);
            break;
        case kRun:
            doRun(dt);
            break;
        case kRunAttack:
            doRunAttack();
            break;
        case kRunStop:
            doRunStop();
            break;
        case kHurt1:
            doStandHurt1();
            break;
        case kHurt2:
            doStandHurt2();
            break;
        case kCounter:
            doCounter();
            break;
        case kDie:
            doStandDie();
            break;
        case kStandUp:
            doStandUp();
            break;
        case kSkillShow:
            doSkillShow();
            break;
        case kJumpPrepare:
            doJumpPrepare();
            break;
        case kJumpUp:
            doJumpUp();
            break;
        case kJumpDown:
            doJumpDown();
            break;
        case kJumpAttack:
            doJumpAttack();
            break;
        case kLand:
            doLand();
            break;
        case kAirHurt:
            doAirHurt();
            break;
        case kDongHua1:
            doDongHua1();
            break;
        case kDongHua2:
            doDongHua2();
            break;
        default:
            // The six combo attacks are consecutive states starting at kAttack1, and the four
            // casts likewise start at kCallSkill.
            if (CurState >= kAttack1 && CurState < kAttack1 + 6)
                doStandAttack();
            else if (isCasting(CurState))
                doCallSkill();
            break;
    }

    if (IsControl)
        resumeActionType();
    else
        resumeRandomActionType();
    limitBound();
    keyMoveFrame();
    // The hurt window, the cooldowns and the freeze stand still once HP is gone.
    if (pro_ && pro_[kProHP] > 0.f) {
        updataHurtTime(dt);
        upgradeSkillTime(dt);
        frozenUpdate(dt);
    }
    return true;
}

void SpriteHero::limitBound() {
    const engine::Rect& r = GameScene::limitRect;
    // No level (a hub page, a bare test) sets no limits.
    if (r.size.width <= 0.f || r.size.height <= 0.f) return;
    engine::Vec2 p = getPosition();
    // With a limit from 2000 to 3000, an x of 1950 becomes 2000 and 3100 becomes 3000.
    p.x = std::fmin(std::fmax(p.x, r.origin.x), r.origin.x + r.size.width);
    p.y = std::fmin(std::fmax(p.y, r.origin.y), r.origin.y + r.size.height);
    setPosition(p);
}

// ---- orders ----

void SpriteHero::getActionType() {
    preMoveOrder = moveOrder;
    preAttOrder = attOrder;
    moveOrder = GameRun::getMoveOrder();
    attOrder = GameRun::getAttOrder();
}

void SpriteHero::resumeActionType() {
    moveOrder = 0;
    attOrder = 0;
    // Clearing the shared attack order makes one press act for one frame only. The shared move
    // order is left alone, so a held direction is read again on the next frame.
    GameRun::setAttOrder(0);
}

void SpriteHero::resumeRandomActionType() {
    moveOrder = 0;
    attOrder = 0;
}

void SpriteHero::doRandomAttAndRun() {
    // One draw sets both flags, so exactly one of them is true afterwards; both false means that
    // no choice has been made yet.
    IsAtt = Tools::isHappened(AttPro, 100);
    IsRun = !IsAtt;
}

void SpriteHero::setResumeRandomAttAndRun() {
    IsAtt = false;
    IsRun = false;
    AttPro = 70;
    doRandomAttAndRun();
    AttRunTime = 10.f;
}

void SpriteHero::attRunUpdate(float dt) {
    if (AttRunTime > 0.f) {
        AttRunTime -= dt;
        // The chance to attack falls in a straight line over ten seconds: 70 with 10 s left, 50
        // with 5 s and 30 at the end. setResumeRandomAttAndRun starts it over when the hero has
        // caught up with the leader.
        AttPro = int(AttRunTime * 40.f / 10.f + 30.f);
        if (AttRunTime <= 0.f) {
            AttRunTime = 0.f;
            AttPro = 30;
        }
    }
}

SpriteHero* SpriteHero::findLeader() const {
    GameRun* run = getGameRun();
    if (!run) return nullptr;
    SpriteHero* leader = run->getCurHero();
    // The current hero has no leader, and followLeader does nothing on null.
    return leader == this ? nullptr : leader;
}

void SpriteHero::followLeader(bool allowReset) {
    SpriteHero* leader = findLeader();
    if (!leader) return;
    const float d = std::fabs(leader->getPositionX() - getPositionX());
    // Farther than kFollowNear but not beyond kFollowFar, neither branch runs and the order stays
    // 0 from the last reset, so the companion does not jitter around a single threshold. Close up
    // it copies the leader's facing.
    if (d <= kFollowNear) {
        moveOrder = 0;
        attOrder = 0;
        setDir(leader->getDir());
        if (allowReset) setResumeRandomAttAndRun();
    } else if (d > kFollowFar) {
        setDir(getDirFaceWith(leader->getPosition()));
        moveOrder = Dir == 1 ? kOrderRunRight : kOrderRunLeft;
    }
}

void SpriteHero::getRandomActionType() {
    if (!IsAtt && !IsRun) doRandomAttAndRun();
    preMoveOrder = moveOrder;
    preAttOrder = attOrder;
    if (IsAtt) {
        GameRun* run = getGameRun();
        SpriteBase* enemy = run ? run->getViewEnemy(this) : nullptr;
        if (enemy) {
            setDir(getDirFaceWith(enemy->getPosition()));
            // In reach, a first draw may choose one of the four skills, and a skill still cooling
            // down turns into a plain attack. If that draw misses, a second one decides on a plain
            // attack, and if both miss the hero idles for this frame. Out of reach it runs at the
            // enemy.
            if (std::fabs(enemy->getPositionX() - getPositionX()) <= kAttackReach) {
                if (Tools::isHappened(10, 100)) {
                    const int k = int(gamerandom::next() % 4);
                    if (judgeSkillTime(k)) {
                        attOrder = kOrderSkill0 + k;
                    } else {
                        attOrder = kOrderAttack;
                        // Ten stored presses are more than the five that doStandAttack needs to
                        // play all six attacks; the rest are dropped when the chain ends.
                        attPressCount = 10;
                    }
                } else if (Tools::isHappened(90, 100)) {
                    attOrder = kOrderAttack;
                    attPressCount = 10;
                }
                doRandomAttAndRun();
            } else {
                moveOrder = Dir == 1 ? kOrderRunRight : kOrderRunLeft;
            }
            return;
        }
    }
    followLeader(true);
}

void SpriteHero::getScriptActionType() {
    // During a script a companion may follow the leader but never attacks, and the attack-or-run
    // timer is not reset.
    attOrder = 0;
    followLeader(false);
}

void SpriteHero::getNearbyEnemy() {
    GameRun* run = getGameRun();
    SpriteBase* e = run ? run->getViewEnemy(this) : nullptr;
    // Only ordinary enemies are remembered; any other class gives null, and doStandAttack then
    // keeps its facing between blows.
    nearbyEnemy = (e && e->getClassId() == kClassEnemy) ? e : nullptr;
}

void SpriteHero::adjustDir() {
    if (isLeftOrder(moveOrder))
        setDir(-1);
    else if (isRightOrder(moveOrder))
        setDir(1);
}

void SpriteHero::moveOrderLogic() {
    adjustDir();
    if (moveOrder == 0) {
        // A run passes through its stopping movement, while other states that call this, such as a
        // finished run attack, go straight to standing.
        if (CurState != kStand && CurState != kStand2) setState(CurState == kRun ? kRunStop : kStand);
        return;
    }
    if (isMoveOrder(moveOrder)) {
        // The check keeps a held direction from restarting the run movement on each frame.
        if (CurState != kRun) setState(kRun);
    } else if (moveOrder == kOrderJump) {
        if (CurState == kStand || CurState == kStand2 || CurState == kWalk || CurState == kRun) {
            moveOrder = 0;
            setState(kJumpPrepare);
        }
    }
    faceArmature(Dir);
    if (shadow) shadow->setScaleX(float(Dir));
}

// ---- handlers ----

void SpriteHero::doStand() {
    moveOrderLogic();
    // Attack orders are looked at after movement, so they replace a run that moveOrderLogic has
    // just begun: direction plus attack in the same frame ends in kRunAttack.
    if (attOrder == kOrderAttack) {
        if (isMoveOrder(moveOrder))
            setState(kRunAttack);
        else if (moveOrder == kOrderJump)
            setState(kJumpAttack);
        else
            setState(kAttack1);
    } else if (isSkillOrder(attOrder)) {
        skillIndex = attOrder - kOrderSkill0;
        setState(kSkillShow);
    }
}

void SpriteHero::doWalk(float dt) {
    setPositionX(getPositionX() + SpeedNum * dt * float(Dir));
    walkTimer += dt;
    if (walkTimer >= 1.f) {
        walkTimer = 0.f;
        // After a second of walking the order moves up by 8, for instance from 3 to 11. GameRun's
        // copy is raised as well, because getActionType would otherwise read the old value back on
        // the next frame.
        GameRun::setMoveOrder(GameRun::getMoveOrder() + 8);
        moveOrder += 8;
    }
    moveOrderLogic();
    if (attOrder == kOrderAttack) {
        setState(moveOrder == kOrderJump ? kJumpAttack : kAttack1);
    } else if (isSkillOrder(attOrder)) {
        skillIndex = attOrder - kOrderSkill0;
        setState(kSkillShow);
    }
}

void SpriteHero::doRun(float dt) {
    // The step uses the facing from before this frame's order; a turn shows in the position one
    // frame later.
    setPositionX(getPositionX() + SpeedNum * dt * float(Dir));
    moveOrderLogic();
    if (attOrder == kOrderAttack) {
        if (moveOrder == kOrderJump)
            setState(kJumpAttack);
        else if (isMoveOrder(moveOrder))
            setState(kRunAttack);
        else
            setState(kAttack1);
    } else if (isSkillOrder(attOrder)) {
        skillIndex = attOrder - kOrderSkill0;
        setState(kSkillShow);
    }
}

void SpriteHero::doRunAttack() {
    // With a direction still held the hero runs on, otherwise it returns to standing.
    if (movementEnded()) moveOrderLogic();
}

void SpriteHero::doRunStop() {
    if (movementEnded()) setState(kStand);
}

void SpriteHero::doStandAttack() {
    // A skill breaks into the combo at once, without waiting for the blow to end.
    if (isSkillOrder(attOrder)) {
        skillIndex = attOrder - kOrderSkill0;
        setState(kSkillShow);
        return;
    }
    if (attOrder == kOrderAttack) {
        if (moveOrder == kOrderJump) {
            setState(kJumpAttack);
            return;
        }
        // Presses during a blow are stored. One that arrives on the frame the blow ends moves the
        // chain on directly, wraps from the sixth attack to the first and discards the stored
        // ones.
        attPressCount += 1;
        if (!movementEnded()) return;
        attPressCount = 0;
        comboCount = comboCount >= 5 ? 0 : comboCount + 1;
        adjustDir();
        setState(kAttack1 + comboCount);
        return;
    }
    if (!movementEnded()) return;
    // Without a fresh press, each finished blow uses up one stored press. Two presses during
    // kAttack1 lead to the second and third attacks, and then the hero stands. After the sixth
    // attack the chain closes and leftovers are dropped.
    if (attPressCount <= 0) {
        setState(kStand);
        return;
    }
    if (!IsControl && nearbyEnemy) setDir(getDirFaceWith(nearbyEnemy->getPosition()));
    attPressCount -= 1;
    comboCount += 1;
    if (comboCount < 6) {
        adjustDir();
        setState(kAttack1 + comboCount);
    } else {
        comboCount = 0;
        attPressCount = 0;
        setState(kStand);
    }
}

void SpriteHero::doStandHurt1() {
    if (movementEnded()) setState(kStand);
}

void SpriteHero::doStandHurt2() {
    // Emptying the hurt total throughout the knock-down makes the next hit count from zero.
    HurtValue = 0.f;
    HurtTime = 0.f;
    if (movementEnded()) setState(kStandUp);
}

void SpriteHero::doStandDie() {
    // IsLogin doubles as a run-once guard: it is cleared below, so the screen effect and the
    // exchange of hero data happen a single time per death.
    if (!movementEnded() || !IsLogin) return;
    setPositionY(kGroundY);
    setIsLogin(false);
    setBlankScreenFrameZero();
    if (GameRun* run = getGameRun()) run->UIDataExchangeHeroInfo();
}

void SpriteHero::doStandUp() {
    if (movementEnded()) setState(kStand);
}

void SpriteHero::doSkillShow() {
    if (!movementEnded()) return;
    if (GameRun* run = getGameRun()) run->setSkillShowPause(false);
    // The cooldown starts here, after the introduction, and before setState launches the effects.
    setSkillTime(skillIndex);
    setState(kCallSkill + skillIndex);
}

void SpriteHero::doCallSkill() {
    if (movementEnded()) setState(kStand);
}

void SpriteHero::doJumpPrepare() {
    if (movementEnded()) setState(kJumpUp);
}

void SpriteHero::doJumpUp() {
    if (attOrder == kOrderAttack) attPressCount += 1;
    if (!movementEnded()) return;
    // An attack pressed at any moment of the rise takes effect only when the rise ends, and
    // replaces the fall.
    if (attPressCount > 0) {
        attPressCount = 0;
        setState(kJumpAttack);  // back on the ground line
    } else {
        setState(kJumpDown);
    }
}

void SpriteHero::doJumpDown() {
    if (movementEnded()) setState(kLand);
}

void SpriteHero::doJumpAttack() {
    if (movementEnded()) setState(kStand);
}

void SpriteHero::doLand() {
    if (movementEnded()) setState(kStand);
}

void SpriteHero::doAirHurt() {
    if (!movementEnded()) return;
    // Death or getting up is decided when the airborne movement is over, from the HP at that
    // moment.
    setState(pro_ && pro_[kProHP] <= 0.f ? kDie : kStandUp);
}

// ---- damage ----

int SpriteHero::getDirFaceWith(engine::Vec2 point) const { return getPositionX() > point.x ? -1 : 1; }

void SpriteHero::hurtBy(SpriteBase* attacker, float multiplier, int kind) {
    (void)kind;
    // A dead hero ignores further hits, and without attributes there is nothing to calculate with.
    if (CurState == kDie || !pro_) return;
    float damage = 0.f;
    int element = 0;
    engine::Vec2 point = getPosition();
    if (attacker) {
        const int cls = attacker->getClassId();
        if ((cls == kClassEnemy || cls == kClassBoss) && attacker->getPro()) {
            damage = attacker->getPro()[kProAtt];
            element = int(attacker->getPro()[kProShuXing]);
            point = attacker->getPosition();
        }
#ifdef JW_BOSS_SKILL_ACTORS
        else if (cls == kClassBossSkill) {
            auto* skill = static_cast<SpriteBossSkill*>(attacker);
            damage = skill->getAttCount();
            element = skill->getNature();
            point = skill->getOwner() ? skill->getOwner()->getPosition() : attacker->getPosition();
        }
#endif
    }
    damage = applyElement(damage, element, pro_[kProShuXing]);
    // The defence rate is a fraction: 100 damage at a rate of 0.2 leaves 80, and a multiplier of
    // 1.5 then makes it 120. A multiplier of 0 or less is ignored.
    if (pro_[kProDefRate] > 0.f) damage -= damage * pro_[kProDefRate];
    if (multiplier > 0.f) damage *= multiplier;
    addHP(-damage);
    // While getIsShiWan() holds, a deadly hit leaves 1 HP, so the death branches below are not
    // reached.
    if (GameData::getInstance()->getIsShiWan() && pro_[kProHP] <= 0.f) pro_[kProHP] = 1.f;
    doAddHurtVal(damage);
    // Thresholds apply to the sum of recent hits, not to one blow. With limits of 50 and 120, two
    // hits of 30 give 60 and a flinch, and a further 70 gives 130 and a knock-down. A cast is not
    // interrupted by either.
    if (HurtValue >= pro_[kProHurt1] && !isCasting(CurState)) {
        setDir(getDirFaceWith(point));
        if (pro_[kProHP] <= 0.f)
            setState(kDie);
        else
            setState(HurtValue < pro_[kProHurt2] ? kHurt1 : kHurt2);
    }
    TintValue = kHurtTintFrames;
    if (pro_[kProHP] <= 0.f) {
        // Catches a death during a cast or below the first threshold. The state check avoids
        // entering kDie twice, which would raise _SwingCount twice.
        if (CurState != kDie) setState(kDie);
        fighter::playDieSound(0, ObjId);
    }
}

void SpriteHero::addHP(float delta) { SpriteBase::addHP(delta); }

void SpriteHero::addMP(float delta) { SpriteBase::addMP(delta); }

void SpriteHero::doAddHurtVal(float damage) {
    HurtValue += damage;
    // Each hit restarts the window, and updataHurtTime forgets the sum only once the window has
    // run out without another hit.
    HurtTime = kHurtWindow;
    if (GameRun* run = getGameRun())
        run->heroHurtNumber(int(damage), engine::Vec2(getPositionX(), getPositionY() + 200.f));
}

void SpriteHero::updataHurtTime(float dt) {
    HurtTime -= dt;
    if (HurtTime <= 0.f) {
        HurtValue = 0.f;
        HurtTime = 0.f;
    }
}

void SpriteHero::keyAttackFrame(float multiplier, int kind) {
    if (GameRun* run = getGameRun()) run->attCollision(this, multiplier, kind);
}

bool SpriteHero::isFrozenType() {
    return CurState < kDongHua1 && CurState != kDie && pro_ && pro_[kProHP] > 0.f;
}

// Lists 0 to 2 only: the fourth skill's effects go on through a hit-stop.
void SpriteHero::setSplitPause(bool pause) {
    for (int i = 0; i < 3; ++i) skillfx::pauseAll(skillEffects[i], pause);
}

// ---- skills ----

void SpriteHero::initSkillTX() {
    for (auto& list : skillEffects) list.clear();
#ifdef JW_HERO_SKILL_ACTORS
    // Makes one actor per effect movement of each skill. They have no parent yet; addHeroSkill
    // attaches them later.
    for (int i = 0; i < kSkillCount; ++i)
        for (const std::string& name : skillfx::effectMovements(*this, i))
            if (SpriteHeroSkill* skill = SpriteHeroSkill::create(this, i, name))
                skillEffects[i].pushBack(skill);
#endif
}

void SpriteHero::callSkillTX(int index) {
    if (index < 0 || index >= kSkillCount) return;
#ifdef JW_HERO_SKILL_ACTORS
    skillfx::launchAll(skillEffects[index], getPosition());
#endif
}

void SpriteHero::addHeroSkill() {
    engine::Node* parent = getParent();
    // Call this once the hero itself is in the scene, since the effects become its siblings.
    // Repeated calls are harmless, because attached effects are skipped.
    if (!parent) return;
    for (auto& list : skillEffects)
        for (SpriteHeroSkill* skill : list)
            if (!skill->getParent()) parent->addChild(skill, 1, 5);
}

bool SpriteHero::isSkillEffeActionOver(int index) const {
    // An index out of range counts as over, so a caller waiting on it is not held up.
    return index < 0 || index >= kSkillCount || skillfx::allEnded(skillEffects[index]);
}

bool SpriteHero::judgeSkillTime(int index) const {
    // The exact comparison with 0 works because the countdown and setSkillTimeValue both clamp
    // negative values to exactly 0.
    return index >= 0 && index < kSkillCount && skillTime[index] == 0.f;
}

void SpriteHero::setSkillTime(int index) {
    if (index >= 0 && index < kSkillCount) skillTime[index] = _maxSkillTime[index];
}

float SpriteHero::getSkillTime(int index) const {
    return index >= 0 && index < kSkillCount ? skillTime[index] : 0.f;
}

void SpriteHero::setSkillTimeValue(int index, float seconds) {
    if (index >= 0 && index < kSkillCount) skillTime[index] = seconds < 0.f ? 0.f : seconds;
}

void SpriteHero::upgradeSkillTime(float dt) {
    for (float& t : skillTime) {
        if (t > 0.f) {
            t -= dt;
            // With 0.01 s left and a frame of 0.02 s the timer would reach -0.01, and
            // judgeSkillTime would never see the skill as ready.
            if (t < 0.f) t = 0.f;
        }
    }
}

const engine::RefVector<SpriteHeroSkill>& SpriteHero::getSkillEffects(int index) const {
    // A lasting empty list lets a bad index still return a valid reference.
    static const engine::RefVector<SpriteHeroSkill> empty;
    return index >= 0 && index < kSkillCount ? skillEffects[index] : empty;
}

std::vector<SpriteBase*> SpriteHero::getSkillList(int index) const {
    std::vector<SpriteBase*> out;
    // The pointers are not retained; they hold only as long as skillEffects keeps the actors.
    for (SpriteHeroSkill* skill : getSkillEffects(index)) out.push_back(skill);
    return out;
}

void SpriteHero::doFuHuo() {
    bonusAttrPer = 0.5f;
    updataPro(0);
    setState(kStand);
    // Undoes the logout done in doStandDie, and kStand above has already put the hero back on the
    // ground line. Control returns only to the hero that GameRun names as current; any other goes
    // on as a companion.
    setIsLogin(true);
    if (GameRun* run = getGameRun()) setIsControl(run->getCurHero() == this);
    GameScene::_isFail = false;
    GameScene::_isWin = false;
}
