#pragma once
// A player hero on the battle field (and on the hub pages that show one).
//
// The leader (IsControl) reads the two pending orders of the battle
// controller once a frame; the companion picks its own orders: it follows
// the leader and fights with a chance that decays from 70 to 30 percent over
// ten seconds after each catch-up. The state is the index of the movement the
// hero's armature plays; every state has its handler, run once a frame.
//
// Damage accumulates for three seconds: past a twelfth of the maximum HP the
// hero staggers, past a fifth it is knocked down (never while casting).
//
// Split by concern:
//   SpriteHero.cpp      life cycle, frame update, states and handlers,
//                       companion behaviour, damage, revive, skill actors
//   SpriteHero_pro.cpp  attributes, experience, skill values and prices,
//                       combat power, equipment, weapon skin, load and save

#include <map>
#include <string>
#include <vector>

#include "battle/SpriteBase.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class ObjItem;
class SpriteEquip;
class SpriteHeroSkill;

namespace engine {
class Armature;
}

class SpriteHero : public SpriteBase {
public:
    // States (= movement indices of every hero armature).
    enum State {
        kStand = 0,
        kStand2 = 1,
        kWalk = 2,
        kRun = 3,
        kRunAttack = 4,
        kRunStop = 5,
        kAttack1 = 6,  // .. kAttack1 + 5 = 11: the six chain steps
        kHurt1 = 12,   // light stagger
        kHurt2 = 13,   // knock-down
        kCounter = 14,
        kDie = 15,
        kStandUp = 16,
        kSkillShow = 17,
        kCallSkill = 18,  // .. 21: casting skills 0..3
        kJumpPrepare = 22,
        kJumpUp = 23,
        kJumpDown = 24,
        kJumpAttack = 25,
        kLand = 26,
        kAirHurt = 27,
        kDongHua1 = 28,
        kDongHua2 = 29,
    };
    // Order codes (shared with the controls and the battle controller);
    // none, run left and right and attack are those of every fighting actor.
    static constexpr int kOrderLeft = 3;
    static constexpr int kOrderRight = 4;
    static constexpr int kOrderJump = 17;
    static constexpr int kOrderSkill0 = 19;  // .. 22

    static constexpr int kSkillCount = 4;
    static constexpr int kSlotCount = 12;
    static constexpr float kWalkSpeed = 280.f;
    static constexpr float kRunSpeed = 540.f;
    static constexpr float kHurtWindow = 3.f;
    // Companion: stop within this distance of the leader, run after it
    // beyond kFollowFar, keep doing what it does in between.
    static constexpr float kFollowNear = 140.f;
    static constexpr float kFollowFar = 160.f;
    static constexpr float kAttackReach = 200.f;
    // The shadow: the hero's own armature mirrored below the feet, squashed
    // flat and see-through.
    static constexpr float kShadowScaleY = 0.25f;
    static constexpr int kShadowOpacity = 110;

    // Cooldowns of skills 0..3 in seconds.
    static const float _maxSkillTime[kSkillCount];
    // Armature names of heroes 0..2.
    static const char* const _ddname[3];
    // Base upgrade prices of skills 0..3.
    static const int _skillInitMoney[kSkillCount];
    // Starting equipment: 12 equipment ids per hero, -1 none.
    static const int firstEqs[3][kSlotCount];
    // The weapon ids whose picture replaces the weapon bones, and the
    // pictures in the same order.
    static const int _eqids[3][5];
    static const char* const _equipname[15];
    // Fraction added to maximum HP, attack and defence value after a revive
    // (0 when the hub starts).
    static float bonusAttrPer;

    static SpriteHero* create(int heroId);
    static SpriteHero* create(ObjItem* mapObject);
    ~SpriteHero() override;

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
    void addHP(float delta) override;
    void addMP(float delta) override;
    void keyAttackFrame(float multiplier, int kind) override;
    bool isFrozenType() override;
    void setSplitPause(bool pause) override;
    engine::Armature* getShadowArmature() const override { return shadow; }

    using SpriteBase::init;
    bool init(ObjItem* mapObject);
    bool init(int heroId);
    void initType(ObjItem* mapObject);

    float getCurExp() const { return CurExp; }
    void setCurExp(float v) { CurExp = v; }
    int getAttPro() const { return AttPro; }
    void setAttPro(int v) { AttPro = v; }
    bool getIsAtt() const { return IsAtt; }
    void setIsAtt(bool v) { IsAtt = v; }
    bool getIsRun() const { return IsRun; }
    void setIsRun(bool v) { IsRun = v; }
    float getAttRunTime() const { return AttRunTime; }
    void setAttRunTime(float v) { AttRunTime = v; }
    float getHurtTime() const { return HurtTime; }
    void setHurtTime(float v) { HurtTime = v; }
    float getHurtValue() const { return HurtValue; }
    void setHurtValue(float v) { HurtValue = v; }
    bool getIsControl() const { return IsControl; }
    void setIsControl(bool v) { IsControl = v; }

    // ---- orders ----
    void getActionType();
    void resumeActionType();
    void resumeRandomActionType();
    void getRandomActionType();
    void getScriptActionType();
    void doRandomAttAndRun();
    void setResumeRandomAttAndRun();
    void attRunUpdate(float dt);
    void getNearbyEnemy();
    void adjustDir();
    void moveOrderLogic();

    // ---- state handlers ----
    void doStand();
    void doWalk(float dt);
    void doRun(float dt);
    void doRunAttack();
    void doRunStop();
    void doStandAttack();
    void doStandHurt1();
    void doStandHurt2();
    void doCounter() {}
    void doStandDie();
    void doStandUp();
    void doSkillShow();
    void doCallSkill();
    void doJumpPrepare();
    void doJumpUp();
    void doJumpDown();
    void doJumpAttack();
    void doLand();
    void doAirHurt();
    void doDongHua1() {}
    void doDongHua2() {}

    // -1 when the hero is right of the point, else 1.
    int getDirFaceWith(engine::Vec2 point) const;
    void doAddHurtVal(float damage);
    void updataHurtTime(float dt);

    // ---- skills ----
    void initSkillTX();
    void callSkillTX(int index);
    // Adds the skill actors to the hero's parent (hub pages).
    void addHeroSkill();
    bool isSkillEffeActionOver(int index) const;
    bool judgeSkillTime(int index) const;
    void setSkillTime(int index);
    float getSkillTime(int index) const;
    // Test and debug hook: sets a cooldown directly.
    void setSkillTimeValue(int index, float seconds);
    void upgradeSkillTime(float dt);
    const engine::RefVector<SpriteHeroSkill>& getSkillEffects(int index) const;
    // The same list as plain actors (what the battle controller adds to the
    // field).
    std::vector<SpriteBase*> getSkillList(int index) const;

    void doFuHuo();

    // ---- attributes and progression (SpriteHero_pro.cpp) ----
    void updataPro(int keepHp) override;
    // One level at most per call; the surplus stays.
    void addExp(float amount);
    int getSkillLev(int i) const;
    void setSkillLev(int i, int level);
    float getSkillAttCount(int i) const;
    float getSkillHalfAtt(int i) const;
    std::string getSkillName(int i) const;
    int getSkillNextUpMoney(int i) const;
    bool upgradeSkill(int i);
    static int returnSkillZhanLi(int level);
    int getZhanLi() const;
    bool putOnEquip(SpriteEquip* item);
    void putOnEquip2(SpriteEquip* item);
    bool callTakeOff(int slot);
    void changeWeapon();
    void changeWeaponSkin(const std::string& bone, const std::string& pictureName);
    void readDBData();
    void saveHeroData();
    void saveBodyEquipData();
    void saveExp();
    void saveData();
    // Worn equipment by slot (0 weapon, 7..11 accessories).
    const std::map<int, engine::RefPtr<SpriteEquip>>& getEquips() const { return equips; }
    SpriteEquip* getEquip(int slot) const;

    // ---- read-only views (HUD, tests) ----
    int getMoveOrder() const { return moveOrder; }
    int getAttOrder() const { return attOrder; }
    int getAttPressCount() const { return attPressCount; }
    void setAttPressCount(int v) { attPressCount = v; }
    int getComboCount() const { return comboCount; }
    int getSkillIndex() const { return skillIndex; }
    float getWalkTimer() const { return walkTimer; }
    SpriteBase* getNearbyEnemyTarget() const { return nearbyEnemy.get(); }

protected:
    SpriteHero();

    // The current movement of the armature has ended (or there is none).
    bool movementEnded() const;
    void setMoveOrderFromRun(int order);
    void followLeader(bool allowReset);
    SpriteHero* findLeader() const;

    int moveOrder = 0;
    int preMoveOrder = 0;
    int attOrder = 0;
    int preAttOrder = 0;
    int attPressCount = 0;
    int comboCount = 0;
    int skillIndex = 0;
    int skillLev[kSkillCount] = {};
    float skillTime[kSkillCount] = {};
    float CurExp = 0.f;
    int AttPro = 70;
    bool IsAtt = false;
    bool IsRun = false;
    float AttRunTime = 0.f;
    engine::RefPtr<SpriteBase> nearbyEnemy;
    float walkTimer = 0.f;
    std::map<int, engine::RefPtr<SpriteEquip>> equips;
    engine::RefVector<SpriteHeroSkill> skillEffects[kSkillCount];
    engine::Armature* shadow = nullptr;  // child at z-order 0
    float HurtTime = 0.f;
    float HurtValue = 0.f;
    bool IsControl = false;
};
