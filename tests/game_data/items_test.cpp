/*
 * Checks equipment and goods items against the fixture tables: the attributes, power, prices and
 * texts that SpriteEquip derives from a template, and what its create functions take over. A
 * template comes from ReadData by id, make() turns it into an item with chosen intensify level,
 * grade and refinement factor, and the getters are compared with numbers worked out by hand. The
 * expected values therefore depend on the fixture rows, and changing a row means redoing the sums
 * noted beside the cases. The last test needs no tables, because it calls a static conversion.
 */
#include "data/SpriteEquip.h"
#include "data/SpriteGoods.h"
#include "game_data_env.h"

class ItemsTest : public DataEnvTest {
protected:
    // EXPECT is used because gtest's ASSERT macros cannot return from a function with a result. A
    // missing template is reported with its id and then passed on as null, for which create
    // returns null.
    Equip* templ(int id) {
        Equip* e = ReadData::getInstance()->getEquip(id);
        EXPECT_NE(e, nullptr) << id;
        return e;
    }
    engine::RefPtr<SpriteEquip> make(int id, int inten, int grade, float jl) {
        return engine::RefPtr<SpriteEquip>(SpriteEquip::create(templ(id), inten, grade, jl));
    }
};

TEST_F(ItemsTest, AttributesGrowInSinglePrecision) {
    // Each attribute is the template value times an intensify factor, a grade factor and the
    // refinement factor, with the fraction cut off rather than rounded: 230.4 becomes 230, 58.5
    // becomes 58 and 15.6 becomes 15.
    struct Case {
        int id, inten, grade;
        float jl;
        int naili, att, fangyu;
    } cases[] = {
        {100, 3, 2, 1.0f, 0, 320, 0},   // 100 x 1.6 x 2.0
        {100, 3, 2, 0.72f, 0, 230, 0},  // 100 x 1.6 x 2.0 x 0.72
        {100, 0, 0, 1.0f, 0, 100, 0},
        {36, 2, 1, 1.0f, 58, 0, 15},   // bujian 2: 30 x 1.5 x 1.3 = 58.5, 8 x 1.5 x 1.3 = 15.6
        {101, 10, 4, 1.0f, 0, 40, 0},  // bujian 1 never grows
        {101, 10, 4, 0.5f, 0, 20, 0},  // ... but refinement still applies
    };
    for (const auto& c : cases) {
        auto e = make(c.id, c.inten, c.grade, c.jl);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->getNaiLi(), c.naili) << c.id << " " << c.jl;
        EXPECT_EQ(e->getAtt(), c.att) << c.id << " " << c.jl;
        EXPECT_EQ(e->getFangYu(), c.fangyu) << c.id << " " << c.jl;
    }
    // Refining an existing item must give the same result as creating it refined: 320 x 0.72 =
    // 230.4, so 230 again.
    auto blade = make(100, 3, 2, 1.0f);
    blade->jinglianUpgrade(0.72f);
    EXPECT_EQ(blade->getAtt(), 230);
}

TEST_F(ItemsTest, PowerPriceAndEnhanceCost) {
    auto helmet = make(36, 2, 1, 1.0f);  // naili 58, fangyu 15
    EXPECT_EQ(helmet->getZhanLi(), 61);  // 58 x 0.8 + 15 = 61.4
    EXPECT_EQ(helmet->getShouJia(), 122);
    // The quarter is an integer division: 610 / 4 = 152, and 2 x 152 = 304. Keeping the fraction
    // would give 305.
    EXPECT_EQ(helmet->getNextIntSifyMoeny(), 304);  // (1 + 0.5 x 2) x (610 / 4)
    EXPECT_EQ(helmet->getCurIntensifyMoeny(), 0);

    auto charm = make(101, 0, 0, 1.0f);  // bujian 1: att 40, specials 2+3+4+5+6
    EXPECT_EQ(charm->getZhanLi(), 240);
    // Levels leave this kind of item alone, so its power stays at 240 and the two specials still
    // add up to 2 + 6 = 8.
    auto charmMax = make(101, 10, 4, 1.0f);
    EXPECT_EQ(charmMax->getZhanLi(), 240);
    EXPECT_EQ(charmMax->getJianShe() + charmMax->getHuiFu(), 8);

    auto pin = make(102, 0, 0, 1.0f);  // att 5, baoji 2
    EXPECT_EQ(pin->getZhanLi(), 8);
    struct Cost {
        int inten, cost;
    } costs[] = {{0, 20}, {1, 30}, {9, 110}, {10, 0}, {11, 0}};  // q = 80 / 4 = 20
    // The pin is re-levelled in place while q stays 20: level 9 costs (1 + 0.5 x 9) x 20 = 110.
    // From level 10 on there is no next step, and the cost is 0.
    for (const auto& c : costs) {
        pin->setIntensifyLevel(c.inten);
        EXPECT_EQ(pin->getNextIntSifyMoeny(), c.cost) << c.inten;
    }
}

TEST_F(ItemsTest, CreationCopiesTheTemplate) {
    engine::RefPtr<SpriteEquip> e(SpriteEquip::create(templ(101)));
    EXPECT_EQ(e->getClassId(), 9);
    EXPECT_EQ(e->getObjId(), 101);
    // Without explicit levels the grade comes from the template, while intensify starts at 0 and
    // refinement at 1.0.
    EXPECT_EQ(e->getGradeLevel(), 3);
    EXPECT_EQ(e->getIntensifyLevel(), 0);
    EXPECT_EQ(e->getJingLian(), 1.0f);
    EXPECT_EQ(e->getName(), "charm");
    EXPECT_EQ(e->getBuJian(), 1);
    EXPECT_EQ(e->getANum(), 3);
    EXPECT_EQ(e->getB(), 1);
    EXPECT_EQ(e->getCNum(), 1);
    engine::RefPtr<SpriteEquip> staff(SpriteEquip::create(templ(31)));
    EXPECT_EQ(staff->getPiPei(), 1);
    EXPECT_EQ(staff->getShuXing(), 1);
    // The stored values are the table's own columns, separate from the power and price computed
    // from attributes.
    EXPECT_EQ(staff->getStoredZhanLi(), 20);
    EXPECT_EQ(staff->getStoredShouJia(), 40);
    EXPECT_EQ(SpriteEquip::create(nullptr), nullptr);
    EXPECT_EQ(SpriteEquip::create(nullptr, 1, 1, 1.f), nullptr);

    engine::RefPtr<SpriteGoods> g(SpriteGoods::create(ReadData::getInstance()->getGoods(3)));
    EXPECT_EQ(g->getClassId(), 10);
    EXPECT_EQ(g->getObjId(), 3);
    EXPECT_EQ(g->getNum(), 1);
    EXPECT_EQ(g->getName(), "jade");
    EXPECT_EQ(g->getShouJia(), 20);
    EXPECT_EQ(g->getAttributeText(), "green");
    EXPECT_EQ(SpriteGoods::create(nullptr), nullptr);
}

TEST_F(ItemsTest, AttributeListsAndTexts) {
    auto pin = make(102, 0, 0, 1.0f);  // naili 0, att 5, baoji 2
    // Positions count from 1 and skip attributes that are zero: naili is 0, so att is first and
    // baoji second. Position 0 and positions past the end give 0.
    struct Nth {
        int n, value;
    } nth[] = {{1, 5}, {2, 2}, {3, 0}, {0, 0}};
    for (const auto& c : nth) EXPECT_EQ(pin->getAttributeInt(false, c.n), c.value) << c.n;

    // With true, a line break follows the space in front of an entry; with false, the space alone
    // separates entries. The plain text starts with the item's name instead, and a position past
    // the last attribute gives an empty text.
    auto shield = make(103, 0, 0, 1.0f);  // fangyu 12 only
    EXPECT_EQ(shield->getAttributeText2(true), " \nDEF:12");
    EXPECT_EQ(shield->getAttributeText2(false), " DEF:12");
    EXPECT_EQ(shield->getAttributeText(), "shield\nDEF:12");
    EXPECT_EQ(shield->getAttributeText3(false, 1), " DEF:12");
    EXPECT_EQ(shield->getAttributeText3(true, 2), "");

    EXPECT_EQ(pin->getAttributeText(), "pin\nATK:5\nCRT:2");
    EXPECT_EQ(pin->getAttributeText2(false), " ATK:5 CRT:2");
    EXPECT_EQ(pin->getAttributeText3(true, 2), " \nCRT:2");

    auto charm = make(101, 0, 0, 1.0f);
    EXPECT_EQ(charm->getAttributeText2(false), " ATK:40 SPL:2 ALL:3 MST:4 VIO:5 REC:6");
}

// The factor peaks at 1.0 in the middle of the bar and falls evenly to 0.3 at both ends: 1 - 0.7 x
// |p - 50| / 50. For 49 that is 1 - 0.014 = 0.986.
TEST(Refinement, BarPercentToFactor) {
    struct Case {
        float p, j;
    } cases[] = {{50, 1.0f}, {0, 0.3f}, {100, 0.3f}, {25, 0.65f}, {75, 0.65f}, {49, 0.986f}};
    for (const auto& c : cases) EXPECT_NEAR(SpriteEquip::jinglianForPercent(c.p), c.j, 1e-5) << c.p;
}
