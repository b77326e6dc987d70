// A hero's numbers: derived from level, person row, worn equipment and skill
// levels every time one of them changes; experience and levels; skill values
// and prices; combat power; wearing; the weapon picture; load and save.

#include <cmath>

#include "app/GameScene.h"
#include "audio/Audio.h"
#include "battle/SpriteHero.h"
#include "data/GameData.h"
#include "data/ReadData.h"
#include "data/SpriteEquip.h"
#include "data/Tools.h"
#include "engine/armature/armature.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "platform/TDSendData.h"

const int SpriteHero::_skillInitMoney[kSkillCount] = {150, 200, 350, 500};

// The column is the slot, so column 0 is the weapon; these ids match the first column of _eqids.
const int SpriteHero::firstEqs[3][kSlotCount] = {
    {0, 30, 35, 40, 45, 50, -1, -1, -1, -1, -1, -1},
    {1, 55, 60, 65, 70, 75, -1, -1, -1, -1, -1, -1},
    {2, 80, 85, 90, 95, 100, -1, -1, -1, -1, -1, -1},
};

const int SpriteHero::_eqids[3][5] = {
    {0, 3, 6, 9, 12},
    {1, 4, 6, 10, 13},
    {2, 5, 7, 11, 14},
};

// Five consecutive names belong to each hero, in the column order of _eqids; the three-per-line
// layout here does not follow the heroes.
const char* const SpriteHero::_equipname[15] = {
    "WK-WEAPONS-001.png",   "WK-WEAPONS-001-1.png", "WK-WEAPONS-001-2.png",
    "WK-WEAPONS-001-3.png", "WK-WEAPONS-001-4.png", "LV-w.png",
    "LV-w-1.png",           "LV-w-2.png",           "LV-w-3.png",
    "LV-w-4.png",           "TS-026.png",           "TS-026-1.png",
    "TS-026-2.png",         "TS-026-3.png",         "TS-026-4.png",
};

float SpriteHero::bonusAttrPer = 0.f;

namespace {
// Part 7 stands for the whole accessory group and may land in slots 7 to 11. For other parts the
// part number is the slot number.
constexpr int kAccessoryPart = 7;
constexpr int kFirstAccessorySlot = 7;
constexpr int kLastAccessorySlot = 11;
}  // namespace

// Rebuilds the attributes from scratch, so repeated calls do not stack bonuses. Call it after a
// change of level or equipment; the wearing and loading methods below do not do so themselves.
// keepHp 0 also refills the HP.
void SpriteHero::updataPro(int keepHp) {
    if (!pro_) return;
    // Read before the reset, since the formulas below need it. The reset starts at 1, so entry 0
    // keeps its value.
    const int L = int(pro_[kProLevel]);
    for (int i = 1; i < kProCount; ++i) pro_[i] = 0.f;
    Person* person = ReadData::getInstance()->getPerson(0, ObjId);
    if (!person) {
        engine::logError("hero %d: no person row; attributes stay 0", ObjId);
        return;
    }
    // HP scales with L but attack with L - 1: at level 1 the attack is exactly att_b, while HP is
    // life_a + life_b.
    pro_[kProMaxHP] = float(L) * person->life_a + person->life_b;
    pro_[kProAtt] = float(L - 1) * person->att_a + person->att_b;
    pro_[kProFangYu] = 10.f;
    pro_[kProBaoJi] = 10.f;
    // Level 1 needs 3 + 69 + 160 = 232, level 10 needs 300 + 690 + 160 = 1150.
    pro_[kProNextExp] = float(3 * L * L + 69 * L + 160);
    for (const auto& [slot, item] : equips) {
        if (!item) continue;
        pro_[kProMaxHP] += 5.f * float(item->getNaiLi());
        pro_[kProAtt] += float(item->getAtt());
        pro_[kProFangYu] += float(item->getFangYu());
        pro_[kProBaoJi] += float(item->getBaoJi());
        // Just part 1 carries these special attributes. ShuXing is assigned rather than summed,
        // because it is a single value and not an amount.
        if (item->getBuJian() == 1) {
            pro_[kProShuXing] = float(item->getShuXing());
            pro_[kProJianShe] += float(item->getJianShe());
            // Stored as a fraction: an item value of 5 becomes 0.05 and later multiplies the four
            // basic attributes by 1.05.
            pro_[kProQuanNeng] += float(item->getQuanNeng()) / 100.f;
            pro_[kProJingTong] += float(item->getJingTong());
            pro_[kProBaoLi] += float(item->getBaoLi());
            pro_[kProHuiFu] += float(item->getHuiFu());
        }
    }
    const float all = 1.f + pro_[kProQuanNeng];
    pro_[kProMaxHP] *= all;
    pro_[kProAtt] *= all;
    pro_[kProFangYu] *= all;
    pro_[kProBaoJi] *= all;
    // Diminishing returns in two factors. With defence equal to fangyu_a the first is 0.5; with a
    // level equal to fangyu_b the second is 0.5 too, giving a rate of 0.25. The same defence
    // therefore yields less at a higher level. The critical rate below has the same shape.
    pro_[kProDefRate] = pro_[kProFangYu] / (pro_[kProFangYu] + person->fangyu_a) * person->fangyu_b /
                        (person->fangyu_b + float(L));
    pro_[kProBaoJiRate] = pro_[kProBaoJi] / (pro_[kProBaoJi] + person->baoji_a) * person->baoji_b /
                          (person->baoji_b + float(L));
    // Applied after the rates, so the revive bonus raises the defence value but leaves kProDefRate
    // as it was. Critical values get no bonus.
    if (bonusAttrPer > 0.f) {
        pro_[kProMaxHP] += pro_[kProMaxHP] * bonusAttrPer;
        pro_[kProAtt] += pro_[kProAtt] * bonusAttrPer;
        pro_[kProFangYu] += pro_[kProFangYu] * bonusAttrPer;
    }
    // Stagger and knock-down thresholds follow the final maximum, bonus included: 1200 HP gives
    // 100 and 240.
    pro_[kProHurt1] = pro_[kProMaxHP] / 12.f;
    pro_[kProHurt2] = pro_[kProMaxHP] / 5.f;
    if (keepHp == 0) pro_[kProHP] = pro_[kProMaxHP];
    changeWeapon();
}

// At level 1, gaining 600 from zero costs 232 and leaves 368. That already exceeds the 310 of
// level 2, but the next level waits for another call, which may even add 0.
void SpriteHero::addExp(float amount) {
    if (!pro_) return;
    CurExp += amount;
    if (CurExp < pro_[kProNextExp]) return;
    Audio::getInstance()->playUISound(4);
    // Subtract before updataPro, which replaces kProNextExp with the requirement of the new level.
    CurExp -= pro_[kProNextExp];
    pro_[kProLevel] += 1.f;
    if (ObjId == 0) TDSendData::getInstance()->onUpgrade(int(pro_[kProLevel]));
    // The 0 refills HP to the new maximum, so a level-up heals fully.
    updataPro(0);
    // The level-up animation shows in the battle only.
    if (dynamic_cast<GameScene*>(engine::Director::instance().getRunningScene())) {
        if (engine::Armature* anim = Tools::textcallfuncAnimEff("0levelup", nullptr)) {
            anim->setPosition(engine::Vec2(640.f, 360.f));
            engine::Director::instance().getRunningScene()->addChild(anim, 20);
        }
    }
}

int SpriteHero::getSkillLev(int i) const { return i >= 0 && i < kSkillCount ? skillLev[i] : 0; }

void SpriteHero::setSkillLev(int i, int level) {
    if (i >= 0 && i < kSkillCount) skillLev[i] = level;
}

// Flat part plus a share of the hero's attack, each growing linearly with the skill level. At
// level 1 both growth terms vanish, leaving a + att * b2. The attack is the derived one, so
// updataPro must have run for equipment to count.
float SpriteHero::getSkillAttCount(int i) const {
    if (i < 0 || i >= kSkillCount) return 0.f;
    Skill* s = ReadData::getInstance()->getSkill(ObjId, i);
    if (!s) return 0.f;
    const float l = float(skillLev[i]);
    const float att = pro_ ? pro_[kProAtt] : 0.f;
    return (1.f + (l - 1.f) * s->a1) * s->a + att * s->b2 * (1.f + (l - 1.f) * s->b1);
}

// The flat part of getSkillAttCount alone, without the share taken from the hero's attack.
float SpriteHero::getSkillHalfAtt(int i) const {
    if (i < 0 || i >= kSkillCount) return 0.f;
    Skill* s = ReadData::getInstance()->getSkill(ObjId, i);
    if (!s) return 0.f;
    return (1.f + (float(skillLev[i]) - 1.f) * s->a1) * s->a;
}

std::string SpriteHero::getSkillName(int i) const {
    if (i < 0 || i >= kSkillCount) return "";
    Skill* s = ReadData::getInstance()->getSkill(ObjId, i);
    return s ? s->miaoshu : "";
}

// Both factors grow with the level, so the price rises quadratically. Skill 0 costs 150 at level 1
// and 150 * 3.5 * 5 = 2625 at level 6.
int SpriteHero::getSkillNextUpMoney(int i) const {
    if (i < 0 || i >= kSkillCount) return 0;
    const float l = float(skillLev[i]);
    return int(float(_skillInitMoney[i]) * (1.f + 0.5f * (l - 1.f)) * (1.f + 0.8f * (l - 1.f)));
}

// Neither checks nor charges the price, and sets no upper level. The new level is saved at once,
// together with the hero's level.
bool SpriteHero::upgradeSkill(int i) {
    if (i < 0 || i >= kSkillCount) return false;
    skillLev[i] += 1;
    saveHeroData();
    return true;
}

// Level 1 gives 100 + 20 = 120 and level 3 gives 300 + 120 = 420. Level 0 or below still counts
// 100.
int SpriteHero::returnSkillZhanLi(int level) {
    if (level <= 0) return 100;
    return 100 * level + 10 * level * (level + 1);
}

int SpriteHero::getZhanLi() const {
    if (!pro_) return 0;
    // kProQuanNeng is a fraction, so the factor 100 turns it back into points before the weight of
    // 10: 0.05 counts as 50. The bonus after a revive is included through HP, attack and defence.
    float z = pro_[kProMaxHP] / 5.f * 0.8f + pro_[kProAtt] + pro_[kProFangYu] + pro_[kProBaoJi] * 1.5f +
              pro_[kProJianShe] * 10.f + pro_[kProQuanNeng] * 100.f * 10.f + pro_[kProJingTong] * 10.f +
              pro_[kProBaoLi] * 10.f + pro_[kProHuiFu] * 10.f;
    for (int i = 0; i < kSkillCount; ++i) z += float(returnSkillZhanLi(skillLev[i]));
    return int(z);
}

SpriteEquip* SpriteHero::getEquip(int slot) const {
    auto it = equips.find(slot);
    return it == equips.end() ? nullptr : it->second.get();
}

// Returns true on each path, also for an empty slot or when the item stays worn. Ask getEquip to
// learn whether the slot was really emptied.
bool SpriteHero::callTakeOff(int slot) {
    auto it = equips.find(slot);
    if (it == equips.end() || !it->second) return true;
    // The item goes back to the bag; when the bag cannot take it the hero
    // keeps wearing it rather than losing it.
    if (!GameData::getInstance()->saveEquipList(it->second.get())) {
        engine::logError("hero %d: slot %d could not go back to the bag; still worn", ObjId, slot);
        return true;
    }
    // Erased after the bag has taken the item, because the map's reference keeps it alive until
    // then.
    equips.erase(slot);
    return true;
}

// Wears an item that is in the bag; one that is not there is refused. The part is checked before
// the bag is touched, so a rejected item stays where it was. Attributes and the save are left to
// the caller.
bool SpriteHero::putOnEquip(SpriteEquip* item) {
    if (!item) return false;
    // Keeps the item alive between its removal from the bag and its entry in equips.
    engine::RefPtr<SpriteEquip> hold(item);
    const int part = item->getBuJian();
    if (part != kAccessoryPart && (part < 0 || part >= kSlotCount)) {
        engine::logError("hero %d: equipment %d has part %d, no slot takes it", ObjId, item->getObjId(),
                         part);
        return false;
    }
    int bagKey = -1;
    for (const auto& [key, e] : GameData::getInstance()->getEquipList())
        if (e.get() == item) {
            bagKey = key;
            break;
        }
    if (bagKey < 0) return false;
    // Done after the search loop has ended, so the list is not changed while it is being iterated.
    GameData::getInstance()->deleteEquipList(bagKey);
    if (part == kAccessoryPart) {
        for (int slot = kFirstAccessorySlot; slot <= kLastAccessorySlot; ++slot) {
            if (!getEquip(slot)) {
                equips[slot] = item;
                return true;
            }
        }
        // Reached when slots 7 to 11 are all filled, so the getEquip results below are not null.
        // The comparison is strict: on equal combat power the lowest slot is replaced.
        int weakest = kFirstAccessorySlot;
        for (int slot = kFirstAccessorySlot + 1; slot <= kLastAccessorySlot; ++slot)
            if (getEquip(slot)->getZhanLi() < getEquip(weakest)->getZhanLi()) weakest = slot;
        callTakeOff(weakest);
        equips[weakest] = item;
        return true;
    }
    callTakeOff(part);
    equips[part] = item;
    return true;
}

// Wears an item without looking for it in the bag or removing it from there. With the accessory
// slots full it replaces slot 7, whatever the combat power of the others.
void SpriteHero::putOnEquip2(SpriteEquip* item) {
    if (!item) return;
    const int part = item->getBuJian();
    if (part == kAccessoryPart) {
        for (int slot = kFirstAccessorySlot; slot <= kLastAccessorySlot; ++slot) {
            if (!getEquip(slot)) {
                equips[slot] = item;
                return;
            }
        }
        callTakeOff(kFirstAccessorySlot);
        equips[kFirstAccessorySlot] = item;
        return;
    }
    if (part < 0 || part >= kSlotCount) {
        engine::logError("hero %d: starting equipment %d has part %d; not worn", ObjId, item->getObjId(),
                         part);
        return;
    }
    callTakeOff(part);
    equips[part] = item;
}

// Hero 1 wearing weapon 10 finds it at k = 3 and takes picture 1 * 5 + 3 = 8, "LV-w-3.png". A
// weapon missing from the hero's row leaves the pictures unchanged.
void SpriteHero::changeWeapon() {
    SpriteEquip* weapon = getEquip(0);
    if (!weapon || ObjId < 0 || ObjId > 2) return;
    for (int k = 0; k < 5; ++k) {
        if (weapon->getObjId() != _eqids[ObjId][k]) continue;
        const std::string picture = _equipname[ObjId * 5 + k];
        changeWeaponSkin("weapon0", picture);
        changeWeaponSkin("weapon1", picture);
        if (ObjId != 1) changeWeaponSkin("weapon2", picture);
        return;
    }
}

void SpriteHero::changeWeaponSkin(const std::string& bone, const std::string& pictureName) {
    if (!armature) return;
    engine::Bone* b = armature->getBone(bone);
    if (!b) return;
    const int index = b->getDisplayIndex();
    // A bone hidden just now gets the picture in its first slot and stays
    // hidden until its movement shows it.
    if (index < 0) {
        b->addDisplay(pictureName, 0);
        return;
    }
    // The picture goes into the slot on display, and that slot is selected again once the picture
    // was added.
    if (b->addDisplay(pictureName, index)) b->changeDisplayWithIndex(index);
}

// Loads level, skill levels, equipment and experience. Without a stored hero row the current level
// and skill levels stay, while the equipment is always cleared first. Derived attributes are not
// recomputed here, so updataPro has to follow.
void SpriteHero::readDBData() {
    if (!pro_) return;
    GameData* data = GameData::getInstance();
    if (const int* row = data->getHero(ObjId)) {
        pro_[kProLevel] = float(row[1]);
        for (int i = 0; i < kSkillCount; ++i) skillLev[i] = row[2 + i];
    }
    equips.clear();
    if (const HeroEqDB* eq = data->getHeroEq(ObjId)) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const HeroEqSlot& s = eq->slots[slot];
            if (s.eqId == -1) continue;
            Equip* templ = ReadData::getInstance()->getEquip(s.eqId);
            if (!templ) {
                engine::logError("hero %d: worn equipment %d in slot %d has no template; not shown", ObjId,
                                 s.eqId, slot);
                continue;
            }
            if (SpriteEquip* item = SpriteEquip::create(templ, s.intenLevel, s.gradeLevel, s.jinglian))
                equips[slot] = item;
        }
    }
    CurExp = data->getHeroExp(ObjId);
}

void SpriteHero::saveHeroData() {
    if (!pro_) return;
    // The order must match readDBData, which takes the level from index 1 and the skills from 2 to
    // 5.
    int row[6] = {ObjId, int(pro_[kProLevel]), skillLev[0], skillLev[1], skillLev[2], skillLev[3]};
    GameData::getInstance()->saveHero(row);
}

void SpriteHero::saveBodyEquipData() {
    HeroEqDB row;
    row.heroId = ObjId;
    // Slots whose stored equipment could not be shown (unknown template)
    // keep what the save holds.
    const HeroEqDB* stored = GameData::getInstance()->getHeroEq(ObjId);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        HeroEqSlot& s = row.slots[slot];
        if (SpriteEquip* item = getEquip(slot)) {
            s.eqId = item->getObjId();
            s.intenLevel = item->getIntensifyLevel();
            s.gradeLevel = item->getGradeLevel();
            s.jinglian = item->getJingLian();
        } else if (stored && stored->slots[slot].eqId != -1 &&
                   !ReadData::getInstance()->getEquip(stored->slots[slot].eqId)) {
            // readDBData skips such a slot, so it looks empty here; writing it as empty would
            // erase the stored item on the next save.
            s = stored->slots[slot];
        } else {
            // An eqId of -1 marks the slot as empty, and readDBData skips it when loading.
            s.eqId = -1;
            s.intenLevel = 0;
            s.gradeLevel = 0;
            s.jinglian = 1.f;
        }
    }
    GameData::getInstance()->saveHeroEq(row);
}

void SpriteHero::saveExp() { GameData::getInstance()->saveHeroExp(ObjId, CurExp); }

// Writes three separate records: hero row, worn equipment and experience. upgradeSkill writes just
// the first.
void SpriteHero::saveData() {
    saveHeroData();
    saveBodyEquipData();
    saveExp();
}
