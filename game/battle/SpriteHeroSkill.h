#pragma once
// A hero's skill effect: one of the extra movements ("s1".."s4") of the hero's
// own armature, played by an actor of its own that holds only the bones that
// movement animates (and their ancestors). Made hidden when the hero is made,
// kept on the field for the whole battle, shown and played from the start
// each time the hero casts the skill, hidden again when the movement ends.
// Its frame events move it and perform the hits; it cannot be hurt.
//
// The owner is held as an actor (a SpriteHero in the battle and on the skill
// screen); the hero's side of a hit (skill damage, critical chance, element)
// is read from the owner by whoever the skill hits.

#include <string>

#include "battle/SkillActorSetup.h"
#include "battle/SpriteBase.h"

class ObjItem;
class SpriteHero;

namespace engine {
class Bone;
}

class SpriteHeroSkill : public SpriteBase {
public:
    // Created hidden; nullptr when the owner is missing. A movement the
    // owner's armature lacks gives an actor without bones (logged) that
    // still takes part in launches harmlessly.
    static SpriteHeroSkill* create(SpriteBase* hero, int skillIndex, const std::string& movementName);
    // The last one created (the battle does not use it).
    static SpriteHeroSkill* getInstance();

    ~SpriteHeroSkill() override;

    // ---- overrides, in table order ----
    void initData() override;
    void initView() override;
    void initProperty() override {}
    // Plays movementName from its start (the number is not used) and faces
    // the armature by Dir; CurState stays as it is.
    void setState(int state) override;
    // Only while visible: base update, hide at the end of the movement,
    // frame-driven movement.
    bool logicUpdate(float dt) override;
    void refreshData() override {}
    // Clamps into the level's limit rectangle.
    void limitBound() override;
    // Skill actors cannot be hurt.
    void hurtBy(SpriteBase* attacker, float multiplier, int kind) override {
        (void)attacker, (void)multiplier, (void)kind;
    }
    using SpriteBase::hurtBy;
    // Attack test through the battle controller, only while visible.
    void keyAttackFrame(float multiplier, int kind) override;

    using SpriteBase::init;
    bool init(SpriteBase* hero, int skillIndex, const std::string& movementName);
    // Position (PX, ground line), class id, object id 0.
    void initType(ObjItem* mapObject);

    // The bone of the owner's armature data called `name`, created (with its
    // missing ancestors, showing nothing) in this actor's armature if it is
    // not there yet; nullptr when the data has no such bone.
    engine::Bone* createBone(const std::string& name);
    // Launch (or relaunch): show, take the owner's facing, stand at `point`
    // and play the movement from its start.
    void openSkill(engine::Vec2 point);

    void updataPro(int value) override { (void)value; }
    void readDBData() {}
    void setPhysicsShape() {}
    void getActionType() {}

    SpriteBase* getOwner() const override { return owner_; }
    // The owner as a hero (it always is one in the battle).
    SpriteHero* getHero() const;
    int getSkillIndex() const { return skillIndex_; }
    const std::string& getMovementName() const { return movementName_; }

protected:
    SpriteHeroSkill() = default;

    SpriteBase* owner_ = nullptr;  // not retained: the owner holds its skill actors
    int skillIndex_ = 0;
    std::string movementName_;
};
