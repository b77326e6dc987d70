#pragma once
// What the hero and boss skill effect actors (SpriteHeroSkill,
// SpriteBossSkill) do alike: building the effect armature from the owner's
// data, playing its one movement from the start, the frame update of a shown
// effect, the clamp into the level and the launch. The two classes keep the
// operations of their own interface and differ only where the kinds differ
// (class id, the object id they carry, when they test attacks, who they
// hit); each of those operations hands the common part to these functions.

#include <string>
#include <vector>

#include "battle/SpriteBase.h"
#include "engine/core/math.h"

namespace engine {
class Armature;
class Bone;
}  // namespace engine

namespace skillfx {

// An armature of the owner's data (taken from the owner's armature, or from
// the loaded data named by the owner's ArmName) holding only the bones
// `movementName` animates and their ancestors, each posed at the movement's
// first key frame. nullptr (logged) when there is no such data; an armature
// without bones when the movement does not exist (logged).
engine::Armature* createEffectArmature(SpriteBase* owner, const std::string& movementName);
// The bone `name` of the armature, created with its missing ancestors
// (showing nothing) when it is not there yet; nullptr when the data has no
// such bone or there is no armature.
engine::Bone* createBone(engine::Armature* armature, const std::string& name);

// The movements of the owner's armature that are effects of skill
// `skillIndex` (their names begin with "s" and skillIndex + 1: "s1..." for
// skill 0), in the armature's order; none without an armature.
std::vector<std::string> effectMovements(const SpriteBase& owner, int skillIndex);

// initData of an effect: its own (empty) attributes, scale 1, facing right,
// the owner's object id and armature name, on stage and active.
void initData(SpriteBase& effect, SpriteBase* owner);
// initView of an effect: scale, object id `objId`, the effect armature bound
// to the actor's callbacks, then the movement played once from its start.
// Without armature data the actor stays without an armature.
void initView(SpriteBase& effect, SpriteBase* owner, const std::string& movementName, int objId);
// setState of an effect: plays `movementName` from its start facing Dir.
void play(SpriteBase& effect, const std::string& movementName);
// logicUpdate of an effect, only while shown: the base update, the hit-stop
// it started, hiding at the end of the movement, frame-driven movement.
void update(SpriteBase& effect, float dt);
// openSkill of an effect: show, carry `objId`, take the owner's facing,
// stand at `point` and play from the start.
void launch(SpriteBase& effect, SpriteBase* owner, int objId, engine::Vec2 point, int skillIndex);

// What an owner does with one of its lists of effects. `List` is a list of
// SpriteHeroSkill or SpriteBossSkill.
//
// Launches every effect of the list at `point`. The walk goes over a copy,
// which keeps each effect alive while it launches.
template <class List>
void launchAll(List list, engine::Vec2 point) {
    for (auto* fx : list) fx->openSkill(point);
}
// Whether every effect of the list has ended (is hidden again).
template <class List>
bool allEnded(const List& list) {
    for (auto* fx : list)
        if (fx->isVisible()) return false;
    return true;
}
// Pauses or resumes every effect of the list (hit-stop of the owner).
template <class List>
void pauseAll(const List& list, bool pause) {
    for (auto* fx : list) SpriteBase::setTargPase(fx, pause);
}

}  // namespace skillfx
