/*
 * Reads a text of timed touches and keys into a list sorted by frame, and posts the events of one
 * frame at a time to the dispatcher. Parsing stops at the first bad line, so a script is either
 * complete or not returned. The two key-name functions are inverses for the keys they know, which
 * lets a recorded key event be written as text and parsed again. Both count on the letters, the
 * digits and the function keys each having consecutive KeyCode values in order.
 */
#include "hosts/common/input_script.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/core/event_dispatcher.h"

namespace hosts {

namespace {

using engine::KeyCode;

struct KeyName {
    const char* name;
    KeyCode code;
};

// Searched in both directions: by name, ignoring case, and by code. The spelling here is the one
// keyCodeName returns.
const KeyName kNamedKeys[] = {
    {"Back", KeyCode::Back},           {"Menu", KeyCode::Menu},
    {"Escape", KeyCode::Escape},       {"Enter", KeyCode::Enter},
    {"Space", KeyCode::Space},         {"Tab", KeyCode::Tab},
    {"Backspace", KeyCode::Backspace}, {"Left", KeyCode::Left},
    {"Right", KeyCode::Right},         {"Up", KeyCode::Up},
    {"Down", KeyCode::Down},
};

std::string lower(std::string s) {
    // tolower is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::optional<KeyCode> keyCodeFromName(const std::string& name) {
    std::string n = lower(name);
    for (const auto& k : kNamedKeys) {
        if (lower(k.name) == n) return k.code;
    }
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') {
        // The offset from 'a' is added to KeyCode::A: "c" gives A + 2.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
    }
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (n[0] - '0'));
    }
    // A lone "f" has been returned as the letter above, so at least one character follows here.
    // "f12" builds 1, then 12, and gives F1 + 11; "f0" and "f13" fall through to nullopt.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        int f = 0;
        for (size_t i = 1; i < n.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(n[i]))) return std::nullopt;
            f = f * 10 + (n[i] - '0');
        }
        if (f >= 1 && f <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1);
    }
    return std::nullopt;
}

// Returns pointers to static text, which the caller must not free. A code outside the table and
// the three ranges gives "None", a name that keyCodeFromName does not accept.
const char* keyCodeName(KeyCode key) {
    for (const auto& k : kNamedKeys) {
        if (k.code == key) return k.name;
    }
    static const char* const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                          "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const fkeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                        "F7", "F8", "F9", "F10", "F11", "F12"};
    int k = static_cast<int>(key);
    if (k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::Z)) {
        return letters[k - static_cast<int>(KeyCode::A)];
    }
    if (k >= static_cast<int>(KeyCode::Num0) && k <= static_cast<int>(KeyCode::Num9)) {
        return digits[k - static_cast<int>(KeyCode::Num0)];
    }
    if (k >= static_cast<int>(KeyCode::F1) && k <= static_cast<int>(KeyCode::F12)) {
        return fkeys[k - static_cast<int>(KeyCode::F1)];
    }
    return "None";
}

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    // Returns nullopt so that a caller can set the message and leave parse in one statement.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so the number in a message matches the line in
        // the text.
        ++lineNo;
        auto hash = line.find('#');
        // A comment may also follow an event, since the rest of the line is cut before the words
        // are read.
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string frameText, verb;
        if (!(words >> frameText)) continue;  // blank line
        InputEvent ev;
        // stol throws when there is no number or it does not fit a long; both become the same
        // message. It stops quietly at trailing text, so `used` is compared with the length to
        // refuse "12x".
        try {
            size_t used = 0;
            ev.frame = std::stol(frameText, &used);
            if (used != frameText.size()) return fail("frame '" + frameText + "' is not a number");
        } catch (...) {
            return fail("frame '" + frameText + "' is not a number");
        }
        if (ev.frame < 1) return fail("frames count from 1");
        if (!(words >> verb)) return fail("missing event after the frame");
        verb = lower(verb);
        if (verb.rfind("touch-", 0) == 0) {
            if (verb == "touch-down") {
                ev.kind = InputEvent::Kind::TouchDown;
            } else if (verb == "touch-move") {
                ev.kind = InputEvent::Kind::TouchMove;
            } else if (verb == "touch-up") {
                ev.kind = InputEvent::Kind::TouchUp;
            } else if (verb == "touch-cancel") {
                ev.kind = InputEvent::Kind::TouchCancel;
            } else {
                return fail("unknown event '" + verb + "'");
            }
            float x = 0, y = 0;
            if (!(words >> ev.id >> x >> y)) return fail(verb + " wants ID X Y");
            ev.point = {x, y};
        } else if (verb == "key-down" || verb == "key-up") {
            ev.kind = verb == "key-down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            std::string name;
            if (!(words >> name)) return fail(verb + " wants a key name");
            auto key = keyCodeFromName(name);
            if (!key) return fail("unknown key '" + name + "'");
            ev.key = *key;
        } else {
            return fail("unknown event '" + verb + "'");
        }
        // Leftover words are an error, so that a line with too many values is not accepted in
        // part.
        std::string extra;
        if (words >> extra) return fail("unexpected '" + extra + "'");
        script.events_.push_back(ev);
    }
    // The lines may stand in any frame order, but post needs them sorted for its binary search.
    // The sort must be stable: a touch-down and a touch-up of the same frame have to stay in file
    // order.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return script;
}

// Keeps no position between calls, so frames may be asked for in any order and more than once.
// With events at frames 3, 5, 5 and 9, frame 5 starts at the second event and posts two; frame 4
// finds the same start but posts nothing.
void InputScript::post(long frame, engine::EventDispatcher& d) const {
    auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                               [](const InputEvent& e, long f) { return e.frame < f; });
    for (; it != events_.end() && it->frame == frame; ++it) {
        switch (it->kind) {
            case InputEvent::Kind::TouchDown:
                d.postTouchBegan(it->id, it->point);
                break;
            case InputEvent::Kind::TouchMove:
                d.postTouchMoved(it->id, it->point);
                break;
            case InputEvent::Kind::TouchUp:
                d.postTouchEnded(it->id, it->point);
                break;
            case InputEvent::Kind::TouchCancel:
                d.postTouchCancelled(it->id, it->point);
                break;
            case InputEvent::Kind::KeyDown:
                d.postKeyPressed(it->key);
                break;
            case InputEvent::Kind::KeyUp:
                d.postKeyReleased(it->key);
                break;
        }
    }
}

}  // namespace hosts
