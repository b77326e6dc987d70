#pragma once
// Which keyboard keys (and game-pad buttons, which reach the game as keys)
// drive the battle controls. The defaults are arrows/WASD, Space jump, J
// attack, K/Q/E/L skills, Tab swap, Enter/P pause; a small settings file in
// the writable directory may rebind them:
//
//   # control = key[, key...]
//   attack = J, X
//   skill1 = K
//
// Controls: left, right, up, down, jump, attack, skill1..skill4, swap,
// pause. Key names as in the input script (docs/hosts.md); the back keys
// (Back, Escape, Menu) cannot be bound. A bad line is
// logged with the file name and line number and skipped; the other lines
// still apply.

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"

namespace hosts {

constexpr const char* kControlsFile = "controls.ini";
constexpr const char* kPadMappingFile = "gamecontrollerdb.txt";

// Defaults, then the file's bindings; a missing file keeps the defaults.
// Returns the number of controls the file rebound.
int loadControlMapping(const std::string& path);
// The same from text (fileName only names the source in log lines).
int applyControlMappingText(const std::string& text, const std::string& fileName);

// Every key the host delivers goes through here first: a key bound to a
// battle control is handed to the battle's joystick (or dropped outside a
// battle) and must not be posted to the scenes, which take any key for the
// back key. Returns false for the keys the scenes should get (Back, Escape,
// Menu and anything unbound).
bool routeControlKey(engine::KeyCode key, bool pressed);

// Extra SDL game-controller mappings (the community database format) from
// a file, when it exists. Returns the number of mappings added.
int loadPadMappings(const std::string& path);

// The left stick as the four direction keys: feed axis motion in, get the
// key presses and releases to post (the pad's d-pad already arrives as the
// arrow keys).
struct StickKeys {
    bool left = false, right = false, up = false, down = false;
    static constexpr int kThreshold = 16000;
    std::vector<std::pair<engine::KeyCode, bool>> onAxis(SDL_GameControllerAxis axis, int value);
};

}  // namespace hosts
