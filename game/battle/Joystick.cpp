/*
 * Turns touches on the stick and bound keys into orders for the current hero. Touches and
 * direction keys both become a vector that changeAngle sorts into one of eight directions, and
 * callDirectionFun passes the result to a receiver or to the hero's move order. Other bound keys
 * become button tags and run through the same buttonEvent logic as the HUD buttons. onRun
 * registers the listeners and makes the stick the active one; onDisable undoes both. While a
 * script runs, input is restricted, but letting go of the stick still brings it back to neutral.
 */
#include "battle/Joystick.h"

#include <algorithm>
#include <cmath>

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "battle/GameRun.h"
#include "battle/SpriteHero.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/touch.h"
#include "engine/render/sprite.h"
#include "script/Script.h"

using engine::KeyCode;

// ---- key bindings ----

ControlKeys& ControlKeys::instance() {
    static ControlKeys keys;
    return keys;
}

// Drops custom bindings too, since the whole map is cleared first.
void ControlKeys::setDefaults() {
    byKey_.clear();
    bind(HeroControl::Left, {KeyCode::Left, KeyCode::A});
    bind(HeroControl::Right, {KeyCode::Right, KeyCode::D});
    bind(HeroControl::Up, {KeyCode::Up, KeyCode::W});
    bind(HeroControl::Down, {KeyCode::Down, KeyCode::S});
    bind(HeroControl::Jump, {KeyCode::Space});
    bind(HeroControl::Attack, {KeyCode::J});
    bind(HeroControl::Skill0, {KeyCode::K, KeyCode::U});
    bind(HeroControl::Skill1, {KeyCode::Q, KeyCode::I});
    bind(HeroControl::Skill2, {KeyCode::E, KeyCode::O});
    bind(HeroControl::Skill3, {KeyCode::L});
    bind(HeroControl::Swap, {KeyCode::Tab});
    bind(HeroControl::Pause, {KeyCode::Enter, KeyCode::P});
}

// Replaces the control's keys rather than adding to them; an empty list leaves it unbound. A key
// belongs to one control at a time, so binding J to Jump takes it away from Attack.
void ControlKeys::bind(HeroControl control, const std::vector<KeyCode>& keys) {
    for (auto it = byKey_.begin(); it != byKey_.end();) {
        // erase returns the next entry, so the iterator is advanced by hand only when nothing was
        // removed.
        if (it->second == control)
            it = byKey_.erase(it);
        else
            ++it;
    }
    // Back keys are refused, which leaves them unbound, so the key listener lets them pass to the
    // scenes.
    for (KeyCode k : keys)
        if (k != KeyCode::None && !isBackKey(k)) byKey_[k] = control;
}

bool ControlKeys::isBackKey(KeyCode key) {
    return key == KeyCode::Back || key == KeyCode::Escape || key == KeyCode::Menu;
}

// Pass null to ask just whether the key is bound. On false the output is left untouched.
bool ControlKeys::controlOf(KeyCode key, HeroControl* control) const {
    auto it = byKey_.find(key);
    if (it == byKey_.end()) return false;
    if (control) *control = it->second;
    return true;
}

// Searches the map backwards, from control to keys. The keys come in the map's order, not in the
// order given to bind.
std::vector<KeyCode> ControlKeys::keysOf(HeroControl control) const {
    std::vector<KeyCode> out;
    for (const auto& [k, c] : byKey_)
        if (c == control) out.push_back(k);
    return out;
}

namespace {
// Ties a control to its text name and its HUD button tag. The tag is -1 for directions, which
// steer the stick and have no button here.
struct ControlInfo {
    HeroControl control;
    const char* name;
    int tag;
};
// Names count skills from one while the enum and tags count from zero: Skill0 is "skill1". Both
// name lookups read this table, so a name survives the round trip.
const ControlInfo kControls[] = {
    {HeroControl::Left, "left", -1},
    {HeroControl::Right, "right", -1},
    {HeroControl::Up, "up", -1},
    {HeroControl::Down, "down", -1},
    {HeroControl::Jump, "jump", HeroControls::kTagJump},
    {HeroControl::Attack, "attack", HeroControls::kTagAttack},
    {HeroControl::Skill0, "skill1", HeroControls::kTagSkill0},
    {HeroControl::Skill1, "skill2", HeroControls::kTagSkill0 + 1},
    {HeroControl::Skill2, "skill3", HeroControls::kTagSkill0 + 2},
    {HeroControl::Skill3, "skill4", HeroControls::kTagSkill0 + 3},
    {HeroControl::Swap, "swap", HeroControls::kTagSwap},
    {HeroControl::Pause, "pause", HeroControls::kTagPause},
};
}  // namespace

const char* ControlKeys::controlName(HeroControl control) {
    for (const ControlInfo& c : kControls)
        if (c.control == control) return c.name;
    return "";
}

// The match is exact, including case. An unknown name returns false and leaves the output as it
// was.
bool ControlKeys::controlFromName(const std::string& name, HeroControl* control) {
    for (const ControlInfo& c : kControls) {
        if (name == c.name) {
            if (control) *control = c.control;
            return true;
        }
    }
    return false;
}

int ControlKeys::buttonTag(HeroControl control) {
    for (const ControlInfo& c : kControls)
        if (c.control == control) return c.tag;
    return -1;
}

// ---- the HUD buttons' logic ----

namespace HeroControls {

// Maps a direction to the hero's move order. The lower diagonals walk like plain left and right.
void joystickMove(int direction, SpriteBase* curHero) {
    switch (direction) {
        case D_LEFT:
        case D_LEFT_DOWN:
            GameRun::setMoveOrder(SpriteHero::kOrderLeft);
            break;
        case D_RIGHT:
        case D_RIGHT_DOWN:
            GameRun::setMoveOrder(SpriteHero::kOrderRight);
            break;
        case D_LEFT_UP:
        case D_RIGHT_UP:
            // Turn only: the move order stays as it is.
            if (curHero) {
                // The hero's logical direction and its armature are turned together. Without a
                // hero the upper diagonals do nothing.
                const int dir = direction == D_LEFT_UP ? -1 : 1;
                curHero->setDir(dir);
                curHero->faceArmature(dir);
            }
            break;
        // Straight up, straight down and the neutral state end here and stop the walk.
        default:
            GameRun::setMoveOrder(SpriteHero::kOrderNone);
            break;
    }
}

// Decides whether a skill may start now: a valid index, then a hero whose remaining time for that
// skill is zero or less. The debug switch skips the hero and cooldown checks, but not the index
// check.
bool canOrderSkill(int index, SpriteBase* curHero) {
    if (index < 0 || index >= SpriteHero::kSkillCount) return false;
    if (GlobalsData::_isDebug) return true;
    // The class must be confirmed before the cast below.
    if (!curHero || curHero->getClassId() != SpriteBase::kClassHero) return false;
    return static_cast<SpriteHero*>(curHero)->getSkillTime(index) <= 0.f;
}

// Returns true when the tag is one it handles, even if the event led to no order, and false
// otherwise so the caller can deal with it.
bool buttonEvent(int tag, engine::ui::TouchEventType type, SpriteBase* curHero) {
    using T = engine::ui::TouchEventType;
    const bool began = type == T::Began;
    // A cancelled touch counts as a release; otherwise the order would stay set after the finger
    // is gone.
    const bool ended = type == T::Ended || type == T::Cancelled;
    switch (tag) {
        // A press gives no order here; releasing the button stops the walk.
        case kTagMoveLeft:
        case kTagMoveRight:
            if (ended) GameRun::setMoveOrder(SpriteHero::kOrderNone);
            return true;
        // Jump uses the same order slot as walking, so pressing replaces the walk order and
        // releasing clears it. onKeyReleased makes up for this when a direction key is still held.
        case kTagJump:
            if (began) GameRun::setMoveOrder(SpriteHero::kOrderJump);
            if (ended) GameRun::setMoveOrder(SpriteHero::kOrderNone);
            return true;
        case kTagAttack:
            if (began) GameRun::setAttOrder(SpriteHero::kOrderAttack);
            if (ended) GameRun::setAttOrder(SpriteHero::kOrderNone);
            return true;
        default:
            break;
    }
    // Skill tags are consecutive: kTagSkill0 + 2 gives index 2 and order kOrderSkill0 + 2.
    if (tag >= kTagSkill0 && tag < kTagSkill0 + SpriteHero::kSkillCount) {
        const int index = tag - kTagSkill0;
        // A press during the cooldown is ignored without feedback.
        if (began && canOrderSkill(index, curHero)) GameRun::setAttOrder(SpriteHero::kOrderSkill0 + index);
        // The attack order is cleared even if the press was ignored during the cooldown.
        if (ended) GameRun::setAttOrder(SpriteHero::kOrderNone);
        return true;
    }
    return false;
}

}  // namespace HeroControls

// ---- the joystick ----

namespace {
// A local static is built on first use, so the hooks can be set from other static initializers.
// Each hook may be empty and is tested before it is called.
Joystick::TeachHooks& teachHooks() {
    static Joystick::TeachHooks hooks;
    return hooks;
}
float clampThumb(float x) { return std::clamp(x, -Joystick::kThumbRange, Joystick::kThumbRange); }
}  // namespace

void Joystick::setTeachHooks(TeachHooks hooks) { teachHooks() = std::move(hooks); }

namespace {
Joystick* g_activeJoystick = nullptr;  // not retained; cleared when it goes
}  // namespace

Joystick* Joystick::getActive() { return g_activeJoystick; }

// Entry for keys that arrive outside the stick's own listener. The result tells whether the key is
// bound, not whether it had an effect: a bound key returns true even with no running stick.
bool Joystick::routeKey(KeyCode key, bool pressed) {
    if (!ControlKeys::instance().controlOf(key, nullptr)) return false;
    Joystick* stick = g_activeJoystick;
    if (stick && stick->isRunning()) {
        if (pressed)
            stick->onKeyPressed(key);
        else
            stick->onKeyReleased(key);
    }
    return true;
}

const Joystick::TeachHooks& Joystick::getTeachHooks() { return teachHooks(); }

// Returns an autoreleased stick, so the caller must add it to a parent or retain it. If the setup
// fails, the half-built object is released and null is returned.
Joystick* Joystick::create(engine::Node* scene, engine::Node* dot, engine::Node* background) {
    auto* stick = new Joystick();
    if (!stick->initWithJoystick(scene, dot, background)) {
        stick->release();
        return nullptr;
    }
    stick->autorelease();
    return stick;
}

Joystick* Joystick::create(engine::Node* scene, const std::string& dotFile,
                           const std::string& backgroundFile) {
    auto* stick = new Joystick();
    if (!stick->initWithJoystick(scene, dotFile, backgroundFile)) {
        stick->release();
        return nullptr;
    }
    stick->autorelease();
    return stick;
}

// The listeners' callbacks hold a bare pointer to this object, so they must be taken off the
// dispatcher before it goes.
Joystick::~Joystick() {
    onDisable();
    if (g_activeJoystick == this) g_activeJoystick = nullptr;
}

// Needs a thumb; the background is optional. On false the create functions drop the object.
bool Joystick::initWithJoystick(engine::Node* sceneIn, engine::Node* dotIn, engine::Node* backgroundIn) {
    if (!dotIn) {
        engine::logError("joystick: no thumb given");
        return false;
    }
    if (!engine::Layer::init()) return false;
    scene = sceneIn;
    // Holds the thumb while it has no parent, since removal could otherwise give up its last
    // reference. holdBg does the same for the background.
    engine::RefPtr<engine::Node> holdDot(dotIn);
    // The joystick takes the thumb's place; the thumb sits at its origin.
    if (engine::Node* parent = dotIn->getParent()) {
        // Must be read before the thumb is moved to the origin further down, or the stick would
        // lose its place on screen.
        setPosition(dotIn->getPosition());
        (void)parent;
        dotIn->removeFromParentAndCleanup(false);
    }
    // An empty sprite takes the place of a missing background, so the code below needs no null
    // case.
    engine::Node* bg = backgroundIn ? backgroundIn : engine::Sprite::create();
    engine::RefPtr<engine::Node> holdBg(bg);
    if (bg->getParent()) bg->removeFromParentAndCleanup(false);
    dot = dotIn;
    background = bg;
    addChild(background, 1);
    addChild(dot, 0);
    dot->setPosition(engine::Vec2(0.f, 0.f));
    // Comes last because the touch handlers use dot without checking it.
    onRun();
    return true;
}

bool Joystick::initWithJoystick(engine::Node* sceneIn, const std::string& dotFile,
                                const std::string& backgroundFile) {
    // A picture that fails to load gives a null thumb, which the node version reports and refuses.
    // An empty background name is allowed.
    engine::Sprite* d = engine::Sprite::create(dotFile);
    engine::Sprite* bg = backgroundFile.empty() ? nullptr : engine::Sprite::create(backgroundFile);
    return initWithJoystick(sceneIn, d, bg);
}

// Sets the radius and switches the limit on. onDisable switches it off again, so call this anew
// after a restart.
void Joystick::setDieRadius(float r) {
    DieRadius = r;
    isDieRadius = true;
}

// Hides the two pictures; the listeners stay registered and the stick still reacts.
void Joystick::setVisibleJoystick(bool visible) {
    if (background) background->setVisible(visible);
    if (dot) dot->setVisible(visible);
}

// Can be called again at any time: listeners still registered are kept, so no input is handled
// twice. The last stick to run becomes the active one.
void Joystick::onRun() {
    g_activeJoystick = this;
    engine::EventDispatcher& dispatcher = engine::Director::instance().getEventDispatcher();
    // Listeners the node's cleanup took away are made again.
    if (listener && !listener->isRegistered()) listener.reset();
    if (keyListener && !keyListener->isRegistered()) keyListener.reset();
    if (!listener) {
        listener = engine::EventListenerTouchOneByOne::create();
        // Touches the stick accepts still reach other listeners.
        listener->setSwallowTouches(false);
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
        // A cancelled touch is treated as an end, so the hero does not keep walking.
        listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
        dispatcher.addEventListenerWithSceneGraphPriority(listener.get(), this);
    }
    if (!keyListener) {
        keyListener = engine::EventListenerKeyboard::create();
        // A bound key is the battle's; the scenes never see it.
        keyListener->onKeyPressed = [this](KeyCode k, engine::Event* e) {
            // Returning before stopPropagation lets unbound keys travel on to other listeners.
            if (!ControlKeys::instance().controlOf(k, nullptr)) return;
            onKeyPressed(k);
            if (e) e->stopPropagation();
        };
        keyListener->onKeyReleased = [this](KeyCode k, engine::Event* e) {
            if (!ControlKeys::instance().controlOf(k, nullptr)) return;
            onKeyReleased(k);
            if (e) e->stopPropagation();
        };
        dispatcher.addEventListenerWithSceneGraphPriority(keyListener.get(), this);
    }
}

// Besides removing the listeners this turns off the radius limit and AutoPosition; both must be
// set again if the stick is restarted.
void Joystick::onDisable() {
    engine::EventDispatcher& dispatcher = engine::Director::instance().getEventDispatcher();
    if (listener) dispatcher.removeEventListener(listener.get());
    if (keyListener) dispatcher.removeEventListener(keyListener.get());
    listener.reset();
    keyListener.reset();
    // Another stick may have become active in the meantime, so the pointer is cleared only if it
    // is still this one.
    if (g_activeJoystick == this) g_activeJoystick = nullptr;
    isLeftArea = false;
    isDieRadius = false;
    AutoPosition = false;
}

// In the stick's own space the origin is the thumb's resting place, so the point is also the push
// vector.
engine::Vec2 Joystick::toLocal(engine::Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// Tells whether steering is allowed. Outside scripts it is; during a script the btnShowTime hook
// must exist and report more than zero.
bool Joystick::judgInScript() const {
    if (!Script::isInScriptRunning()) return true;
    const TeachHooks& hooks = teachHooks();
    return hooks.btnShowTime && hooks.btnShowTime() > 0.f;
}

// Returning true claims the touch, and its moves and end are then delivered here; false leaves it
// to others.
bool Joystick::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    (void)event;
    if (!touch || !judgInScript()) return false;
    // The stick jumps under the finger. The push is zero at that moment, so no direction is given
    // until the finger moves.
    if (AutoPosition) {
        engine::Node* parent = getParent();
        setPosition(parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation());
        return true;
    }
    const engine::Vec2 p = toLocal(touch);
    // Above the stick or far from it: another control's touch.
    if (isDieRadius && (p.y > kThumbRange || p.length() > DieRadius)) return false;
    // The thumb slides sideways only, within kThumbRange, while the direction is taken from the
    // full point.
    dot->setPosition(engine::Vec2(clampThumb(p.x), 0.f));
    // Inside FailRadius a new touch gives no direction.
    if (p.length() > FailRadius) changeAngle(p);
    return true;
}

void Joystick::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    (void)event;
    if (!touch) return;
    const engine::Vec2 p = toLocal(touch);
    if (isDieRadius) {
        // Outside the radius the stick goes neutral but keeps following the touch. With a radius
        // of 150, a finger at 160 stops the hero, and coming back to 140 steers again without a
        // new touch.
        if (p.length() >= DieRadius) {
            isLeftArea = true;
            dot->setPosition(engine::Vec2(0.f, 0.f));
            resetState();
            return;
        }
        // Checked after the outside case, so leaving the radius stops the hero even during a
        // script.
        if (!judgInScript()) return;
        // The thumb was centred while the finger was outside, so it is put back under the finger
        // before movement is added to it.
        if (isLeftArea) {
            dot->setPosition(engine::Vec2(clampThumb(p.x), 0.f));
            isLeftArea = false;
        }
    }
    // The thumb moves by the touch's delta, but the direction comes from the finger's absolute
    // position.
    setTouchDotPosition(p, dot->getPosition() + touch->getDelta());
}

void Joystick::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    (void)touch, (void)event;
    resetall();
}

void Joystick::setTouchDotPosition(engine::Vec2 touchPoint, engine::Vec2 dotPoint) {
    dot->setPosition(engine::Vec2(clampThumb(dotPoint.x), 0.f));
    // With a FailRadius of 20, a finger at (10, 5) is about 11 away and resets the stick, while
    // (30, 0) steers right. A radius of 0 switches this neutral zone off.
    if (FailRadius > 0.f && touchPoint.length() < FailRadius)
        resetState();
    else
        changeAngle(touchPoint);
}

// Sorts the push into 45 degree sectors centred on the eight directions, then reports the result
// even if it is unchanged.
void Joystick::changeAngle(engine::Vec2 p) {
    const TeachHooks& hooks = teachHooks();
    // Counting is switched off first and comes back on below only if the push fits the button
    // being taught.
    if (hooks.setIsInTimeCount) hooks.setIsInTimeCount(false);
    // The factor turns radians into degrees. A push of (40, 40) gives 45 and so D_RIGHT_UP; (-40,
    // 0) gives 180 and so D_LEFT, which is why that sector needs a range at both ends.
    const float a = std::atan2(p.y, p.x) * 57.29578f;
    // Open intervals: an angle exactly on a boundary keeps the direction.
    if (a > -22.5f && a < 22.5f)
        direction = D_RIGHT;
    else if (a > 22.5f && a < 67.5f)
        direction = D_RIGHT_UP;
    else if (a > 67.5f && a < 112.5f)
        direction = D_UP;
    else if (a > 112.5f && a < 157.5f)
        direction = D_LEFT_UP;
    else if ((a > 157.5f && a <= 180.f) || (a >= -180.f && a < -157.5f))
        direction = D_LEFT;
    else if (a > -157.5f && a < -112.5f)
        direction = D_LEFT_DOWN;
    else if (a > -112.5f && a < -67.5f)
        direction = D_DOWN;
    else if (a > -67.5f && a < -22.5f)
        direction = D_RIGHT_DOWN;
    if (hooks.curBtn && hooks.setIsInTimeCount) {
        const int btn = hooks.curBtn();
        const bool right = direction == D_RIGHT || direction == D_RIGHT_UP || direction == D_RIGHT_DOWN;
        const bool left = direction == D_LEFT_UP || direction == D_LEFT || direction == D_LEFT_DOWN;
        // The diagonals count as well: any push with a rightward part satisfies the move-right
        // button, and likewise for left.
        if ((btn == HeroControls::kTagMoveRight && right) || (btn == HeroControls::kTagMoveLeft && left))
            hooks.setIsInTimeCount(true);
    }
    callDirectionFun();
}

// directionCallback is merely informed, whereas moveReceiver takes over: when it is set, the hero
// gets no move order from here.
void Joystick::callDirectionFun() {
    if (directionCallback) directionCallback(direction);
    if (moveReceiver) {
        moveReceiver(direction);
        return;
    }
    HeroControls::joystickMove(direction, findHero());
}

// A currentHero function has priority, and its answer is final even if null. Otherwise the hero
// comes from the GameScene's controller, or is null for another kind of scene.
SpriteBase* Joystick::findHero() const {
    if (currentHero) return currentHero();
    if (auto* gs = dynamic_cast<GameScene*>(scene))
        if (GameRun* run = gs->getGameRun()) return run->getCurHero();
    return nullptr;
}

// The direction is set to neutral before it is reported, so the move order is cleared. Repeated
// calls report nothing more, but each one switches the teaching count off.
void Joystick::resetState() {
    if (direction != DEFAULT) {
        direction = DEFAULT;
        callDirectionFun();
    }
    const TeachHooks& hooks = teachHooks();
    if (hooks.setIsInTimeCount) hooks.setIsInTimeCount(false);
}

void Joystick::resetall() {
    if (dot) dot->setPosition(engine::Vec2(0.f, 0.f));
    isLeftArea = false;
    resetState();
}

// ---- keys ----

void Joystick::applyKeyDirection() {
    // Opposite keys cancel out: left with right gives 0. Left with up gives (-1, 1), an angle of
    // 135 degrees and so D_LEFT_UP.
    const float x = float(int(keyRight) - int(keyLeft));
    const float y = float(int(keyUp) - int(keyDown));
    // Comes before the script check so that letting go of the keys stops the hero during a script
    // too.
    if (x == 0.f && y == 0.f) {
        resetall();
        return;
    }
    if (!judgInScript()) return;
    // A push of the stick's own size in the held direction.
    const engine::Vec2 p(x * kThumbRange, y * kThumbRange);
    // With up or down alone x is 0, so the thumb stays in the centre although a direction is
    // given.
    dot->setPosition(engine::Vec2(clampThumb(p.x), 0.f));
    changeAngle(p);
}

// Records a direction key's state and steers with the keys held; false for
// controls that are buttons.
bool Joystick::setDirectionKey(HeroControl control, bool down) {
    switch (control) {
        case HeroControl::Left:
            keyLeft = down;
            break;
        case HeroControl::Right:
            keyRight = down;
            break;
        case HeroControl::Up:
            keyUp = down;
            break;
        case HeroControl::Down:
            keyDown = down;
            break;
        default:
            return false;
    }
    // The key's state is stored before steering, and stored even while a script blocks it, so the
    // held keys are known afterwards.
    applyKeyDirection();
    return true;
}

void Joystick::onKeyPressed(KeyCode key) {
    HeroControl control;
    if (!ControlKeys::instance().controlOf(key, &control)) return;
    // Directions are finished here; what follows deals with buttons.
    if (setDirectionKey(control, true)) return;
    const int tag = ControlKeys::buttonTag(control);
    // A receiver gets the button's tag in place of the hero logic, and gets it during scripts as
    // well.
    if (buttonReceiver) {
        buttonReceiver(tag, true);
        return;
    }
    if (Script::isInScriptRunning()) return;
    HeroControls::buttonEvent(tag, engine::ui::TouchEventType::Began, findHero());
}

// Mirrors onKeyPressed, then restores the walk. If Right is held while Jump is released,
// buttonEvent clears the move order and the last line sends D_RIGHT again.
void Joystick::onKeyReleased(KeyCode key) {
    HeroControl control;
    if (!ControlKeys::instance().controlOf(key, &control)) return;
    if (setDirectionKey(control, false)) return;
    const int tag = ControlKeys::buttonTag(control);
    if (buttonReceiver) {
        buttonReceiver(tag, false);
    } else if (!Script::isInScriptRunning()) {
        HeroControls::buttonEvent(tag, engine::ui::TouchEventType::Ended, findHero());
    }
    // Releasing jump stops the hero like the button does; a direction key
    // still held keeps steering.
    if (direction != DEFAULT && (keyLeft || keyRight || keyUp || keyDown)) callDirectionFun();
}
