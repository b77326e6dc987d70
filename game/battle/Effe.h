#pragma once
// One short battle effect: an armature that plays one movement. A reused
// effect is made once, hidden, and shown for each play (hidden again when
// the movement ends); a throw-away effect's armature removes itself when its
// movement ends.
//
// Kinds: 0 hit-chain counter frame, 1 critical-hit flash, 2 hit spark,
// 3 damage-total frame.

#include <string>

#include "battle/SpriteBase.h"

class Effe : public SpriteBase {
public:
    static constexpr int kTagArmature = 3021;
    // Effects are no kind of fighter; a class id no actor kind uses keeps
    // them out of every "is it a hero?" test on the objects list.
    static constexpr int kClassEffe = 8;
    static constexpr int kKindCount = 4;
    // Movement of each kind (kind 2 picks "hit0" or "hit1" on every play).
    static const char* const _playName[kKindCount];

    static Effe* create(int kind, bool reused);
    using SpriteBase::init;
    bool init(int kind, bool reused);
    void updataPro(int value) override { (void)value; }

    // Plays the effect (restarting a movement still running).
    void callEffe();

    bool isFinished() const { return finished; }
    bool isReused() const { return reused; }
    int getKind() const { return kind; }
    // The armature name a kind uses.
    static std::string armatureNameFor(int kind, bool reused);

protected:
    Effe() = default;

    bool finished = true;
    bool reused = false;
    int kind = 0;

private:
    void playArmature();
};
