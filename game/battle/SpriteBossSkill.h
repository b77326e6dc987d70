#pragma once
// A boss's skill effect ("s1".."s3" movements of the boss armature): the same
// mechanism as a hero's skill effect, except that it hits heroes, tests its
// attacks whether shown or not, carries the boss type as its object id and
// hands the hero the boss's attack and element.

#include <string>

#include "battle/SpriteBase.h"

class ObjItem;
class SpriteBoss;

namespace engine {
class Bone;
}

class SpriteBossSkill : public SpriteBase {
public:
    // Created hidden; nullptr without a boss.
    static SpriteBossSkill* create(SpriteBoss* boss, int skillIndex, const std::string& movementName);
    // The last one created (the battle does not use it).
    static SpriteBossSkill* getInstance();

    ~SpriteBossSkill() override;

    // ---- overrides, in table order ----
    void initData() override;
    void initView() override;
    void initProperty() override {}
    void setState(int state) override;
    bool logicUpdate(float dt) override;
    void refreshData() override {}
    void limitBound() override;
    void hurtBy(SpriteBase* attacker, float multiplier, int kind) override {
        (void)attacker, (void)multiplier, (void)kind;
    }
    using SpriteBase::hurtBy;
    // Attack test through the battle controller, shown or not.
    void keyAttackFrame(float multiplier, int kind) override;

    using SpriteBase::init;
    bool init(SpriteBoss* boss, int skillIndex, const std::string& movementName);
    // Position (PX, ground line) and class id.
    void initType(ObjItem* mapObject);

    engine::Bone* createBone(const std::string& name);
    void openSkill(engine::Vec2 point);

    void updataPro(int value) override { (void)value; }
    void readDBData() {}
    void setPhysicsShape() {}
    void getActionType() {}

    SpriteBase* getOwner() const override;
    SpriteBoss* getBoss() const { return boss_; }
    // What a hit does to a hero: the boss's attack (0 without a boss) ...
    float getAttCount() const;
    // ... of the boss's element (whole part of its pro[11]; 0 without one).
    int getNature() const;
    int getSkillIndex() const { return skillIndex_; }
    const std::string& getMovementName() const { return movementName_; }

protected:
    SpriteBossSkill() = default;

    SpriteBoss* boss_ = nullptr;  // not retained: the boss holds its skill actors
    int skillIndex_ = 0;
    std::string movementName_;
};
