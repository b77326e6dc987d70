#pragma once
// The battle's virtual joystick and the control logic behind the HUD's
// buttons. Neither touches the hero: they write the battle controller's two
// pending orders (GameRun::_heroMoveOrder, GameRun::_heroAttOrder), which the
// leading hero reads once a frame.
//
// The thumb moves only along the horizontal segment -60..60. Inside the dead
// zone (FailRadius) there is no direction; with the die-radius limit on, a
// touch that starts above the stick or too far away belongs to other
// controls, and dragging out of the radius stops the hero.
//
// Keys (keyboard, and game pads whose buttons the host delivers as keys) are
// mapped onto the same controls: direction keys steer through the joystick's
// own direction logic, the other keys press the HUD's buttons through the
// HUD's handlers, so scripts and tutorials gate them exactly like touches.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/event_listener.h"
#include "engine/core/layer.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/widget.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class SpriteBase;

enum JoystickEnum {
    DEFAULT = 0,
    D_UP = 1,
    D_DOWN = 2,
    D_LEFT = 3,
    D_RIGHT = 4,
    D_LEFT_UP = 5,
    D_LEFT_DOWN = 6,
    D_RIGHT_UP = 7,
    D_RIGHT_DOWN = 8,
};

// What the keys can do. The button controls carry the HUD tag they press.
enum class HeroControl {
    Left,
    Right,
    Up,
    Down,
    Jump,
    Attack,
    Skill0,
    Skill1,
    Skill2,
    Skill3,
    Swap,
    Pause,
};

// Keys bound to each control. The host may replace the defaults (a small
// settings file, see docs/hosts.md); every key belongs to one control.
class ControlKeys {
public:
    static ControlKeys& instance();
    // Arrows/WASD, Space jump, J attack, K/Q/E/L skills, Tab swap, Enter/P
    // pause. The back keys (Back, Escape, Menu) are never bound: they stay
    // with the scenes.
    void setDefaults();
    // Replaces the keys of one control (the keys are taken from any other
    // control that had them). Back keys in the list are ignored.
    void bind(HeroControl control, const std::vector<engine::KeyCode>& keys);
    // The control a key drives, or false.
    bool controlOf(engine::KeyCode key, HeroControl* control) const;
    std::vector<engine::KeyCode> keysOf(HeroControl control) const;
    // Names used by the settings file: "left", "right", "up", "down", "jump",
    // "attack", "skill1".."skill4", "swap", "pause".
    static const char* controlName(HeroControl control);
    static bool controlFromName(const std::string& name, HeroControl* control);
    // HUD button tag of a button control (8 jump, 9 attack, 10..13 skills,
    // 14 swap, 362 pause); -1 for directions.
    static int buttonTag(HeroControl control);
    static bool isBackKey(engine::KeyCode key);

private:
    ControlKeys() { setDefaults(); }
    std::map<engine::KeyCode, HeroControl> byKey_;
};

// The HUD buttons' control logic (the HUD's handlers call these after their
// script gate).
namespace HeroControls {
// HUD button tags.
constexpr int kTagMoveLeft = 6;
constexpr int kTagMoveRight = 7;
constexpr int kTagJump = 8;
constexpr int kTagAttack = 9;
constexpr int kTagSkill0 = 10;  // .. 13
constexpr int kTagSwap = 14;
constexpr int kTagPause = 362;
constexpr int kTagThumb = 139;

// Direction to orders: 0, 1, 2 stop; 3, 6 walk left; 4, 8 walk right; 5 and
// 7 only turn the hero (when one is given) left or right.
void joystickMove(int direction, SpriteBase* curHero);
// Whether skill `index` of the current hero may be ordered: its cooldown is
// over, or the debug switch is on. No hero: false.
bool canOrderSkill(int index, SpriteBase* curHero);
// The movement and attack buttons (tags 6..13) on a touch event: writes the
// orders as the HUD's table says. Returns true when the tag is one of them.
bool buttonEvent(int tag, engine::ui::TouchEventType type, SpriteBase* curHero);
}  // namespace HeroControls

class Joystick : public engine::Layer {
public:
    // The tutorial layer as the joystick needs it. The scene's script layer
    // installs these; without them no tutorial ever waits for the stick.
    struct TeachHooks {
        // ScriptTeach::getBtnShowTime: above 0 while the tutorial waits for
        // joystick input.
        std::function<float()> btnShowTime;
        // ScriptTeach::setIsInTimeCount.
        std::function<void(bool)> setIsInTimeCount;
        // The tag of the button the tutorial highlights (ScriptTeach::_curBtn).
        std::function<int()> curBtn;
    };
    static void setTeachHooks(TeachHooks hooks);
    static const TeachHooks& getTeachHooks();

    static constexpr float kThumbRange = 60.f;

    // `dot` and `background` are reparented into the joystick; a null
    // background becomes an empty sprite. Null without a thumb.
    static Joystick* create(engine::Node* scene, engine::Node* dot, engine::Node* background);
    static Joystick* create(engine::Node* scene, const std::string& dotFile,
                            const std::string& backgroundFile);
    bool initWithJoystick(engine::Node* scene, engine::Node* dot, engine::Node* background);
    bool initWithJoystick(engine::Node* scene, const std::string& dotFile, const std::string& backgroundFile);
    ~Joystick() override;

    void setDieRadius(float r);
    void setFailRadius(float r) { FailRadius = r; }
    void setAutoPosition(bool on) { AutoPosition = on; }
    void setVisibleJoystick(bool visible);
    // Registers the touch listener (not swallowing) and the key listener.
    void onRun();
    // Removes them and clears the three flags.
    void onDisable();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void setTouchDotPosition(engine::Vec2 touchPoint, engine::Vec2 dotPoint);
    void changeAngle(engine::Vec2 touchPoint);
    void callDirectionFun();
    void resetState();
    void resetall();
    // True when the stick may act now (no script, or a tutorial waiting for
    // it).
    bool judgInScript() const;

    // Keys: direction keys make a virtual stick push; the others press a
    // button through the button receiver.
    using engine::Layer::onKeyPressed;
    using engine::Layer::onKeyReleased;
    void onKeyPressed(engine::KeyCode key);
    void onKeyReleased(engine::KeyCode key);

    // The joystick of the battle HUD started last (onRun), while it lives.
    static Joystick* getActive();
    // For hosts: a key bound to a control goes to the active joystick when
    // it is in the running scene, and is consumed either way (true), so it
    // never reaches the scenes' own key handling (which treats any key as
    // the back key). Keys bound to nothing return false.
    static bool routeKey(engine::KeyCode key, bool pressed);

    JoystickEnum getDirection() const { return direction; }
    float getDieRadius() const { return DieRadius; }
    float getFailRadius() const { return FailRadius; }
    bool getIsLeftArea() const { return isLeftArea; }
    bool getIsDieRadius() const { return isDieRadius; }
    bool getAutoPosition() const { return AutoPosition; }
    engine::Node* getDot() const { return dot; }
    engine::Node* getBackground() const { return background; }

    // Optional extra receiver of direction changes.
    std::function<void(JoystickEnum)> directionCallback;
    // LayerUiData::joystickMove. Without one, the orders are written by
    // HeroControls::joystickMove with the battle's current hero.
    std::function<void(JoystickEnum)> moveReceiver;
    // The HUD's button handler for a key press (tag, pressed). Without one
    // the key goes to HeroControls::buttonEvent behind the script gate.
    std::function<void(int tag, bool pressed)> buttonReceiver;
    // The current hero for the fallbacks above (the battle's, by default
    // none).
    std::function<SpriteBase*()> currentHero;

protected:
    Joystick() = default;
    engine::Vec2 toLocal(engine::Touch* touch) const;
    void applyKeyDirection();
    bool setDirectionKey(HeroControl control, bool down);
    // The hero the fallbacks act on: currentHero, else the battle's.
    SpriteBase* findHero() const;

    JoystickEnum direction = DEFAULT;
    engine::Node* scene = nullptr;  // not retained
    float DieRadius = 0.f;
    float FailRadius = 0.f;
    bool isLeftArea = false;
    bool isDieRadius = false;
    bool AutoPosition = false;
    engine::Node* background = nullptr;  // child at z-order 1
    engine::Node* dot = nullptr;         // child at z-order 0
    // Retained: the node's cleanup may take them out of the dispatcher
    // before this destructor runs.
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener;
    // Direction keys held now.
    bool keyLeft = false, keyRight = false, keyUp = false, keyDown = false;
};
