#pragma once
// The autoplay bot: plays the game through the inputs a player makes. In a
// battle it holds direction keys and presses the attack, jump, skill and swap
// keys (the joystick and the HUD's handlers turn them into orders, behind the
// same script gate as touches); on the title, intro, result, card and failure
// screens it taps the buttons a player taps. It follows the HUD's arrow when
// no enemy is near, faces and attacks the nearest enemy, casts skills whose
// cool-down is over, jumps when stuck, swaps heroes when the leader is low,
// revives on failure and continues on results.
//
// The level flow: the hub is not there yet, so when a battle has been left
// (the stand-in scene runs) the flow opens the next level itself: the first
// normal level of `firstLevel..lastLevel` not yet cleared, or ends the run
// when there is none. The flow decides from the save store alone, so a
// replay without the bot takes the same way.
//
// Deterministic: no randomness of its own, decisions from the game state.

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"

class GameScene;
class SpriteBase;
class SpriteHero;

struct BotInput {
    enum class Kind { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp };
    Kind kind = Kind::TouchDown;
    int id = 0;
    engine::Vec2 point;
    engine::KeyCode key = engine::KeyCode::None;
};

namespace engine {
class EventDispatcher;
}

// Queues one bot input on the dispatcher, as a player's touch or key would be.
void postBotInput(const BotInput& input, engine::EventDispatcher& dispatcher);

class AutoPlay {
public:
    static AutoPlay& instance();

    // The bot makes inputs.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The level flow opens the next level from the stand-in hub.
    void setLevelFlow(bool on, int firstLevel, int lastLevel, int heroId);
    bool isLevelFlow() const { return flow_; }
    void reset();

    // Once a frame, before the frame runs: the inputs for that frame, to be
    // posted by the host. Also runs the level flow.
    void think(long frame, std::vector<BotInput>& out);

    // The next level the flow opens, or -2 when it is done (from the save
    // store's level states).
    int nextFlowLevel() const;

    // The nearest enemy or boss on stage that can be fought (nullptr none).
    static SpriteBase* nearestFoe(GameScene* scene, SpriteBase* hero);

private:
    AutoPlay() = default;
    void battle(GameScene* scene, long frame, std::vector<BotInput>& out);
    void tapNode(engine::Node* node, long frame, std::vector<BotInput>& out);
    void tapAt(engine::Vec2 point, long frame, std::vector<BotInput>& out);
    // The stick: -1 pushed left, 1 right, 0 let go (a finger on the
    // joystick, moved across or lifted as the direction changes).
    void steer(GameScene* scene, int dir, std::vector<BotInput>& out);
    // A one-frame press of a HUD button (lifted at the next frame).
    void pressButton(GameScene* scene, int tag, long frame, std::vector<BotInput>& out);
    void releaseAll(std::vector<BotInput>& out);
    void flow(long frame);

    bool enabled_ = false;
    bool flow_ = false;
    int firstLevel_ = 0;
    int lastLevel_ = 5;
    int heroId_ = 0;
    long tapUpFrame_ = -1;  // a tap is down until this frame
    engine::Vec2 tapPoint_;
    long nextTapFrame_ = 0;  // screens: earliest frame of the next tap
    long sceneSeen_ = 0;     // frame the current scene was first seen
    const void* scene_ = nullptr;
    int stickDir_ = 0;
    engine::Vec2 stickPoint_;
    bool buttonDown_ = false;  // the button finger is down (lifted next frame)
    engine::Vec2 buttonPoint_;
    int buttonTag_ = 0;
    float lastX_ = 0.f;
    int stuckFrames_ = 0;
    int attackTick_ = 0;
    long flowWait_ = 0;
};
