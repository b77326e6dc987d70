/*
 * Maps SDL keys and controller buttons to the engine's KeyCode values, so that both devices reach
 * the game as the same kind of key. The two functions keep no state and return nullopt for an
 * input without a mapping, which the caller has to test for.
 */
#include "hosts/common/sdl_input.h"

namespace hosts {

using engine::KeyCode;

std::optional<KeyCode> keyFromSdl(SDL_Keycode key) {
    // SDL numbers the letters, the digits and F1 to F12 consecutively, so the offset can be
    // carried over: SDLK_c gives A + 2. KeyCode must keep the same order.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        // Escape gives Back, not KeyCode::Escape, and so acts like the back key of a phone below.
        case SDLK_ESCAPE:
            return KeyCode::Back;
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_MENU:
            return KeyCode::Menu;
        case SDLK_RETURN:
            return KeyCode::Enter;
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        default:
            return std::nullopt;
    }
}

// X gives the same code as the J key, and the pad's left the same as the left arrow.
std::optional<KeyCode> keyFromControllerButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::Space;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::Back;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::J;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::K;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KeyCode::Q;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KeyCode::E;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::Enter;
        // The button SDL calls BACK gives Menu; Back comes from B.
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyCode::Menu;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::Down;
        default:
            return std::nullopt;
    }
}

}  // namespace hosts
