/*
 * Drives one boss through a state machine, one step per logicUpdate. While the boss stands or
 * waits, the AI writes a move order or an attack order; the stand and run handlers turn orders
 * into setState calls, and the orders are wiped before the frame ends. Entering a skill state
 * starts a cool-down and launches the effect actors of that skill. Damage arrives through hurtBy,
 * which can force the stunned or dying state from outside the handlers. initType has to run before
 * initData and initView, because they work from the kind and level it copies.
 */
#include "battle/SpriteBoss.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "battle/FighterCommon.h"
#include "battle/GameEpheData.h"
#include "battle/GameRun.h"
#include "battle/SkillActorSetup.h"
#include "battle/SpriteBossSkill.h"
#include "battle/SpriteField.h"
#include "battle/SpriteWave.h"
#include "battle_ui/LayerUiData.h"
#include "data/GameRandom.h"
#include "data/ReadData.h"
#include "data/Tools.h"
#include "engine/armature/armature.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "map/ObjItem.h"
#include "script/Script.h"

const float SpriteBoss::_maxSkillTime[SpriteBoss::kSkillCount] = {2.f, 6.f, 15.f};
const int SpriteBoss::kSkillChance[SpriteBoss::kSkillCount] = {40, 60, 80};

namespace {

long rnd() { return gamerandom::next(); }

bool levelIsOver() { return GameScene::_isWin || GameScene::_isFail; }

}  // namespace

SpriteBoss::~SpriteBoss() {
    for (auto& list : skillEffects) list.clear();
    // pro_ points into proBlock_, a member of this object. Members are gone by the time the base
    // destructor runs, so the pointer must not outlive them.
    pro_ = nullptr;
}

SpriteBoss* SpriteBoss::create(GameRun* battle, ObjItem* mapObject) {
    if (!mapObject) {
        engine::logError("boss: no map object");
        return nullptr;
    }
    auto* b = new SpriteBoss();
    if (!b->init(battle, mapObject)) {
        b->release();
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool SpriteBoss::init(GameRun* battleIn, ObjItem* mapObject) {
    if (!mapObject || !SpriteBase::init()) return false;
    battle = battleIn;
    // Comes first: the record lookup below and the attributes, armature and effects after it
    // depend on BType.
    initType(mapObject);
    // A boss kind without a record would stand on the field with no hit
    // points, never to be beaten, and hold the level open: leave it out.
    if (!ReadData::getInstance()->getPerson(2, BType)) {
        engine::logError("boss: no boss %d in data/PersonData.json; the map's boss at x %.0f is left out",
                         BType, mapObject->getPX());
        return false;
    }
    initData();
    initView();
    return true;
}

void SpriteBoss::initType(ObjItem* o) {
    setPosition(o->getPX(), kGroundY);
    // Remembers the spawn point, because activate puts the boss back there when it appears.
    Pos = getPosition();
    setClassId(o->getClassId());
    BType = o->getType();
    setObjId(o->getType());
    BFieldId = o->getFieldId();
    BWave = o->getWave();
    BView = o->getView();
    BViewFloat = o->getViewFloat();
    BActivation = o->getActivation();
    BAttribute = o->getAttribute();
    BLv = o->getLv();
    setSpeedNum(float(o->getSpeeds()));
    BView2 = o->getView2();
    BViewFloat2 = o->getViewFloat2();
    BView3 = o->getView3();
    BViewFloat3 = o->getViewFloat3();
    BYunHp = o->getYunHp();
    setScriptType(o->getScriptType());
    setScriptId(o->getScriptId());
    // The HUD's boss panel shows these.
    setChName(o->getChName());
    setHeadImageIndex(o->getHeadImageIndex());
}

void SpriteBoss::initData() {
    // The process-wide generator is seeded once for the run (by the host, from
    // the clock or its --seed): seeding it again here would make seeded runs
    // unrepeatable.
    initProperty();
    setVisible(false);
}

void SpriteBoss::initProperty() {
    // Attributes the person row does not fill stay 0 instead of keeping values from an earlier
    // call.
    std::fill(std::begin(proBlock_), std::end(proBlock_), 0.f);
    pro_ = proBlock_;
    // Levels below 1 count as 1. The level goes into the block before updataPro, which hands on
    // the block and the kind but no separate level.
    pro_[kProLevel] = float(BLv < 1 ? 1 : BLv);
    updataPro(0);
}

void SpriteBoss::updataPro(int flag) {
    (void)flag;
    if (!pro_) return;
    // Hard levels make a boss stronger by 0.4; the endless run leaves it be.
    fighter::fillProFromPerson(pro_, 2, BType, GlobalsData::_curFightingType == 1 ? 0.4f : 0.f, "boss");
}

void SpriteBoss::initView() {
    shadowSprite = fighter::addGroundShadow(*this, 1.6f);
    // Armature names count from 1 while kinds count from 0: kind 0 uses BOSS-1.
    addArmature("BOSS-" + std::to_string(BType + 1));
    // Plays no movement, so the pose is set separately by the next call.
    setState(kNonactivated);
    fighter::holdFirstPose(*this);
    initSkillTX();
    initFrozen();
}

// Builds the effect actors once, up front, so that using a skill only has to launch them. The
// lists are emptied first, so a second call replaces the actors instead of doubling them. An
// effect that cannot be created is left out and the others still work.
void SpriteBoss::initSkillTX() {
    for (auto& list : skillEffects) list.clear();
    for (int i = 0; i < kSkillCount; ++i)
        for (const std::string& name : skillfx::effectMovements(*this, i))
            if (SpriteBossSkill* fx = SpriteBossSkill::create(this, i, name)) skillEffects[i].pushBack(fx);
}

void SpriteBoss::clearSkillEffects() {
    for (auto& list : skillEffects) list.clear();
}

const engine::RefVector<SpriteBossSkill>& SpriteBoss::getSkillEffects(int i) const {
    // A shared empty list gives callers with a bad index a reference that stays valid.
    static const engine::RefVector<SpriteBossSkill> kNone;
    return (i >= 0 && i < kSkillCount) ? skillEffects[i] : kNone;
}

void SpriteBoss::setState(int state) {
    SpriteBase::setState(state);
    if (state >= kSkill0 && state <= kSkill2) {
        // The cool-down starts when the attack begins, not when it ends. It is taken from
        // AttSkillId while the effects are taken from the state, so the two must agree; the
        // handlers here ensure that by entering kSkill0 + AttSkillId.
        setSkillTime(AttSkillId);
        callSkillTX(state - kSkill0);
    }
    playMovementForState(state);
}

void SpriteBoss::playMovementForState(int state) {
    if (state == kNonactivated) return;
    playState(state == kScriptStand ? 0 : state);
}

bool SpriteBoss::logicUpdate(float dt) {
    // A pause stops everything below, cool-downs and stun time included.
    if (Pause) return true;
    SpriteBase::logicUpdate(dt);
    // The AI decides before the state handlers run, so an order given here is acted on in the same
    // frame. A boss that is running, attacking or stunned makes no new choice.
    if ((CurState == kStand || CurState == kWait) && !IsFrozen) getActionType();
    switch (CurState) {
        case kStand:
            doStand(dt);
            break;
        case kWait:
            doWait(dt);
            break;
        case kRun:
            doRun(dt);
            break;
        case kSkill0:
        case kSkill1:
        case kSkill2:
            doCallSkill(dt);
            break;
        case kHurtStop:
            doHurtStop(dt);
            break;
        case kShow:
            doShow(dt);
            break;
        case kDie:
            doDie(dt);
            break;
        case kNonactivated:
            doNonactivated(dt);
            break;
        case kScriptStand:
            doScriptStand(dt);
            break;
        default:
            break;
    }
    keyMoveFrame();
    // Has to follow the handlers: doRun compares the unclamped position with the level's edge to
    // notice that a walk is blocked.
    limitBound();
    upgradeSkillTime(dt);
    HurtUpDate(dt);
    // Orders last one frame. Left standing, an old attack order could fire again on the next
    // return to stand.
    resumeActionType();
    // The ice plays on while the pose holds; the timeline runs on beneath it.
    frozenUpdate(dt);
    fighter::keepShadowOnGround(*this, shadowSprite);
    return true;
}

void SpriteBoss::limitBound() { fighter::clampXToLevel(*this); }

// ---- AI ----

void SpriteBoss::getActionType() {
    GameRun* run = battle ? battle : getGameRun();
    if (!run) return;
    SpriteBase* cur = run->getCurHeroActor();
    getActionTypeFor(cur, fighter::otherHero(run, cur));
}

void SpriteBoss::getActionTypeFor(SpriteBase* cur, SpriteBase* next) {
    preMoveOrder = moveOrder;
    preAttOrder = attOrder;
    const float x = getPositionX();
    SpriteBase* target = fighter::nearerHero(x, cur, next);
    if (!target) return;
    const float dx = std::fabs(target->getPositionX() - x);

    const float views[kSkillCount] = {BView, BView2, BView3};
    const float spreads[kSkillCount] = {BViewFloat, BViewFloat2, BViewFloat3};
    int j[kSkillCount] = {0, 0, 0};
    for (int i = 0; i < kSkillCount; ++i) {
        // The spread is cut to a whole number, and anything below 1 gives no tolerance; that also
        // keeps the modulo from dividing by zero. A spread of 50 yields 0 to 49.
        const long whole = spreads[i] > 0.f ? long(spreads[i]) : 0;
        j[i] = whole > 0 ? int(rnd() % whole) : 0;
    }

    int chosen = -1;
    // Skills are tried in order and the first success wins, so the real odds differ from the
    // table. With all three ready, skill 0 is taken 40% of the time, skill 1 in 60% of the
    // remaining 60% (36%), skill 2 in 80% of the last 24% (about 19%), and in about 5% none is.
    for (int i = 0; i < kSkillCount && chosen < 0; ++i)
        if (judgeSkillTime(i) && Tools::isHappened(kSkillChance[i], 100)) chosen = i;

    float distance = 0.f;
    const auto faceTarget = [&] { setDir(getDirFaceWith(target->getPosition())); };
    if (chosen >= 0) {
        AttSkillId = chosen;
        distance = views[chosen];
        const float lo = views[chosen] - float(j[chosen]);
        const float hi = views[chosen] + float(j[chosen]);
        // With a view of 200 and a roll of 30, the boss attacks at once from 170 to 230 away;
        // outside that band it walks first.
        if (dx >= lo && dx <= hi) {
            isRetreat = false;
            faceTarget();
            moveOrder = kOrderNone;
            attOrder = kOrderAttack;
        } else {
            isGoto = true;
        }
    }
    if (isGoto) {
        faceTarget();
        moveOrder = Dir == -1 ? kOrderRunLeft : kOrderRunRight;
        // Too close means backing off. For a distance of 200, a hero 120 away gives a retreat of
        // 80, and one 300 away an approach of 100.
        isRetreat = dx < distance;
        attOrder = kOrderNone;
        gotoLength = std::fabs(dx - distance);
    }
}

void SpriteBoss::resumeActionType() {
    moveOrder = kOrderNone;
    attOrder = kOrderNone;
}

void SpriteBoss::moveOrderLogic() {
    // Dir keeps pointing at the hero during a retreat; only the armature is turned round, to face
    // the way the boss walks.
    faceArmature(CurState == kRun && isRetreat ? -Dir : Dir);
    if (isMoveOrder(moveOrder)) {
        if (CurState != kRun) setState(kRun);
    } else if (moveOrder == kOrderNone) {
        if (CurState != kStand) setState(kStand);
    }
}

// ---- states ----

void SpriteBoss::doStand(float dt) {
    (void)dt;
    if (Script::isInScriptRunning() || levelIsOver()) return;
    moveOrderLogic();
    // Runs after moveOrderLogic, so an attack order has the last word on the state.
    if (attOrder == kOrderAttack) setState(kSkill0 + AttSkillId);
}

void SpriteBoss::doWait(float dt) {
    (void)dt;
    if (isActionOver()) setState(kStand);
}

void SpriteBoss::doRun(float dt) {
    if (Script::isInScriptRunning() || levelIsOver()) {
        setState(kStand);
        return;
    }
    // Distance covered this frame; the same amount is taken off gotoLength below.
    const float step = SpeedNum * dt;
    setPositionX(getPositionX() + step * float(isRetreat ? -Dir : Dir));
    if (!isGoto) {
        // Without a walk target the run lasts only as long as a move order is given; with none the
        // boss drops back to stand.
        moveOrderLogic();
    } else {
        if (gotoLength > 0.f) {
            faceArmature(isRetreat ? -Dir : Dir);
            const engine::Rect& r = GameScene::limitRect;
            // Past the edge the rest of the walk is dropped, so a boss backed against the edge
            // attacks from there instead of pushing on. A limit without width counts as no limit.
            if (r.size.width > 0.f && (getPositionX() < r.getMinX() || getPositionX() > r.getMaxX()))
                gotoLength = 0.f;
            gotoLength -= step;
        }
        // A walk with nothing left to go ends here too, so a boss can never
        // keep running with no distance to count down.
        if (gotoLength <= 0.f) {
            isGoto = false;
            gotoLength = 0.f;
            isRetreat = false;
            GameRun* run = battle ? battle : getGameRun();
            // The hero may have passed the boss during the walk, so it turns again before
            // attacking.
            if (SpriteBase* hero = run ? run->getCurHeroActor() : nullptr)
                setDir(getDirFaceWith(hero->getPosition()));
            faceArmature(Dir);
            attOrder = kOrderAttack;
        }
    }
    // The state is checked again because moveOrderLogic may already have ended the run.
    if (attOrder == kOrderAttack && CurState == kRun) setState(kSkill0 + AttSkillId);
}

void SpriteBoss::doCallSkill(float dt) {
    (void)dt;
    if (isActionOver()) setState(kStand);
}

void SpriteBoss::doHurtStop(float dt) {
    (void)dt;
    if (HurtTime <= 0.f) setState(kStand);
}

void SpriteBoss::doShow(float dt) {
    (void)dt;
    if (!isActionOver()) return;
    // A negative script type or id means the boss has no script.
    const bool hasScript = ScriptType >= 0 && ScriptId >= 0 && IsActivate;
    setState(hasScript && Script::isInScriptRunning() ? kScriptStand : kStand);
}

void SpriteBoss::doScriptStand(float dt) {
    (void)dt;
    if (!Script::isInScriptRunning() && IsExecuteSciptOver && isActionOver()) setState(kStand);
}

void SpriteBoss::doDie(float dt) {
    (void)dt;
    // Cleared once the death movement is over, so the closing steps below run a single time.
    if (!IsLogin) return;
    if (getPositionY() > kGroundY) fighter::fallStep(*this);
    if (!isActionOver()) return;
    setVisible(false);
    setIsLogin(false);
    // The movement can end before the fall does; this puts the boss on the ground in any case.
    setPositionY(kGroundY);
    GameEpheData::getInstance()->addEqheTask(5, 1, true);
}

void SpriteBoss::doNonactivated(float dt) {
    (void)dt;
    GameRun* run = battle ? battle : getGameRun();
    SpriteField* field = run ? run->getCurField() : nullptr;
    // Both the field and its wave count must match what the map object asked for; until then the
    // boss stays hidden and this is tested again on each update.
    if (!field || field->getFType() != BFieldId || field->getWaveCount() != BWave) return;
    SpriteWave* wave = field->getCurWave();
    if (!fighter::waveLetsOut(wave)) return;
    run->showArrows(false);
    activate();
    fighter::restartWaveRelease(wave);
}

void SpriteBoss::activate() {
    GameRun* run = battle ? battle : getGameRun();
    setIsActivate(true);
    setPosition(Pos);
    setVisible(true);
    fighter::showAppearFlash(*this);
    if (run)
        if (GameScene* scene = run->getGameScene())
            if (LayerUiData* ui = scene->getLayerUiData()) ui->setTargBoss(this);
    if (SpriteBase* hero = run ? run->getCurHeroActor() : nullptr)
        setDir(getDirFaceWith(hero->getPosition()));
    // Comes last, so the appearing movement starts with the boss already placed, visible and
    // facing the hero.
    setState(kShow);
}

// ---- damage ----

SpriteBoss::Blow SpriteBoss::blowOf(SpriteBase* attacker) { return fighter::blowOf(attacker); }

void SpriteBoss::hurtBy(SpriteBase* attacker, float multiplier, int kind) {
    (void)kind;
    // Blows on a dying boss are ignored, so the experience below is granted once.
    if (CurState == kDie || !pro_) return;
    // A critical hit doubles the damage and shows nothing more on a boss.
    const float damage = fighter::resolveBlow(blowOf(attacker), pro_[kProShuXing], multiplier);

    addHP(-damage);
    judeHurtMax(damage);
    // The running total is a whole number and loses the fraction at each blow: 10 plus 2.7 is
    // stored as 12.
    GameScene::_shanghaiCount = int(float(GameScene::_shanghaiCount) + damage);
    hurtEffe();
    TintValue = kHurtTintFrames;

    // Tested after the stun check, so a blow that both stuns and kills ends in the dying state.
    if (pro_[kProHP] <= 0.f) {
        fighter::playDieSound(2, BType);
        setState(kDie);
        GameRun* run = battle ? battle : getGameRun();
        if (run) run->addHeroExp(this);
    }
}

void SpriteBoss::hurtEffe() { fighter::hurtSpark(*this, battle ? battle : getGameRun()); }

void SpriteBoss::keyAttackFrame(float multiplier, int kind) {
    GameRun* run = battle ? battle : getGameRun();
    if (run) run->attCollision(this, multiplier, kind);
}

bool SpriteBoss::isFrozenType() { return CurState == kHurtStop && pro_ && pro_[kProHP] > 0.f; }

void SpriteBoss::setSplitPause(bool pause) {
    for (auto& list : skillEffects) skillfx::pauseAll(list, pause);
}

// ---- stun ----

void SpriteBoss::judeHurtMax(float damage) {
    // Damage taken during a stun does not count towards the next one. With an allowance of 100,
    // blows of 60 and 50 reach 110 and stun; counting starts again from 0 when the stun ends.
    if (HurtTime > 0.f) return;
    HurtCount += damage;
    // A boss without an allowance is never stunned: with 0 every blow would
    // stun it again the moment a stun ended.
    if (BYunHp > 0 && HurtCount >= float(BYunHp)) {
        HurtTime = kHurtStopTime;
        setState(kHurtStop);
    }
}

void SpriteBoss::HurtUpDate(float dt) {
    if (HurtTime <= 0.f) return;
    HurtTime -= dt;
    if (HurtTime <= 0.f) {
        HurtCount = 0.f;
        HurtTime = 0.f;
        // The timer also runs on in a boss killed while stunned; the state check keeps it from
        // standing up again.
        if (CurState == kHurtStop) setState(kStand);
    }
}

// ---- skills ----

void SpriteBoss::callSkillTX(int i) {
    if (i < 0 || i >= kSkillCount) return;
    skillfx::launchAll(skillEffects[i], getPosition());
}

bool SpriteBoss::isSkillEffeActionOver(int i) const {
    // An index outside the skills counts as finished, so nobody waits for an effect that does not
    // exist.
    return i < 0 || i >= kSkillCount || skillfx::allEnded(skillEffects[i]);
}

// Cool-downs start at 0, so all three skills are ready when the boss first appears.
bool SpriteBoss::judgeSkillTime(int i) const { return i >= 0 && i < kSkillCount && skillTime[i] <= 0.f; }

void SpriteBoss::setSkillTime(int i) {
    if (i >= 0 && i < kSkillCount) skillTime[i] = _maxSkillTime[i];
}

float SpriteBoss::getSkillTime(int i) const { return (i >= 0 && i < kSkillCount) ? skillTime[i] : 0.f; }

void SpriteBoss::upgradeSkillTime(float dt) {
    for (float& t : skillTime)
        if (t > 0.f) t = std::max(0.f, t - dt);
}

// A point at the boss's own x gives 1.
int SpriteBoss::getDirFaceWith(engine::Vec2 point) const { return getPositionX() > point.x ? -1 : 1; }
