#pragma once
// The headless runner's input script: synthetic touches and keys by frame.
//
//   # comment
//   FRAME touch-down ID X Y      (also touch-move, touch-up, touch-cancel)
//   FRAME key-down NAME          (also key-up; NAME as in keyCodeFromName)
//
// FRAME counts from 1; events of frame N reach the game at the start of
// frame N, in file order. X and Y are design points (1280 x 720, y up).

#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace engine {
class EventDispatcher;
}

namespace hosts {

struct InputEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp };
    long frame = 0;
    Kind kind = Kind::TouchDown;
    int id = 0;
    engine::Vec2 point;
    engine::KeyCode key = engine::KeyCode::None;
};

class InputScript {
public:
    // Parses the text; on the first bad line returns nullopt with
    // "line N: reason" in `error`.
    static std::optional<InputScript> parse(const std::string& text, std::string& error);
    const std::vector<InputEvent>& events() const { return events_; }
    // Posts the events of `frame` to the dispatcher (queued for that frame).
    void post(long frame, engine::EventDispatcher& dispatcher) const;

private:
    std::vector<InputEvent> events_;  // sorted by frame, file order kept
};

// Key names: Back, Menu, Escape, Enter, Space, Tab, Backspace, Left, Right,
// Up, Down, A..Z, 0..9, F1..F12 (case-insensitive).
std::optional<engine::KeyCode> keyCodeFromName(const std::string& name);
const char* keyCodeName(engine::KeyCode key);

}  // namespace hosts
