/*
 * Runs an ordinary enemy from its hidden wait in a wave to its death. Each frame logicUpdate lets
 * getActionType choose move and attack orders, then calls the handler of the current state, which
 * carries the orders out or waits for a movement to end. Blows arrive through hurtBy, which lowers
 * the hit points and picks a hurt or death state; an enemy killed in the air reaches its death
 * through the airborne handlers instead. Both death handlers end in leaveBattle, which logs the
 * enemy out and counts the kill once. Hit points, position and CurState are shared by all these
 * steps, so their order within a frame matters.
 */
#include "battle/SpriteEnemy.h"

#include <cmath>
#include <string>

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "battle/FighterCommon.h"
#include "battle/GameRun.h"
#include "battle/SpriteWave.h"
#include "data/GameRandom.h"
#include "data/Tools.h"
#include "engine/armature/armature.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "map/ObjItem.h"
#include "script/Script.h"
#if __has_include("battle_ui/LayerUiData.h")
#include "battle_ui/LayerUiData.h"
// Compiles in the enemy info display in hurtBy; without the header that step is left out.
#define JW_HAVE_UIDATA 1
#endif
#if __has_include("battle/GameEpheData.h")
#include "battle/GameEpheData.h"
// Compiles in the kill report to task 5 in leaveBattle.
#define JW_HAVE_EPHE 1
#endif

namespace {

long rnd() { return gamerandom::next(); }

bool chance(int p) { return Tools::isHappened(p, 100); }

// Type and id must both be 0 or more, so a negative value in either means no script.
bool waveHasScript(SpriteWave* w) {
    return w && w->getIsLogin() && w->getScriptType() >= 0 && w->getScriptId() >= 0;
}

}  // namespace

SpriteEnemy::SpriteEnemy() = default;
// The record lives in the member proData_, so the pointer is cleared rather than freed.
SpriteEnemy::~SpriteEnemy() { pro_ = nullptr; }

SpriteEnemy* SpriteEnemy::create(SpriteWave* wave, ObjItem* mapObject) {
    auto* e = new SpriteEnemy();
    if (e->init(wave, mapObject)) {
        e->autorelease();
        return e;
    }
    delete e;
    return nullptr;
}

bool SpriteEnemy::init(SpriteWave* waveIn, ObjItem* mapObject) {
    if (!mapObject || !SpriteBase::init()) return false;
    wave = waveIn;
    initType(mapObject);
    initData();
    initView();
    return true;
}

// The map's height is ignored: an enemy starts on the ground line. EnType, also used as object id,
// later selects the attributes, the armature and the death sound.
void SpriteEnemy::initType(ObjItem* o) {
    setPosition(o->getPX(), kGroundY);
    setClassId(o->getClassId());
    EnType = o->getType();
    setObjId(o->getType());
    EnFieldId = o->getFieldId();
    EnWave = o->getWave();
    EnView = o->getView();
    EnViewFloat = o->getViewFloat();
    EnActivation = o->getActivation();
    EnAttribute = o->getAttribute();
    EnLv = o->getLv();
    setSpeedNum(float(o->getSpeeds()));
    setChName(o->getChName());
    setHeadImageIndex(o->getHeadImageIndex());
}

void SpriteEnemy::initData() {
    // The process-wide generator is seeded once for the run (by the app or
    // the host's seed): seeding it again per enemy would give every enemy of
    // a wave the same draws and break seeded replays.
    initProperty();
    // Being hidden also marks the enemy as not yet released, which doNonactivated tests.
    setVisible(false);
}

void SpriteEnemy::initProperty() {
    proData_.fill(0.f);
    pro_ = proData_.data();
    // A level below 1 counts as 1.
    pro_[kProLevel] = float(EnLv < 1 ? 1 : EnLv);
    updataPro(0);
}

void SpriteEnemy::updataPro(int flag) {
    (void)flag;
    if (!pro_) return;
    // Hard levels make every enemy stronger by 0.4; the endless run by 0.2
    // for each wave beaten so far.
    float growth = 0.f;
    // After five endless waves the growth is 1.0; before the first wave is beaten it is 0.
    if (GlobalsData::_curFightingType == 1)
        growth = 0.4f;
    else if (GlobalsData::_curFightingType == 2)
        growth = 0.2f * float(GameScene::_endlessWaveCount);
    fighter::fillProFromPerson(pro_, 1, EnType, growth, "enemy");
}

void SpriteEnemy::initView() {
    shadowSprite = fighter::addGroundShadow(*this, 1.f);
    char name[32];
    // Types count from 0 and names from 1, so type 3 loads "enemy-04". The 0 is literal, not
    // padding: type 9 gives "enemy-010".
    std::snprintf(name, sizeof name, "enemy-0%d", EnType + 1);
    addArmature(name);
    setState(kNonactivated);
    fighter::holdFirstPose(*this);
    // Size grows slowly with the waves beaten: 10 give about 1.12, and the cap of 1.3 is reached
    // near 190. A count of 0 is left out because its power is 0, which would shrink the enemy to
    // nothing.
    if (GlobalsData::_curFightingType == 2 && GameScene::_endlessWaveCount > 0)
        ScaleSize = std::min(float(std::pow(double(GameScene::_endlessWaveCount), 0.05)), 1.3f);
    initFrozen();
    setScale(ScaleSize);
}

// A state's number is also the movement it plays, with two exceptions: waiting for release plays
// nothing, and standing for a script borrows movement 0.
void SpriteEnemy::setState(int state) {
    SpriteBase::setState(state);
    if (state == kNonactivated) return;
    playState(state == kScriptStand ? 0 : state);
}

// Decides in hurtBy whether a blow counts as hitting an airborne enemy and whether death has to
// wait for the landing.
bool SpriteEnemy::isAirState(int s) {
    return s == kHurtLift || s == kAirHurt || s == kAirUp || s == kAirDown;
}

bool SpriteEnemy::logicUpdate(float dt) {
    if (Pause) return true;
    SpriteBase::logicUpdate(dt);
    // Being frozen stops new decisions, but the state handler below still runs.
    if (!IsFrozen) getActionType();
    switch (CurState) {
        case kStand:
            doStand();
            break;
        case kWait:
            doWait();
            break;
        case kRun:
            doRun(dt);
            break;
        case kAttack1:
        case kAttack2:
        case kAttack3:
            doAttack();
            break;
        case kHurt1:
            doStandHurt1();
            break;
        case kHurt2:
            doStandHurt2();
            break;
        case kHurtLift:
            doStandHurt3();
            break;
        case kStandUp:
            doStandUp();
            break;
        case kAirHurt:
            doAirHurt();
            break;
        case kAirUp:
            doAirUp();
            break;
        case kAirDown:
            doAirDown();
            break;
        case kEndHurt:
            doEndHurt();
            break;
        case kEndUp:
            doEndUp();
            break;
        case kShow:
            doShow();
            break;
        case kDie:
            doDie();
            break;
        case kAirDie:
            doAirDie();
            break;
        case kNonactivated:
            doNonactivated();
            break;
        case kScriptStand:
            doScriptStand();
            break;
        default:
            break;
    }
    keyMoveFrame();
    // Clamping follows both the state handler and the key frame movement, so neither can leave the
    // enemy outside the level; the shadow then follows the final position.
    limitBound();
    frozenUpdate(dt);
    fighter::keepShadowOnGround(*this, shadowSprite);
    return true;
}

// Held back at the edge of the level, the enemy decides afresh.
void SpriteEnemy::limitBound() {
    // Zero becomes -1 at the next countdown, which opens the next frame to a new decision.
    if (fighter::clampXToLevel(*this)) decisionCount = 0;
}

// ---- AI ----

SpriteBase* SpriteEnemy::targetHero() const {
    GameRun* run = getGameRun();
    if (!run) return nullptr;
    SpriteBase* cur = run->getCurHeroActor();
    return fighter::nearerHero(getPositionX(), cur, fighter::otherHero(run, cur));
}

// Returns -1 for a point to the left and 1 otherwise, including a point at the same x.
int SpriteEnemy::getDirFaceWith(engine::Vec2 point) const { return getPositionX() > point.x ? -1 : 1; }

// Chooses the orders that doStand and doRun carry out. Most choices need decisionCount below 0: a
// count of 30 blocks them for 30 frames and frees them on the 31st. Until a hero is noticed the
// enemy wanders; afterwards it faces its target and approaches, backs off or attacks by distance.
void SpriteEnemy::getActionType() {
    if (!getGameRun()) return;
    preMoveOrder = moveOrder;
    preAttOrder = attOrder;
    decisionCount = std::max(decisionCount - 1, -1);
    // Reads Dir when called, so setDir has to come before it.
    const auto runOrder = [this] { return Dir == -1 ? kOrderRunLeft : kOrderRunRight; };
    const auto newCount = [] { return 30 + int(rnd() % 30); };

    if (!IsFindHero) {
        // chance comes first, so a roll is made even while the count is running; swapping the
        // operands would change the number of rolls. Once the count allows it, a frame starts a
        // run in 60% of cases, stops in 24% (60% of the remaining 40) and leaves the rest for the
        // next frame.
        if (chance(60) && decisionCount < 0) {
            decisionCount = newCount();
            setDir(rnd() % 2 == 0 ? -1 : 1);
            moveOrder = runOrder();
        } else if (chance(60) && decisionCount < 0) {
            moveOrder = kOrderNone;
            decisionCount = newCount();
        }
    }

    SpriteBase* target = targetHero();
    if (!target) return;
    const float tx = target->getPositionX();
    const float dist = std::fabs(tx - getPositionX());
    // A hero is noticed only on the side the enemy faces. This method never clears the flag again.
    if (dist < kNoticeDistance && (Dir == 1 ? tx >= getPositionX() : tx <= getPositionX())) IsFindHero = true;
    if (!IsFindHero) return;

    // With a view of 200 and a float of 30 the reach varies from 170 to 229, drawn anew each
    // frame. The test on spread avoids a modulo by zero when the float is below 0.5.
    float reach = EnView - EnViewFloat;
    if (EnViewFloat > 0.f) {
        const long spread = long(2.f * EnViewFloat);
        if (spread > 0) reach += float(rnd() % spread);
    }

    setDir(getDirFaceWith(target->getPosition()));
    if (dist > reach) {
        if (chance(30) && decisionCount < 0) {
            isRetreat = false;
            decisionCount = newCount();
            moveOrder = runOrder();
        } else if (chance(30) && decisionCount < 0) {
            moveOrder = kOrderNone;
            decisionCount = newCount();
        }
        attOrder = kOrderNone;
        return;
    }
    // Too close needs no roll. The count is set back to 30 on every such frame, so the retreat
    // carries on for a while after the distance has opened.
    if (dist <= kBackOffDistance) {
        isRetreat = true;
        decisionCount = 30;
        attOrder = kOrderNone;
        moveOrder = runOrder();
        return;
    }
    // Works from the previous frame's orders. An enemy standing with an attack order cannot take
    // the first branch again; it must first step back (10%) or drop its orders (30%), which spaces
    // out the attacks. A count of 0 allows a new choice on the next frame, while the short retreat
    // lasts 5 to 14 counts.
    const bool wasMoving = preMoveOrder != kOrderNone;
    const bool hadAttack = preAttOrder != kOrderNone;
    if ((wasMoving || !hadAttack) && chance(30) && decisionCount < 0) {
        moveOrder = kOrderNone;
        attOrder = kOrderAttack;
        decisionCount = 0;
    } else if (!wasMoving && chance(10) && decisionCount < 0) {
        isRetreat = true;
        decisionCount = 5 + int(rnd() % 10);
        attOrder = kOrderNone;
        moveOrder = runOrder();
    } else if ((wasMoving || hadAttack) && chance(30) && decisionCount < 0) {
        moveOrder = kOrderNone;
        attOrder = kOrderNone;
        decisionCount = 0;
    }
}

// Turns the move order into a state. The state is set only when it differs, so a running movement
// is not restarted every frame.
void SpriteEnemy::moveOrderLogic() {
    if (isMoveOrder(moveOrder)) {
        if (CurState != kRun) setState(kRun);
    } else if (moveOrder == kOrderNone) {
        if (CurState != kStand) setState(kStand);
    }
    // Retreating runs backwards: the enemy keeps facing its target.
    faceArmature((CurState == kRun && isRetreat) ? -Dir : Dir);
}

namespace {
// While a script runs or the battle is decided, standing enemies ignore their orders and running
// ones stop.
bool battleHeld() { return Script::isInScriptRunning() || GameScene::_isWin || GameScene::_isFail; }
}  // namespace

void SpriteEnemy::doStand() {
    if (battleHeld()) return;
    // Must come before the attack: with no move order it puts any state other than kStand back to
    // kStand, which would cancel an attack just begun.
    moveOrderLogic();
    if (attOrder == kOrderAttack && CurState != kAttack1 && CurState != kAttack2 && CurState != kAttack3)
        setState(kAttack1 + int(rnd() % 3));
}

void SpriteEnemy::doWait() {
    if (isActionOver()) setState(kStand);
}

void SpriteEnemy::doRun(float dt) {
    if (battleHeld()) {
        setState(kStand);
        return;
    }
    // At speed 120 and a 60th of a second the step is 2 points towards the facing side, or 2
    // points away from it when retreating.
    const float step = SpeedNum * dt * float(Dir);
    setPositionX(getPositionX() + (isRetreat ? -step : step));
    moveOrderLogic();
    if (attOrder == kOrderAttack && CurState != kAttack1 && CurState != kAttack2 && CurState != kAttack3)
        setState(kAttack1 + int(rnd() % 3));
}

void SpriteEnemy::doAttack() {
    if (isActionOver()) setState(kStand);
}

void SpriteEnemy::doStandHurt1() {
    if (isActionOver()) setState(kStand);
}

void SpriteEnemy::doStandHurt2() {
    if (isActionOver()) setState(kStand);
}

// The lift is moved by the velocity update until its movement ends, then snapped to the ground
// line. A deadly blow in the air leaves the state alone in hurtBy, so the switch to kAirDie is
// made here, as in doAirHurt and doAirDown.
void SpriteEnemy::doStandHurt3() {
    keyAddVelocityUpDate();
    if (!isActionOver()) return;
    setPositionY(kGroundY);
    setState(pro_ && pro_[kProHP] <= 0.f ? kAirDie : kStandUp);
}

void SpriteEnemy::doStandUp() {
    if (isActionOver()) setState(kStand);
}

void SpriteEnemy::doAirHurt() {
    if (!isActionOver()) return;
    setState(pro_ && pro_[kProHP] <= 0.f ? kAirDie : kAirUp);
}

void SpriteEnemy::doAirUp() {
    if (isActionOver()) setState(kAirDown);
}

bool SpriteEnemy::fallStep() { return fighter::fallStep(*this); }

void SpriteEnemy::doAirDown() {
    if (!fallStep()) return;
    setState(pro_ && pro_[kProHP] <= 0.f ? kAirDie : kStandUp);
}

// Start of the chain after a blow of kind 7: fall to the ground, kEndUp, kStandUp, then kStand.
void SpriteEnemy::doEndHurt() {
    if (fallStep()) setState(kEndUp);
}

void SpriteEnemy::doEndUp() {
    if (isActionOver()) setState(kStandUp);
}

void SpriteEnemy::doShow() {
    if (!isActionOver()) return;
    if (waveHasScript(wave) && Script::isInScriptRunning())
        setState(kScriptStand);
    else
        setState(kStand);
}

// Waits for the running script, the wave's own script and the current movement; an enemy without a
// wave skips the second condition.
void SpriteEnemy::doScriptStand() {
    if (!Script::isInScriptRunning() && (!wave || wave->getIsExecuteSciptOver()) && isActionOver())
        setState(kStand);
}

void SpriteEnemy::leaveBattle() {
    setIsLogin(false);
    setPositionY(kGroundY);
    // Logging out may be repeated, but the kill is reported once.
    if (killCounted_) return;
    killCounted_ = true;
#ifdef JW_HAVE_EPHE
    GameEpheData::getInstance()->addEqheTask(5, 1, true);
#endif
}

void SpriteEnemy::doDie() {
    if (getPositionY() > kGroundY) fallStep();
    // The login test keeps a finished death from splitting the armature again on later frames.
    if (!isActionOver() || !IsLogin) return;
    setVisible(false);
    leaveBattle();
    // Comes after leaveBattle, which has put the enemy on the ground line, so the pieces start
    // from there.
    armatureSplit();
}

void SpriteEnemy::doAirDie() {
    // Falls to the ground line before it leaves. The air death movement may
    // carry no gravity of its own: then it falls at one point per frame per
    // frame rather than hang in the air and hold its wave open for good.
    if (AddVelocity <= 0.f) AddVelocity = 1.f;
    const bool landed = getPositionY() <= kGroundY || fallStep();
    if (landed && IsLogin && isActionOver()) leaveBattle();
}

void SpriteEnemy::doNonactivated() {
    if (!fighter::waveLetsOut(wave)) return;
    GameRun* run = getGameRun();
    // Runs on the first release only, since the enemy is made visible further down.
    if (!isVisible()) {
        if (run) run->showArrows(true);
        setIsActivate(true);
        fighter::restartWaveRelease(wave);
    }
    SpriteBase* hero = run ? run->getCurHeroActor() : nullptr;
    if (!waveHasScript(wave) || !hero) {
        // Scatters the enemy from 500 points left of the wave's position to 499 right of it.
        setPositionX(wave->getPos().x + float(rnd() % 1000 - 500));
    } else {
        // Scripted enemies line up on alternate sides of the hero: counts 0, 1, 2 and 3 give -300,
        // 300, -330 and 330. The count is kept on the wave, so each enemy released takes the next
        // place.
        const int k = wave->getScriptCount();
        const float offset = (k % 2 == 1) ? 300.f + 30.f * float(k / 2) : -300.f - 30.f * float(k / 2);
        setPositionX(hero->getPositionX() + offset);
        wave->setScriptCount(k + 1);
    }
    setVisible(true);
    fighter::showAppearFlash(*this);
    setState(kShow);
    if (hero) setDir(getDirFaceWith(hero->getPosition()));
    faceArmature(Dir);
}

// ---- damage ----

void SpriteEnemy::hurtBy(SpriteBase* attacker, float multiplier, int kind) {
    // The hit point test matters in the air, where a killed enemy is not yet in a death state;
    // without it a further blow would pay out experience and drops again.
    if (CurState == kDie || CurState == kAirDie || !pro_ || pro_[kProHP] <= 0.f) return;
    bool critical = false;
    const float damage =
        fighter::resolveBlow(fighter::blowOf(attacker), pro_[kProShuXing], multiplier, &critical);
    if (critical) boJiEffe();

    addHP(-damage);
#ifdef JW_HAVE_UIDATA
    if (GameRun* run = getGameRun())
        if (GameScene* scene = run->getGameScene())
            if (LayerUiData* ui = scene->getLayerUiData()) ui->setEnemyInfo(this);
#endif

    // Kind 7 is tested first, so it applies in the air too; any other kind gives an airborne enemy
    // kAirHurt. On the ground kinds up to 2 share kHurt1 and higher ones are offset by 6, so kind
    // 3 becomes state 9.
    if (kind == 7)
        setState(kEndHurt);
    else if (isAirState(CurState))
        setState(kAirHurt);
    else if (kind <= 2)
        setState(kHurt1);
    else
        setState(6 + kind);

    // The total is whole, so each blow drops its fraction: 10 plus 2.7 becomes 12.
    GameScene::_shanghaiCount = int(float(GameScene::_shanghaiCount) + damage);
    hurtEffe();
    TintValue = kHurtTintFrames;

    if (pro_[kProHP] <= 0.f) {
        fighter::playDieSound(1, EnType);
        // An airborne enemy keeps its state and dies through the handlers above, but its rewards
        // are paid at once.
        if (!isAirState(CurState)) setState(kDie);
        if (GameRun* run = getGameRun()) {
            run->addHeroExp(this);
            run->dropMoney(getPosition());
            // The endless run pays experience and money only.
            if (GlobalsData::_curFightingType != 2) {
                run->dropEquip(getPosition());
                run->dropGoods(getPosition());
            }
        }
    }
}

void SpriteEnemy::hurtEffe() {
    GameRun* run = getGameRun();
    if (!run) return;
    fighter::hurtSpark(*this, run);
    run->ShangHaiEffe();
}

void SpriteEnemy::boJiEffe() {
    GameRun* run = getGameRun();
    if (!run) return;
    if (GameScene* scene = run->getGameScene()) scene->callEffe(1, false);
    run->VibrationScreen(2);
}

void SpriteEnemy::keyAttackFrame(float multiplier, int kind) {
    if (GameRun* run = getGameRun()) run->attCollision(this, multiplier, kind);
}

bool SpriteEnemy::isFrozenType() {
    // Relies on the order of the state values: everything numbered from kHurt1 to kEndUp counts,
    // provided the enemy is alive.
    return CurState >= kHurt1 && CurState <= kEndUp && pro_ && pro_[kProHP] > 0.f;
}

// ---- breaking apart ----

void SpriteEnemy::armatureSplit() {
    if (!armature) return;
    for (engine::Bone* bone : armature->getBones())
        if (bone->getDisplayNode()) bse(bone);
}

// Throws a copy of one bone's picture off the body. The copy is added to the enemy's parent
// because the enemy itself is already hidden. Bones that do not show a sprite are skipped.
void SpriteEnemy::bse(engine::Bone* bone) {
    engine::Node* parent = getParent();
    auto* shown = dynamic_cast<engine::Sprite*>(bone ? bone->getDisplayNode() : nullptr);
    if (!parent || !shown || !armature) return;
    engine::SpriteFrame* frame = shown->getSpriteFrame();
    engine::Sprite* piece = frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
    if (!piece) return;
    // The bone's place and turn in the parent's space.
    const engine::Affine toParent = getNodeToParentTransform()
                                        .concat(armature->getNodeToParentTransform())
                                        .concat(bone->getArmatureTransform());
    const engine::Vec2 start = toParent.apply({0.f, 0.f});
    piece->setPosition(start);
    piece->setRotation(-engine::radiansToDegrees(std::atan2(toParent.b, toParent.a)));
    piece->setScale(ScaleSize);
    parent->addChild(piece, getLocalZOrder());
    // Measured from the start, as the curve is relative: a piece 80 points above the ground ends
    // 51 to 110 points lower and up to 300 points to the side.
    const engine::Vec2 end{float(rnd() % 600 - 300), kGroundY - start.y + float(rnd() % 60 - 30)};
    engine::BezierConfig arc;
    arc.controlPoint1 = {end.x * 0.25f, 150.f + float(rnd() % 150)};
    arc.controlPoint2 = {end.x * 0.75f, 150.f + float(rnd() % 150)};
    arc.endPosition = end;
    // The removal comes last in the sequence, so the piece takes itself off the parent after two
    // seconds of flight, spin and fading.
    piece->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::BezierBy::create(2.f, arc),
                              engine::RotateBy::create(2.f, float(rnd() % 720 - 360)),
                              engine::FadeOut::create(2.f)),
        engine::RemoveSelf::create()));
}
