#pragma once
// The scene's script runner (story dialogues and tutorials) as far as the
// scene and layer bases need it: whether a script holds the input, the
// runner's tutorial layer and the script system's variables. The runner
// itself (reading scripts, stepping them, showing dialogues) builds on this.

#include "app/LayerBase.h"

class ScriptTeach;

class Script : public LayerBase {
public:
    static constexpr int kSystemVariateCount = 50;
    // Integers the scripts read and write; zero at start.
    static int systemVariates[kSystemVariateCount];

    // True while any script runs: button handlers then ignore presses.
    static bool isInScriptRunning() { return _isInScriptRunning; }
    static void setInScriptRunning(bool on) { _isInScriptRunning = on; }

    // The tutorial layer of this runner, or null while none is shown.
    ScriptTeach* getScriptTeach() const { return _teach; }
    void setScriptTeach(ScriptTeach* teach) { _teach = teach; }

protected:
    static bool _isInScriptRunning;
    ScriptTeach* _teach = nullptr;  // child node, not owned
};

// A tutorial step's layer: points at one button and waits for its press.
class ScriptTeach : public LayerBase {
public:
    // A tutorial step is waiting for a button press.
    static bool _isBtnTouch;

    // Whether the press (sender, type) is the one the step waits for.
    virtual bool doTouchButton(engine::Ref* sender, engine::ui::TouchEventType type) {
        return _expected != nullptr && sender == _expected;
    }
    // The widget the step waits for (tests and the runner set it).
    void setExpectedButton(engine::Ref* widget) { _expected = widget; }

protected:
    engine::Ref* _expected = nullptr;
};
