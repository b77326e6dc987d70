#pragma once
// A level boss. Placed by the level map, it waits hidden (state 9) until the
// battle reaches its field and wave, appears with a flash and takes over the
// HUD's boss panel, then fights with three skills: it picks one whose
// cool-down is over (by chance), walks to the distance that skill needs
// (towards the hero or away), and plays its attack, whose effect actors
// (SpriteBossSkill) hit the heroes. Damage within its stun allowance stuns it
// for three seconds; it can only be frozen while stunned.
//
// States (movement index = state, except 9 which plays nothing and 10 which
// plays movement 0):
//   0 stand, 1 wait, 2 run, 3/4/5 attack with skill 0/1/2, 6 stunned,
//   7 appearing, 8 dying, 9 not yet activated (hidden), 10 standing for a
//   script.

#include <string>

#include "battle/FighterCommon.h"
#include "battle/SpriteBase.h"
#include "engine/core/ref.h"

class GameRun;
class ObjItem;
class SpriteBossSkill;
class SpriteHero;

namespace engine {
class Sprite;
}

class SpriteBoss : public SpriteBase {
public:
    enum State {
        kStand = 0,
        kWait = 1,
        kRun = 2,
        kSkill0 = 3,
        kSkill1 = 4,
        kSkill2 = 5,
        kHurtStop = 6,
        kShow = 7,
        kDie = 8,
        kNonactivated = 9,
        kScriptStand = 10,
    };
    static constexpr int kSkillCount = 3;
    static constexpr int kProCountBoss = 12;
    // Cool-downs of skills 0, 1, 2 in seconds.
    static const float _maxSkillTime[kSkillCount];
    // How long a stun lasts.
    static constexpr float kHurtStopTime = 3.f;
    // Chances (out of 100) of taking skill 0, 1, 2 when its cool-down is over.
    static const int kSkillChance[kSkillCount];

    // nullptr (logged) without a map object.
    static SpriteBoss* create(GameRun* battle, ObjItem* mapObject);
    ~SpriteBoss() override;

    // ---- overrides, in table order ----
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
    bool isDead() const override { return CurState == kDie; }
    void keyAttackFrame(float multiplier, int kind) override;
    // Only while stunned and alive.
    bool isFrozenType() override;
    // Pauses or resumes the actors of all three skill lists.
    void setSplitPause(bool pause) override;

    using SpriteBase::init;
    bool init(GameRun* battle, ObjItem* mapObject);
    void initType(ObjItem* mapObject);

    int getBType() const { return BType; }
    void setBType(int v) { BType = v; }
    int getBFieldId() const { return BFieldId; }
    void setBFieldId(int v) { BFieldId = v; }
    int getBWave() const { return BWave; }
    void setBWave(int v) { BWave = v; }
    float getBView() const { return BView; }
    void setBView(float v) { BView = v; }
    float getBViewFloat() const { return BViewFloat; }
    void setBViewFloat(float v) { BViewFloat = v; }
    float getBActivation() const { return BActivation; }
    void setBActivation(float v) { BActivation = v; }
    int getBAttribute() const { return BAttribute; }
    void setBAttribute(int v) { BAttribute = v; }
    int getBLv() const { return BLv; }
    void setBLv(int v) { BLv = v; }
    float getBView2() const { return BView2; }
    void setBView2(float v) { BView2 = v; }
    float getBViewFloat2() const { return BViewFloat2; }
    void setBViewFloat2(float v) { BViewFloat2 = v; }
    float getBView3() const { return BView3; }
    void setBView3(float v) { BView3 = v; }
    float getBViewFloat3() const { return BViewFloat3; }
    void setBViewFloat3(float v) { BViewFloat3 = v; }
    int getBYunHp() const { return BYunHp; }
    void setBYunHp(int v) { BYunHp = v; }
    bool getIsFindHero() const { return IsFindHero; }
    void setIsFindHero(bool v) { IsFindHero = v; }
    int getAttSkillId() const { return AttSkillId; }
    void setAttSkillId(int v) { AttSkillId = v; }
    engine::Vec2 getPos() const { return Pos; }
    void setPos(engine::Vec2 v) { Pos = v; }
    float getgotoLength() const { return gotoLength; }
    void setgotoLength(float v) { gotoLength = v; }
    float getHurtCount() const { return HurtCount; }
    void setHurtCount(float v) { HurtCount = v; }
    float getHurtTime() const { return HurtTime; }
    void setHurtTime(float v) { HurtTime = v; }

    // Orders (cleared after every frame) and walk state.
    int getMoveOrder() const { return moveOrder; }
    void setMoveOrder(int v) { moveOrder = v; }
    int getAttOrder() const { return attOrder; }
    void setAttOrder(int v) { attOrder = v; }
    bool getIsGoto() const { return isGoto; }
    void setIsGoto(bool v) { isGoto = v; }
    bool getIsRetreat() const { return isRetreat; }
    void setIsRetreat(bool v) { isRetreat = v; }
    GameRun* getBattle() const { return battle; }

    // Attributes from the boss's Person row at its level.
    void updataPro(int flag) override;

    // AI: chooses a skill and the orders for this frame, aimed at the
    // current hero or the other one when that is at least as close.
    void getActionType();
    // The same with the two candidates given (either may be null); what the
    // AI does once it knows who is on stage.
    void getActionTypeFor(SpriteBase* curHero, SpriteBase* nextHero);
    void resumeActionType();
    void moveOrderLogic();

    // State handlers.
    void doStand(float dt);
    void doWait(float dt);
    void doRun(float dt);
    void doCallSkill(float dt);
    void doHurtStop(float dt);
    void doShow(float dt);
    void doDie(float dt);
    void doNonactivated(float dt);
    void doScriptStand(float dt);

    // Stun allowance.
    void HurtUpDate(float dt);
    void judeHurtMax(float damage);

    // Skill actors and cool-downs.
    void initSkillTX();
    void callSkillTX(int i);
    bool isSkillEffeActionOver(int i) const;
    bool judgeSkillTime(int i) const;
    void setSkillTime(int i);
    float getSkillTime(int i) const;
    void upgradeSkillTime(float dt);
    int getSkillAttCount(int i) const {
        (void)i;
        return 0;
    }
    const engine::RefVector<SpriteBossSkill>& getSkillEffects(int i) const;
    // Releases and empties the three lists (the controller takes the actors
    // off the field first).
    void clearSkillEffects();

    // -1 when the boss is right of the point, else 1.
    int getDirFaceWith(engine::Vec2 point) const;
    void hurtEffe();
    void boJiEffe() {}

    // The damage a blow of `attacker` does before the element rule and the
    // multiplier, with its critical chance (0..1) and element: as for an
    // enemy.
    using Blow = fighter::Blow;
    static Blow blowOf(SpriteBase* attacker);

protected:
    SpriteBoss() = default;
    // Shows the boss: the shared part of activation (also used by scripts).
    void activate();
    void playMovementForState(int state);

    int moveOrder = 0;
    int preMoveOrder = 0;
    int attOrder = 0;
    int preAttOrder = 0;
    int BType = 0;
    int BFieldId = 0;
    int BWave = 0;
    float BView = 0.f;
    float BViewFloat = 0.f;
    float BActivation = 0.f;
    int BAttribute = 0;
    int BLv = 1;
    float BView2 = 0.f;
    float BViewFloat2 = 0.f;
    float BView3 = 0.f;
    float BViewFloat3 = 0.f;
    int BYunHp = 0;
    bool IsFindHero = false;
    int AttSkillId = 0;
    engine::Vec2 Pos;
    bool isRetreat = false;
    GameRun* battle = nullptr;  // not retained: the controller owns the boss
    float skillTime[kSkillCount] = {0.f, 0.f, 0.f};
    bool isGoto = false;
    float gotoLength = 0.f;
    float HurtCount = 0.f;
    float HurtTime = 0.f;
    engine::RefVector<SpriteBossSkill> skillEffects[kSkillCount];
    engine::Sprite* shadowSprite = nullptr;  // child
    // Twelve attributes are used; the block has the common size so code that
    // reads any actor's attributes by index never runs off its end.
    float proBlock_[kProCount] = {};
};
