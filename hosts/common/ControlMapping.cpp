/*
 * Turns the text of a settings file into key bindings held by the shared ControlKeys object, and
 * hands keys and stick motion on in the form the battle controls take. Loading ends in
 * applyControlMappingText, or in plain defaults when no file can be read. Bindings have to be
 * loaded before keys are routed.
 */
#include "hosts/common/ControlMapping.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "battle/Joystick.h"
#include "engine/core/log.h"
#include "hosts/common/input_script.h"

namespace hosts {

namespace {

std::string trim(const std::string& s) {
    // Blank text has to return here: substr would throw if the start were npos. "\r" is stripped
    // because files are read in binary mode.
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

}  // namespace

int applyControlMappingText(const std::string& text, const std::string& fileName) {
    ControlKeys& keys = ControlKeys::instance();
    // Starting from the defaults means a control the text doesn't name keeps its default keys, and
    // bindings from an earlier load don't linger.
    keys.setDefaults();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0, bound = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        line = trim(line);
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        HeroControl control;
        // The missing "=" is tested first, so substr sees a real position; control is only read
        // once controlFromName has succeeded.
        if (eq == std::string::npos || !ControlKeys::controlFromName(trim(line.substr(0, eq)), &control)) {
            engine::logError(
                "%s: line %d: expected \"control = key[, key...]\" with a known control; skipped",
                fileName.c_str(), lineNo);
            continue;
        }
        std::vector<engine::KeyCode> list;
        std::istringstream names(line.substr(eq + 1));
        std::string name;
        bool ok = true;
        while (std::getline(names, name, ',')) {
            name = trim(name);
            // Stray commas are harmless: "J, , X" gives J and X.
            if (name.empty()) continue;
            auto key = keyCodeFromName(name);
            // The back key stays the back key: it opens the exit dialog.
            if (!key || ControlKeys::isBackKey(*key)) {
                engine::logError("%s: line %d: key \"%s\" cannot be bound; line skipped", fileName.c_str(),
                                 lineNo, name.c_str());
                ok = false;
                break;
            }
            list.push_back(*key);
        }
        // One bad key drops its whole line, so the control keeps the keys it had.
        if (!ok) continue;
        if (list.empty()) {
            engine::logError("%s: line %d: no key given; skipped", fileName.c_str(), lineNo);
            continue;
        }
        keys.bind(control, list);
        ++bound;
    }
    return bound;
}

int loadControlMapping(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        ControlKeys::instance().setDefaults();
        return 0;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::logError("%s: cannot be read; default keys", path.c_str());
        ControlKeys::instance().setDefaults();
        return 0;
    }
    std::stringstream text;
    text << in.rdbuf();
    return applyControlMappingText(text.str(), path);
}

bool routeControlKey(engine::KeyCode key, bool pressed) { return Joystick::routeKey(key, pressed); }

int loadPadMappings(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return 0;
    const int n = SDL_GameControllerAddMappingsFromFile(path.c_str());
    if (n < 0) {
        engine::logError("%s: game-controller mappings not read: %s", path.c_str(), SDL_GetError());
        return 0;
    }
    return n;
}

// Reports changes only. From rest, x = -20000 gives Left pressed; a jump to 20000 then gives Left
// released, Right pressed; a further 21000 gives nothing. Exactly 16000 still counts as centred.
std::vector<std::pair<engine::KeyCode, bool>> StickKeys::onAxis(SDL_GameControllerAxis axis, int value) {
    std::vector<std::pair<engine::KeyCode, bool>> out;
    auto set = [&out](bool& held, bool now, engine::KeyCode key) {
        if (held == now) return;
        held = now;
        out.emplace_back(key, now);
    };
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        set(left, value < -kThreshold, engine::KeyCode::Left);
        set(right, value > kThreshold, engine::KeyCode::Right);
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // SDL's y grows downwards.
        set(up, value < -kThreshold, engine::KeyCode::Up);
        set(down, value > kThreshold, engine::KeyCode::Down);
    }
    return out;
}

}  // namespace hosts
