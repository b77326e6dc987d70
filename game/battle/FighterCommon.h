#pragma once
// What the fighting actors do alike. Enemies (SpriteEnemy) and bosses
// (SpriteBoss) take a hero's blow the same way, read their attributes from
// their Person row the same way, appear with the same flash and fall to the
// ground line the same way; heroes share the death sound. Each kind keeps
// its own operations and fields and hands the common part to these
// functions, so the kinds differ only where they are meant to.

#include "engine/core/math.h"

class GameRun;
class SpriteBase;
class SpriteWave;

namespace engine {
class Sprite;
}

namespace fighter {

// A blow an enemy or boss takes, before the critical roll, the element rule
// and the multiplier: the damage, the attacker's critical chance (0..1) and
// its element.
struct Blow {
    float damage = 0.f;
    float critical = 0.f;
    int element = 0;
};
// The blow of `attacker`: a hero's attack, or its skill damage while it
// casts (states 18..21); a hero skill effect's owner skill damage for the
// effect's skill. Anything else (or nothing) deals nothing.
Blow blowOf(SpriteBase* attacker);
// The damage `blow` does to a defender of element `defenderElement`: the
// critical roll (one draw of the game's random numbers; a hit below the
// chance doubles the damage and sets `*critical`), the element rule, then a
// positive multiplier.
float resolveBlow(const Blow& blow, float defenderElement, float multiplier, bool* critical = nullptr);

// Attributes of an enemy or boss from Person row (`personType`, `id`) at
// the level in pro[0]: clears HP to critical chance, sets maximum HP, attack
// and element, grows maximum HP and attack by `growth` of themselves (none
// when 0) and fills HP. False, logged as a `kind` ("enemy", "boss") without
// hit points, when there is no such row.
bool fillProFromPerson(float* pro, int personType, int id, float growth, const char* kind);

// The round shadow "image/shadows.png" at the actor's feet (child at z-order
// 0) at `scale`; nullptr when the picture is missing.
engine::Sprite* addGroundShadow(SpriteBase& actor, float scale);
// Keeps the shadow on the ground line while the actor is in the air.
void keepShadowOnGround(SpriteBase& actor, engine::Sprite* shadow);
// Movement 0 shown facing Dir without entering its state: the pose a hidden
// enemy or boss waits in until it is let out.
void holdFirstPose(SpriteBase& actor);
// The appearance flash ("dajitxanimation", movement "0appare", child at
// z-order 0, gone when it completes).
void showAppearFlash(SpriteBase& actor);

// The hit spark of the controller in front of the actor, at a random height
// (one draw); nothing without a controller.
void hurtSpark(SpriteBase& actor, GameRun* run);
// Plays the death sound of Person row (`personType`, `id`), if it has one.
void playDieSound(int personType, int id);

// The first other hero of the controller still on stage, or nullptr.
SpriteBase* otherHero(GameRun* run, SpriteBase* current);
// Whom an enemy or boss at `x` goes for: the current hero, or the other one
// when that is at least as close horizontally (either may be null).
SpriteBase* nearerHero(float x, SpriteBase* current, SpriteBase* other);

// Whether `wave` lets its next member (an enemy, or the boss that waits for
// it) out now: it is activated and, when it lets them out one after
// another, 0.2 seconds have passed since the last one.
bool waveLetsOut(SpriteWave* wave);
// Counts the member just let out: from now on the wave lets them out one
// after another, the next in 0.2 seconds.
void restartWaveRelease(SpriteWave* wave);

// x into the level's limit rectangle; true when it had to move. Nothing
// while no level has set one.
bool clampXToLevel(SpriteBase& actor);

// One step of a fall driven by the movement's gravity, down to the ground
// line at most; true when the actor stands on it.
bool fallStep(SpriteBase& actor);

}  // namespace fighter
