#pragma once
// The endless mode's transfer gate. It appears beside the hero when a level
// is cleared and, once the hero walks into it, leads to the next random
// level. States: 0 hidden, 1 appearing, 2 waiting for the hero, 3 used.

#include <array>

#include "battle/SpriteBase.h"

class GameRun;

class SpriteTransfer : public SpriteBase {
public:
    static constexpr const char* kArmatureName = "transfergateAnimation";
    // A hero closer than this (whole points) uses the gate.
    static constexpr int kReach = 30;

    static SpriteTransfer* create(GameRun* run);
    using SpriteBase::init;
    bool init(GameRun* run);

    void setState(int state) override;
    bool logicUpdate(float dt) override;
    void hurtBy(SpriteBase* attacker, float multiplier, int kind) override {}
    void hurtBy(SpriteBase* toucher) override {}
    void doDie() {}

protected:
    SpriteTransfer() = default;

    GameRun* _run = nullptr;
    std::array<float, kProCount> _proData{};
};
