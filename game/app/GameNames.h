#pragma once
// Fixed name tables shared by the whole game: resource keys of the heroes,
// weapon pictures, portraits, effect movements, icon frames, the sound file
// extension, the refine screen's material points and the hub pages' layouts.
// They are constant data, so they are complete before the first scene runs.

#include <string>

#include "engine/core/math.h"

constexpr int kHeroCount = 3;
constexpr int kWeaponGrades = 5;

// Armature and resource key of hero 0, 1, 2 (the heroes' name table).
extern const char* const _ddname[kHeroCount];
// Weapon pictures per hero: the base image, then grades 1 to 4.
extern const char* const _equipname[kHeroCount][kWeaponGrades];
// HUD portrait of hero 0, 1, 2.
extern const char* const _headName[kHeroCount];
// Movement names of the battle effect armatures.
extern const char* const _playName[4];
// Frame picture of an item icon by quality 0..4.
extern const char* const _iconBottom[5];
// Extension of every music and sound file.
extern const char* const _mformat;
// Where the refine screen shows materials a, b and c.
extern const engine::Vec2 _vec[3];

// Hub pages: page id -> layout file. Ids 0..10 with 6 unused: ten pages.
constexpr int kHubPageSlots = 11;
extern const char* const _hubLayoutName[kHubPageSlots];
// The layout of a hub page, or "" for an unused or invalid id.
std::string hubLayoutForPage(int pageId);
int hubPageCount();
