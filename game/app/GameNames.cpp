/*
 * Holds the constant name tables for heroes, weapons, effects and hub pages, with two helpers that
 * read the hub table; the entries are found by plain index, so a change of order in one table
 * breaks its match with the ids used elsewhere.
 */
#include "app/GameNames.h"

const char* const _ddname[kHeroCount] = {"wukong", "longnv", "tangseng"};

const char* const _equipname[kHeroCount][kWeaponGrades] = {
    {"WK-WEAPONS-001.png", "WK-WEAPONS-001-1.png", "WK-WEAPONS-001-2.png", "WK-WEAPONS-001-3.png",
     "WK-WEAPONS-001-4.png"},
    {"LV-w.png", "LV-w-1.png", "LV-w-2.png", "LV-w-3.png", "LV-w-4.png"},
    {"TS-026.png", "TS-026-1.png", "TS-026-2.png", "TS-026-3.png", "TS-026-4.png"},
};

const char* const _headName[kHeroCount] = {"hero/UIhero1.png", "hero/UIhero2.png", "hero/UIhero3.png"};

const char* const _playName[4] = {"1zhantx", "screentx0", "hit", "shanghai"};

const char* const _iconBottom[5] = {"ui-1", "ui-2", "ui-3", "ui-4", "ui-5"};

const char* const _mformat = ".ogg";

const engine::Vec2 _vec[3] = {{455.f, 230.f}, {560.f, 400.f}, {330.f, 400.f}};

const char* const _hubLayoutName[kHubPageSlots] = {
    "0uihero.csb",         // 0 hero select
    "z08renwu.csb",        // 1 tasks
    "2uiequip_1.csb",      // 2 equipment
    "3uiskill.csb",        // 3 skills
    "4uirefine.csb",       // 4 refining
    "z10yunzhuanpan.csb",  // 5 lucky wheel
    nullptr,               // 6 unused
    "7uisetup.csb",        // 7 settings
    "z13qiriqiandao.csb",  // 8 sign-in
    "9uiguanka.csb",       // 9 level select
    "z09paihangbang.csb",  // 10 ranking
};

// The range test has to come before the table is indexed, and the null test keeps a std::string
// from being built from a null pointer. Pages 6 and 11 both give "".
std::string hubLayoutForPage(int pageId) {
    if (pageId < 0 || pageId >= kHubPageSlots || !_hubLayoutName[pageId]) return {};
    return _hubLayoutName[pageId];
}

// Adds 1 for each non-null entry, so the gap at 6 is left out.
int hubPageCount() {
    int n = 0;
    for (const char* name : _hubLayoutName) n += name != nullptr;
    return n;
}
