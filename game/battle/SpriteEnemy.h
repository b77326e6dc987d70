#pragma once
// An ordinary enemy. Its wave creates it hidden (state 18) and updates it
// every frame; once the wave lets it out it appears with a flash, wanders
// until it notices a hero it faces, then chases, attacks, keeps its distance
// and sometimes runs off; it takes hits with staggers, juggles and
// knock-downs, and dies awarding experience and dropping money and items.
//
// States (also the index of the movement played, except 18 which plays
// nothing and 19 which plays movement 0):
//   0 stand, 1 wait, 2 run, 3-5 attacks, 6 hurt, 7 hurt (second form),
//   8 hurt with lift, 9 getting up, 10 hit in the air, 11 rising,
//   12 falling, 13 knocked down, 14 lying / getting up, 15 appearing,
//   16 dying on the ground, 17 dying in the air, 18 not yet activated,
//   19 standing for a script.

#include <array>

#include "battle/SpriteBase.h"

class ObjItem;
class SpriteWave;

namespace engine {
class Sprite;
}

class SpriteEnemy : public SpriteBase {
public:
    enum State {
        kStand = 0,
        kWait = 1,
        kRun = 2,
        kAttack1 = 3,
        kAttack2 = 4,
        kAttack3 = 5,
        kHurt1 = 6,
        kHurt2 = 7,
        kHurtLift = 8,
        kStandUp = 9,
        kAirHurt = 10,
        kAirUp = 11,
        kAirDown = 12,
        kEndHurt = 13,
        kEndUp = 14,
        kShow = 15,
        kDie = 16,
        kAirDie = 17,
        kNonactivated = 18,
        kScriptStand = 19,
    };
    // Orders: those of every fighting actor (SpriteBase::kOrderNone,
    // kOrderRunLeft, kOrderRunRight, kOrderAttack).
    // Enemies use the first twelve attributes.
    static constexpr int kEnemyProCount = 12;
    // Distances of the AI (points).
    static constexpr float kNoticeDistance = 800.f;
    static constexpr float kBackOffDistance = 80.f;

    static SpriteEnemy* create(SpriteWave* wave, ObjItem* mapObject);
    using SpriteBase::init;
    bool init(SpriteWave* wave, ObjItem* mapObject);
    void initType(ObjItem* mapObject);

    // ---- overridden, in table order ----
    void initData() override;
    void initView() override;
    void initProperty() override;
    void setState(int state) override;
    bool logicUpdate(float dt) override;
    void refreshData() override {}
    void limitBound() override;
    void hurtBy(SpriteBase* attacker, float multiplier, int kind) override;
    using SpriteBase::hurtBy;
    void addHP(float delta) override { SpriteBase::addHP(delta); }
    void addMP(float delta) override { SpriteBase::addMP(delta); }
    bool isDead() const override { return CurState == kDie || CurState == kAirDie; }
    void keyAttackFrame(float multiplier, int kind) override;
    bool isFrozenType() override;

    int getEnType() const { return EnType; }
    void setEnType(int v) { EnType = v; }
    int getEnFieldId() const { return EnFieldId; }
    void setEnFieldId(int v) { EnFieldId = v; }
    int getEnWave() const { return EnWave; }
    void setEnWave(int v) { EnWave = v; }
    float getEnView() const { return EnView; }
    void setEnView(float v) { EnView = v; }
    float getEnViewFloat() const { return EnViewFloat; }
    void setEnViewFloat(float v) { EnViewFloat = v; }
    float getEnActivation() const { return EnActivation; }
    void setEnActivation(float v) { EnActivation = v; }
    int getEnAttribute() const { return EnAttribute; }
    void setEnAttribute(int v) { EnAttribute = v; }
    int getEnLv() const { return EnLv; }
    void setEnLv(int v) { EnLv = v; }
    bool getIsFindHero() const { return IsFindHero; }
    void setIsFindHero(bool v) { IsFindHero = v; }

    // ---- other operations ----
    // Attributes from the Person row, the difficulty and the endless run.
    void updataPro(int flag) override;
    // The AI: one decision per frame.
    void getActionType();
    void moveOrderLogic();
    // -1 when the enemy is right of `point`, else 1.
    int getDirFaceWith(engine::Vec2 point) const;
    void hurtEffe();
    void boJiEffe();
    // Breaks the armature apart: each shown picture flies off (bse).
    void armatureSplit();
    void bse(engine::Bone* bone);

    // State handlers.
    void doStand();
    void doWait();
    void doRun(float dt);
    void doAttack();
    void doStandHurt1();
    void doStandHurt2();
    void doStandHurt3();
    void doStandUp();
    void doAirHurt();
    void doAirUp();
    void doAirDown();
    void doEndHurt();
    void doEndUp();
    void doShow();
    void doDie();
    void doAirDie();
    void doNonactivated();
    void doScriptStand();

    int getMoveOrder() const { return moveOrder; }
    void setMoveOrder(int v) { moveOrder = v; }
    int getPreMoveOrder() const { return preMoveOrder; }
    int getAttOrder() const { return attOrder; }
    void setAttOrder(int v) { attOrder = v; }
    int getPreAttOrder() const { return preAttOrder; }
    bool getIsRetreat() const { return isRetreat; }
    void setIsRetreat(bool v) { isRetreat = v; }
    int getDecisionCount() const { return decisionCount; }
    void setDecisionCount(int v) { decisionCount = v; }
    SpriteWave* getWave() const { return wave; }
    engine::Sprite* getShadowSprite() const { return shadowSprite; }
    // Whether the state is one of the airborne ones (8, 10, 11, 12).
    static bool isAirState(int state);

protected:
    SpriteEnemy();
    ~SpriteEnemy() override;

    int moveOrder = 0;
    int preMoveOrder = 0;
    int attOrder = 0;
    int preAttOrder = 0;
    SpriteWave* wave = nullptr;  // owns this enemy
    int EnType = 0;
    int EnFieldId = 0;
    int EnWave = 0;
    float EnView = 0.f;
    float EnViewFloat = 0.f;
    float EnActivation = 0.f;
    int EnAttribute = 0;
    int EnLv = 1;
    bool IsFindHero = false;
    bool isRetreat = false;
    int decisionCount = -1;
    engine::Sprite* shadowSprite = nullptr;  // child

private:
    // Shared end of both deaths: out of the battle, a kill for the tasks.
    void leaveBattle();
    // The falling step of states 12, 13, 16, 17; true when it landed.
    bool fallStep();
    SpriteBase* targetHero() const;
    std::array<float, kProCount> proData_{};
    bool killCounted_ = false;
};
