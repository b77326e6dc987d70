#pragma once
// SDL keyboard keys and game-controller buttons as engine keys. The
// phone's back key is Escape (or the keyboard's AC Back) on desktop, and B on
// a controller. Mapping the keys onto the on-screen controls is the battle
// controls' business; the hosts only deliver them.

#include <SDL.h>

#include <optional>

#include "engine/core/event.h"

namespace hosts {

std::optional<engine::KeyCode> keyFromSdl(SDL_Keycode key);
std::optional<engine::KeyCode> keyFromControllerButton(SDL_GameControllerButton button);

}  // namespace hosts
