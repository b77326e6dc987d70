/*
 * Carries the behaviour battle actors share: armature playback, state changes, hit and magic
 * points, hurt tint, script scanning and pausing. Armature events arrive through the callbacks
 * bound in adoptArmature and update the movement flags that the frame logic reads. logicUpdate is
 * the per-frame entry and holds the tint back while a script scan is due. The battle controller
 * and the script scanner are reached through hooks shared by all actors, and without a controller
 * no scan takes place.
 */
#include "battle/SpriteBase.h"

#include <cmath>

#include "app/globals_data.h"
#include "engine/armature/armature.h"
#include "engine/core/log.h"
#include "engine/render/draw_node.h"
#include "script/Script.h"

namespace {

// A function-local static is built on first use, so hooks can be installed at any point of
// start-up.
SpriteBase::ControllerHooks& controllerHooks() {
    static SpriteBase::ControllerHooks hooks;
    return hooks;
}

SpriteBase::ScriptScanner& scriptScanner() {
    static SpriteBase::ScriptScanner scanner;
    return scanner;
}

}  // namespace

// Values form a ring of 1 to 5. With a = 2, d = 3 gives 0.75 and d = 1 gives 1.25; the ends wrap,
// so a = 5 with d = 1 gives 0.75 and a = 1 with d = 5 gives 1.25. Zero or less on either side is
// neutral, and so is a fractional d, because the comparison is exact.
float SpriteBase::elementFactor(int a, float d) {
    if (a <= 0 || d <= 0.f) return 1.f;
    const float fa = float(a);
    if (d == fa + 1.f || (a == 5 && d == 1.f)) return 0.75f;
    if (d == fa - 1.f || (a == 1 && d == 5.f)) return 1.25f;
    return 1.f;
}

// Follows the same ring as elementFactor but scales the damage itself; the two sets of conditions
// must be changed together.
float SpriteBase::applyElement(float damage, int a, float d) {
    if (a <= 0 || d <= 0.f) return damage;
    const float fa = float(a);
    // Multiply first, then divide: 100 * 75 / 100 stays exactly 75.
    if (d == fa + 1.f || (a == 5 && d == 1.f)) return damage * 75.f / 100.f;
    if (d == fa - 1.f || (a == 1 && d == 5.f)) return damage * 125.f / 100.f;
    return damage;
}

SpriteBase* SpriteBase::create(const std::string& file) {
    auto* s = new SpriteBase();
    if (s->init() && s->initWithFile(file)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

SpriteBase::SpriteBase() = default;

SpriteBase::~SpriteBase() {
    removeDebugRects();
    stalemateTargets.clear();
    frozenTargets.clear();
}

bool SpriteBase::init() { return engine::Sprite::init(); }

void SpriteBase::initData() {
    initProperty();
    setDir(1);
}

// ArmName changes and the old armature goes before the new one is created, so after a failure the
// actor has the new name and no armature.
bool SpriteBase::addArmature(const std::string& name) {
    ArmName = name;
    if (armature) {
        // The callbacks hold this actor's pointer, so they are cut before the old armature is let
        // go.
        armature->setMovementEventListener(nullptr);
        armature->setFrameEventListener(nullptr);
        armature->removeFromParent();
        armature = nullptr;
    }
    engine::Armature* arm = engine::Armature::create(name);
    if (!arm) {
        engine::logError("actor: armature \"%s\" is not loaded", name.c_str());
        return false;
    }
    adoptArmature(arm);
    return true;
}

// Does not detach an armature adopted earlier; addArmature does that before calling.
void SpriteBase::adoptArmature(engine::Armature* arm) {
    if (!arm) return;
    addChild(arm, kZArmature);
    armature = arm;
    arm->setMovementEventListener([this](engine::Armature* a, engine::MovementEventType type,
                                         const std::string& movement) { boom_end(a, type, movement); });
    arm->setFrameEventListener([this](engine::Bone* bone, const std::string& text, int origin, int current) {
        onFrameEvent(bone, text, origin, current);
    });
}

// Despite its name, IsActionIng is true once the movement has ended or completed a loop, and false
// while it first runs. RawTake counts the loops completed since the start.
void SpriteBase::boom_end(engine::Armature* arm, engine::MovementEventType type,
                          const std::string& movementName) {
    (void)arm, (void)movementName;
    switch (type) {
        case engine::MovementEventType::Start:
            RawTake = 0;
            setKeyMoveFrameZero();
            IsActionIng = false;
            break;
        case engine::MovementEventType::Complete:
            IsActionIng = true;
            break;
        case engine::MovementEventType::LoopComplete:
            IsActionIng = true;
            RawTake += 1;
            break;
    }
}

void SpriteBase::setState(int state) {
    reqState = state;
    // Both fields take the outgoing state, so they must be set before setCurState replaces it.
    preState = CurState;
    preState2 = CurState;
    setCurState(state);
}

void SpriteBase::playState(int state) {
    if (!armature) return;
    // What the movement's start event does, done at once: a state handler
    // or keyMoveFrame running before the armature's next step must not see
    // the previous movement's move or its completion.
    RawTake = 0;
    setKeyMoveFrameZero();
    IsActionIng = false;
    armature->play(state);
    faceArmature(Dir);
}

// dir becomes the whole horizontal scale: 1 faces right, -1 mirrors, and 0 would flatten the
// armature.
void SpriteBase::faceArmature(int dir) {
    if (!armature) return;
    armature->setScaleX(float(dir));
}

bool SpriteBase::logicUpdate(float dt) {
    if (GlobalsData::_isOpenDrawRect)
        drawAttContactRect();
    else if (!debugRects.empty())
        removeDebugRects();
    IfCanFrozenUpdate(dt);
    // scanScript returns true when there is nothing to scan, so the tint countdown stands still
    // during frames that belong to a scan.
    if (scanScript()) hurtTint();
    return true;
}

void SpriteBase::addHP(float delta) {
    if (!pro_) return;
    pro_[kProHP] += delta;
    adjustHPMP();
}

void SpriteBase::addMP(float delta) {
    if (!pro_) return;
    pro_[kProMP] += delta;
    adjustHPMP();
}

void SpriteBase::adjustHPMP() {
    if (!pro_) return;
    if (pro_[kProHP] < 0.f) pro_[kProHP] = 0.f;
    // Only a value above the maximum is cut to a whole number: with a maximum of 150.7, 151
    // becomes 150 but 150.5 stays. Magic points are capped at the exact maximum.
    if (pro_[kProHP] > pro_[kProMaxHP]) pro_[kProHP] = std::trunc(pro_[kProMaxHP]);
    if (pro_[kProMP] < 0.f) pro_[kProMP] = 0.f;
    if (pro_[kProMP] > pro_[kProMaxMP]) pro_[kProMP] = pro_[kProMaxMP];
}

// An actor without attributes does not count as dead.
bool SpriteBase::isDead() const { return pro_ != nullptr && pro_[kProHP] <= 0.f; }

void SpriteBase::hurtTint() {
    if (TintValue <= 0) return;
    if (armature) {
        // Even values show red and odd ones the normal colour, so a TintValue of 4 gives red,
        // normal, red, normal and the flicker ends untinted.
        const uint8_t v = (TintValue % 2 == 1) ? 255 : 0;
        armature->setColor(engine::Color3B(255, v, v));
        if (TintValue == 1) armature->setColor(engine::Color3B(255, 255, 255));
    }
    --TintValue;
}

void SpriteBase::setControllerHooks(const ControllerHooks& hooks) { controllerHooks() = hooks; }

const SpriteBase::ControllerHooks& SpriteBase::getControllerHooks() { return controllerHooks(); }

GameRun* SpriteBase::getGameRun() const {
    const ControllerHooks& h = controllerHooks();
    return h.find ? h.find(getParent()) : nullptr;
}

void SpriteBase::setScriptScanner(ScriptScanner scanner) { scriptScanner() = std::move(scanner); }

const SpriteBase::ScriptScanner& SpriteBase::getScriptScanner() { return scriptScanner(); }

bool SpriteBase::scanScript() {
    if (!IsLogin || ScriptType < 0 || ScriptId < 0 || !IsActivate || Script::isInScriptRunning() ||
        IsExecuteSciptOver)
        return true;
    if (!getGameRun()) return true;
    // Even with no scanner installed the result is false, so the caller still skips its tint.
    if (const ScriptScanner& scan = scriptScanner()) scan(this);
    return false;
}

// Pause is a flag, not a count: one resume ends the pause however many callers asked for it. The
// armature, and a hero's shadow, get their own calls.
void SpriteBase::setTargPase(SpriteBase* target, bool pause) {
    if (!target) return;
    target->Pause = pause;
    if (pause)
        target->pause();
    else
        target->resume();
    if (target->armature) {
        if (pause)
            target->armature->pause();
        else
            target->armature->resume();
    }
    if (target->ClassId == kClassHero) {
        if (engine::Armature* shadow = target->getShadowArmature()) {
            if (pause)
                shadow->pause();
            else
                shadow->resume();
        }
    }
}

void SpriteBase::setPauseSchedulerAndActions(bool pause) {
    setTargPase(this, pause);
    // A skill effect also freezes or releases its owner, so both stop together; other classes pass
    // the pause to setSplitPause.
    if (ClassId == kClassHeroSkill || ClassId == kClassBossSkill) {
        if (SpriteBase* owner = getOwner()) setTargPase(owner, pause);
    } else {
        setSplitPause(pause);
    }
}

bool SpriteBase::isHeroOrHeroSkill() const {
    if (ClassId == kClassHero) return true;
    if (ClassId == kClassHeroSkill) {
        // An effect counts only while it has an owner of the hero class.
        SpriteBase* owner = getOwner();
        return owner && owner->getClassId() == kClassHero;
    }
    return false;
}
