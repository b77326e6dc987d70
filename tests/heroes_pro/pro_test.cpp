// A hero's derived numbers, levels, skill prices, combat power, wearing and
// its saved record.

#include <cmath>

#include "../heroes_battle/heroes_env.h"
#include "data/SpriteEquip.h"
#include "engine/armature/armature.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"

namespace {

using HeroProTest = HeroEnvTest;

// An item of the given part with every attribute zero but those set after.
SpriteEquip* plainItem(int part) {
    // Built from row 0 to get a complete item, then moved to the wanted part and cleared, so that
    // what a test sets afterwards is the one thing that changes the hero's numbers.
    SpriteEquip* item = SpriteEquip::create(ReadData::getInstance()->getEquip(0));
    EXPECT_NE(item, nullptr);
    item->setBuJian(part);
    item->setNaiLi(0);
    item->setAtt(0);
    item->setFangYu(0);
    item->setBaoJi(0);
    item->setShuXing(0);
    item->setJianShe(0);
    item->setQuanNeng(0);
    item->setJingTong(0);
    item->setBaoLi(0);
    item->setHuiFu(0);
    return item;
}

TEST_F(HeroProTest, LevelOneHeroWithoutEquipment) {
    for (int id = 0; id < 3; ++id) {
        SpriteHero* hero = addHero(id, 600.f, id == 0);
        ASSERT_NE(hero, nullptr);
        Person* p = ReadData::getInstance()->getPerson(0, id);
        ASSERT_NE(p, nullptr);
        const float* pro = hero->getPro();
        EXPECT_FLOAT_EQ(pro[SpriteBase::kProLevel], 1.f);
        EXPECT_TRUE(hero->getEquips().empty());
        // The expected values come from the Person row instead of fixed numbers, so new balance
        // data does not break the test; the fixed ones are defence, critical and the first level
        // price.
        EXPECT_FLOAT_EQ(pro[SpriteBase::kProMaxHP], p->life_a + p->life_b);
        EXPECT_FLOAT_EQ(pro[SpriteBase::kProHP], pro[SpriteBase::kProMaxHP]);
        EXPECT_FLOAT_EQ(pro[SpriteBase::kProAtt], p->att_b);
        EXPECT_FLOAT_EQ(pro[SpriteBase::kProFangYu], 10.f);
        EXPECT_FLOAT_EQ(pro[SpriteBase::kProBaoJi], 10.f);
        // The price follows 3 * level * level + 69 * level + 160, which is 3 + 69 + 160 = 232 at
        // level 1.
        EXPECT_FLOAT_EQ(pro[SpriteBase::kProNextExp], 232.f);
        // The rate grows with defence but flattens out: with positive row values both fractions
        // stay below 1. The critical rate uses the same shape with its own pair.
        EXPECT_FLOAT_EQ(pro[SpriteBase::kProDefRate],
                        10.f / (10.f + p->fangyu_a) * p->fangyu_b / (p->fangyu_b + 1.f));
        EXPECT_FLOAT_EQ(pro[SpriteBase::kProBaoJiRate],
                        10.f / (10.f + p->baoji_a) * p->baoji_b / (p->baoji_b + 1.f));
        // Both hurt values are fixed parts of the maximum HP, so they have to be worked out again
        // whenever it changes.
        EXPECT_FLOAT_EQ(pro[SpriteBase::kProHurt1], pro[SpriteBase::kProMaxHP] / 12.f);
        EXPECT_FLOAT_EQ(pro[SpriteBase::kProHurt2], pro[SpriteBase::kProMaxHP] / 5.f);
        EXPECT_FLOAT_EQ(pro[SpriteBase::kProMP], 0.f);
    }
}

TEST_F(HeroProTest, AllRoundItemRaisesFourValuesByItsPercent) {
    SpriteHero* hero = addHero(0, 600.f, true);
    // Copied now, because getPro returns a pointer to the live array and the old values are gone
    // after updataPro.
    const float hp = hero->getPro()[SpriteBase::kProMaxHP];
    const float att = hero->getPro()[SpriteBase::kProAtt];
    const float rate = hero->getPro()[SpriteBase::kProDefRate];
    SpriteEquip* item = plainItem(1);
    item->setQuanNeng(20);
    item->setShuXing(3);
    const size_t bag = GameData::getInstance()->getEquipList().size();
    // An item has to be in the bag before it can be worn; putOnEquip refuses it otherwise.
    GameData::getInstance()->saveEquipList(item);
    ASSERT_TRUE(hero->putOnEquip(item));
    hero->updataPro(0);
    const float* pro = hero->getPro();
    EXPECT_FLOAT_EQ(pro[SpriteBase::kProMaxHP], hp * 1.2f);
    EXPECT_FLOAT_EQ(pro[SpriteBase::kProAtt], att * 1.2f);
    // The 20 is stored as 0.2 and multiplies the base: 10 * 1.2 = 12. Critical goes the same way.
    EXPECT_FLOAT_EQ(pro[SpriteBase::kProFangYu], 12.f);
    EXPECT_FLOAT_EQ(pro[SpriteBase::kProBaoJi], 12.f);
    EXPECT_FLOAT_EQ(pro[SpriteBase::kProQuanNeng], 0.2f);
    EXPECT_FLOAT_EQ(pro[SpriteBase::kProShuXing], 3.f);
    // Worn defence feeds the rate, unlike the revive bonus, which leaves the rate alone.
    EXPECT_GT(pro[SpriteBase::kProDefRate], rate);
    EXPECT_EQ(GameData::getInstance()->getEquipList().size(), bag) << "worn items leave the bag";
}

TEST_F(HeroProTest, ExperienceGivesOneLevelPerCall) {
    SpriteHero* hero = addHero(0, 600.f, true);
    hero->addExp(100.f);
    EXPECT_FLOAT_EQ(hero->getPro()[SpriteBase::kProLevel], 1.f);
    EXPECT_FLOAT_EQ(hero->getCurExp(), 100.f);
    // Brings the total to 464, twice the first price. Level 2 costs 232 and leaves 232, short of
    // the 310 the next level asks.
    hero->addExp(2.f * 232.f - 100.f);
    EXPECT_FLOAT_EQ(hero->getPro()[SpriteBase::kProLevel], 2.f);
    EXPECT_FLOAT_EQ(hero->getCurExp(), 232.f) << "the surplus stays";
    EXPECT_FLOAT_EQ(hero->getPro()[SpriteBase::kProNextExp], 3.f * 4.f + 69.f * 2.f + 160.f);
    // A level gained also fills HP up to the new maximum.
    EXPECT_FLOAT_EQ(hero->getPro()[SpriteBase::kProHP], hero->getPro()[SpriteBase::kProMaxHP]);
}

TEST_F(HeroProTest, FullAccessorySlotsReplaceTheWeakest) {
    SpriteHero* hero = addHero(0, 600.f, true);
    GameData* data = GameData::getInstance();
    const size_t bag = data->getEquipList().size();
    const int atts[5] = {50, 40, 20, 60, 20};  // slot 9 and 11 tie: the lower slot goes
    for (int i = 0; i < 5; ++i) {
        SpriteEquip* item = plainItem(7);
        item->setAtt(atts[i]);
        ASSERT_TRUE(data->saveEquipList(item));
        ASSERT_TRUE(hero->putOnEquip(item));
        // Part 7 has five slots, 7 to 11, and they fill from the lowest free one up.
        EXPECT_EQ(hero->getEquip(7 + i), item);
    }
    SpriteEquip* fresh = plainItem(7);
    fresh->setAtt(30);
    ASSERT_TRUE(data->saveEquipList(fresh));
    // Remembered before the swap, because slot 9 holds another item afterwards.
    SpriteEquip* weakest = hero->getEquip(9);
    ASSERT_TRUE(hero->putOnEquip(fresh));
    // All five slots are full. Attack is the one attribute set, so the two items with 20 are the
    // weakest, and slot 9 comes before slot 11.
    EXPECT_EQ(hero->getEquip(9), fresh);
    EXPECT_EQ(hero->getEquip(11)->getAtt(), 20);
    ASSERT_EQ(data->getEquipList().size(), bag + 1);
    // An item put back gets the highest key in the bag's map, so the last entry is the one just
    // taken off.
    EXPECT_EQ(data->getEquipList().rbegin()->second.get(), weakest) << "back in the bag";
    // An item not in the bag is refused.
    EXPECT_FALSE(hero->putOnEquip(plainItem(7)));
}

TEST_F(HeroProTest, OtherPartsSwapTheirSlot) {
    SpriteHero* hero = addHero(0, 600.f, true);
    GameData* data = GameData::getInstance();
    const size_t bag = data->getEquipList().size();
    SpriteEquip* a = plainItem(3);
    SpriteEquip* b = plainItem(3);
    data->saveEquipList(a);
    data->saveEquipList(b);
    ASSERT_TRUE(hero->putOnEquip(a));
    // Parts other than 7 have a single slot, so b pushes a back into the bag.
    ASSERT_TRUE(hero->putOnEquip(b));
    EXPECT_EQ(hero->getEquip(3), b);
    ASSERT_EQ(data->getEquipList().size(), bag + 1);
    EXPECT_EQ(data->getEquipList().rbegin()->second.get(), a);
    EXPECT_TRUE(hero->callTakeOff(3));
    EXPECT_EQ(hero->getEquip(3), nullptr);
    EXPECT_TRUE(hero->callTakeOff(3)) << "an empty slot still reports true";
    // Both items are in the bag now; the second call on the empty slot added nothing.
    EXPECT_EQ(data->getEquipList().size(), bag + 2);
}

TEST_F(HeroProTest, SkillPricesAndPower) {
    SpriteHero* hero = addHero(0, 600.f, true);
    const int base[4] = {150, 200, 350, 500};
    for (int i = 0; i < 4; ++i) {
        hero->setSkillLev(i, 1);
        EXPECT_EQ(hero->getSkillNextUpMoney(i), base[i]);
    }
    hero->setSkillLev(0, 3);
    // Skill 0 asks 150 at level 1 and 780 at level 3, so the price climbs faster than the level.
    EXPECT_EQ(hero->getSkillNextUpMoney(0), 780);
    EXPECT_EQ(SpriteHero::returnSkillZhanLi(3), 420);
    EXPECT_EQ(SpriteHero::returnSkillZhanLi(1), 120);
    EXPECT_EQ(SpriteHero::returnSkillZhanLi(0), 100);
    // An index of -1 must give 0 and an empty name instead of reading in front of the skill
    // arrays.
    EXPECT_EQ(hero->getSkillAttCount(-1), 0.f);
    EXPECT_EQ(hero->getSkillName(-1), "");

    Skill* s = ReadData::getInstance()->getSkill(0, 1);
    ASSERT_NE(s, nullptr);
    hero->setSkillLev(1, 2);
    const float att = hero->getPro()[SpriteBase::kProAtt];
    // At level 2 the growth terms a1 and b1 each enter once. This half leaves out the hero's
    // attack; the full value below adds it, scaled by b2.
    EXPECT_FLOAT_EQ(hero->getSkillHalfAtt(1), (1.f + s->a1) * s->a);
    EXPECT_FLOAT_EQ(hero->getSkillAttCount(1), (1.f + s->a1) * s->a + att * s->b2 * (1.f + s->b1));

    const float* pro = hero->getPro();
    // The skills stand at levels 3, 2, 1 and 1, which add 420 + 260 + 120 + 120 = 920. HP counts
    // for 0.16 of its value and critical for 1.5 times its own.
    const float expected = pro[SpriteBase::kProMaxHP] / 5.f * 0.8f + pro[SpriteBase::kProAtt] +
                           pro[SpriteBase::kProFangYu] + pro[SpriteBase::kProBaoJi] * 1.5f + 420 + 260 + 120 +
                           120;
    // The sum is cut to a whole number, not rounded.
    EXPECT_EQ(hero->getZhanLi(), int(expected));

    EXPECT_TRUE(hero->upgradeSkill(2));
    // The saved record holds skill i at index i + 2, so skill 2 is at index 4.
    EXPECT_EQ(GameData::getInstance()->getHero(0)[2 + 2], 2) << "saved at once";
}

TEST_F(HeroProTest, ReviveBonusRaisesHpAttackDefenceNotTheRate) {
    SpriteHero* hero = addHero(0, 600.f, true);
    const float hp = hero->getPro()[SpriteBase::kProMaxHP];
    const float att = hero->getPro()[SpriteBase::kProAtt];
    const float def = hero->getPro()[SpriteBase::kProFangYu];
    const float rate = hero->getPro()[SpriteBase::kProDefRate];
    const float crit = hero->getPro()[SpriteBase::kProBaoJi];
    hero->doFuHuo();
    // The bonus is a static of SpriteHero, so it is not stored with this one hero.
    EXPECT_FLOAT_EQ(SpriteHero::bonusAttrPer, 0.5f);
    EXPECT_FLOAT_EQ(hero->getPro()[SpriteBase::kProMaxHP], hp * 1.5f);
    EXPECT_FLOAT_EQ(hero->getPro()[SpriteBase::kProAtt], att * 1.5f);
    EXPECT_FLOAT_EQ(hero->getPro()[SpriteBase::kProFangYu], def * 1.5f);
    // Defence goes up by half while its rate stays, so the rate must come from the value before
    // the bonus. Applying the bonus earlier would break this.
    EXPECT_FLOAT_EQ(hero->getPro()[SpriteBase::kProDefRate], rate);
    EXPECT_FLOAT_EQ(hero->getPro()[SpriteBase::kProBaoJi], crit);
    // The hurt values do follow the raised maximum HP.
    EXPECT_FLOAT_EQ(hero->getPro()[SpriteBase::kProHurt1], hp * 1.5f / 12.f);
}

// Whether a bone's first display slot shows the picture (a frame of the
// hero's atlas, else a file).
bool boneShows(SpriteHero* hero, const char* bone, const std::string& picture) {
    engine::Bone* b = hero->getArmature() ? hero->getArmature()->getBone(bone) : nullptr;
    auto* sprite = b ? dynamic_cast<engine::Sprite*>(b->getDisplayNode(0)) : nullptr;
    // A missing armature or bone, or a display that is not a sprite, also counts as not showing
    // the picture.
    if (!sprite) return false;
    // The atlas is tried first: its frames share one texture, whose path would not tell which
    // picture is shown.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(picture))
        return sprite->isFrameDisplayed(frame);
    const std::string path = sprite->getTexture() ? sprite->getTexture()->getPath() : "";
    // Compares the end of the path, since the texture may carry a folder in front. The size check
    // comes first because the unsigned subtraction would wrap for a shorter path.
    return path.size() >= picture.size() &&
           path.compare(path.size() - picture.size(), picture.size(), picture) == 0;
}

TEST_F(HeroProTest, WornWeaponChangesTheWeaponBones) {
    SpriteHero* hero = addHero(0, 600.f, true);
    SpriteEquip* staff = SpriteEquip::create(ReadData::getInstance()->getEquip(3));
    ASSERT_NE(staff, nullptr);
    // Part 0 is the weapon slot; with another part the bones would have no reason to change.
    ASSERT_EQ(staff->getBuJian(), 0);
    GameData::getInstance()->saveEquipList(staff);
    ASSERT_TRUE(hero->putOnEquip(staff));
    hero->updataPro(0);
    for (const char* bone : {"weapon0", "weapon1", "weapon2"})
        EXPECT_TRUE(boneShows(hero, bone, "WK-WEAPONS-001-1.png")) << bone;
    engine::Bone* hidden = hero->getArmature()->getBone("weapon1");
    // The new picture is put into display slot 0 without selecting it, so a bone with index -1
    // stays out of sight.
    EXPECT_EQ(hidden->getDisplayIndex(), -1) << "a hidden bone stays hidden";

    SpriteHero* girl = addHero(1, 500.f, false);
    SpriteEquip* sword = SpriteEquip::create(ReadData::getInstance()->getEquip(4));
    ASSERT_NE(sword, nullptr);
    GameData::getInstance()->saveEquipList(sword);
    ASSERT_TRUE(girl->putOnEquip(sword));
    // Wearing the sword does not touch the bones; the change comes with updataPro.
    EXPECT_FALSE(boneShows(girl, "weapon0", "LV-w-1.png"));
    girl->updataPro(0);
    EXPECT_TRUE(boneShows(girl, "weapon0", "LV-w-1.png"));
    EXPECT_TRUE(boneShows(girl, "weapon1", "LV-w-1.png"));
    EXPECT_FALSE(boneShows(girl, "weapon2", "LV-w-1.png")) << "hero 1's third weapon bone is left alone";
}

TEST_F(HeroProTest, StartingEquipmentIsGivenOnceAndSaved) {
    const size_t bag = GameData::getInstance()->getEquipList().size();
    SpriteHero* hero = addHero(0, 600.f, true, /*giveEq=*/true);
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(GameData::getInstance()->getGiveEq(0));
    int worn = 0;
    for (int id : SpriteHero::firstEqs[0]) {
        // -1 marks an entry without an item, so the number of worn items can be smaller than the
        // table.
        if (id == -1) continue;
        Equip* e = ReadData::getInstance()->getEquip(id);
        ASSERT_NE(e, nullptr);
        ++worn;
    }
    EXPECT_EQ(int(hero->getEquips().size()), worn);
    ASSERT_NE(hero->getEquip(0), nullptr);
    EXPECT_EQ(hero->getEquip(0)->getObjId(), 0);
    // The worn weapon is already in the saved record, although the test made no call to save it.
    EXPECT_EQ(GameData::getInstance()->getHeroEq(0)->slots[0].eqId, 0);
    // Equipment can raise the maximum HP, so HP has to be filled after it is put on.
    EXPECT_FLOAT_EQ(hero->getPro()[SpriteBase::kProHP], hero->getPro()[SpriteBase::kProMaxHP]);
    // Made again: nothing is given twice.
    SpriteHero* again = SpriteHero::create(0);
    ASSERT_NE(again, nullptr);
    // The second hero gets its items from the saved record. Giving them again would push the first
    // set into the bag and make it grow.
    EXPECT_EQ(again->getEquips().size(), hero->getEquips().size());
    EXPECT_EQ(GameData::getInstance()->getEquipList().size(), bag);
}

TEST_F(HeroProTest, SavedRecordRoundTrips) {
    {
        SpriteHero* hero = addHero(2, 600.f, true);
        // getPro gives access to the live array, so the level can be set without earning
        // experience.
        hero->getPro()[SpriteBase::kProLevel] = 7.f;
        hero->setSkillLev(3, 4);
        hero->setCurExp(55.f);
        // The three numbers come back below as intensify level 3, grade 1 and a JingLian of 1.5.
        SpriteEquip* item = SpriteEquip::create(ReadData::getInstance()->getEquip(2), 3, 1, 1.5f);
        ASSERT_NE(item, nullptr);
        GameData::getInstance()->saveEquipList(item);
        ASSERT_TRUE(hero->putOnEquip(item));
        hero->saveData();
    }
    // Drops the profile held in memory, so the hero made next has to be read from what was stored.
    GameData::destroyInstance();
    SpriteHero* back = SpriteHero::create(2);
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getPro()[SpriteBase::kProLevel], 7.f);
    EXPECT_EQ(back->getSkillLev(3), 4);
    EXPECT_FLOAT_EQ(back->getCurExp(), 55.f);
    // The part number doubles as the slot number for parts that have a single slot.
    SpriteEquip* worn = back->getEquip(ReadData::getInstance()->getEquip(2)->bujian);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->getObjId(), 2);
    EXPECT_EQ(worn->getIntensifyLevel(), 3);
    EXPECT_EQ(worn->getGradeLevel(), 1);
    EXPECT_FLOAT_EQ(worn->getJingLian(), 1.5f);
}

}  // namespace
