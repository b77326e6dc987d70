/*
 * Checks how ReadData turns the JSON tables into rows that are looked up by id, with fixture files
 * covering ordinary rows as well as odd, duplicate and damaged ones. Lookups answer null for an
 * unknown id, and fields that are missing or of the wrong type get a fallback value, so bad
 * content leads to defaults instead of a failure. One test switches to the damaged fixture folder
 * before it fetches the instance, because useTables drops the loaded one. The last test feeds
 * texts straight to the parser and the row readers.
 */
#include "game_data_env.h"

using ReadDataTest = DataEnvTest;

// Each bar ends a piece, and each piece goes through atoi rules: leading blanks are skipped,
// reading stops at the first non-digit, and a piece without a number counts as 0. Hence "7|9|" has
// a third id 0, and an empty text gives one id 0, not an empty list.
TEST(IdList, SplitsOnBarWithAtoiPieces) {
    struct Case {
        const char* text;
        std::vector<int> ids;
    } cases[] = {
        {"7", {7}},
        {"7|9", {7, 9}},
        {"7|9|", {7, 9, 0}},
        {"", {0}},
        {"12|x|-3", {12, 0, -3}},
        {"|7", {0, 7}},
        {"101|102|205", {101, 102, 205}},
        {" 4|5abc", {4, 5}},
    };
    // The quotes in the message make an empty text or a leading blank visible.
    for (const auto& c : cases) EXPECT_EQ(ReadData::splitIdList(c.text), c.ids) << '"' << c.text << '"';
}

TEST_F(ReadDataTest, BoxListsAndLaterDuplicatesWin) {
    ReadData* d = ReadData::getInstance();
    struct Case {
        int id;
        std::vector<int> ids;
    } cases[] = {
        {1, {7}}, {2, {7, 9}}, {3, {7, 9, 0}}, {4, {0}}, {5, {0}}, {6, {12, 0, -3}}, {7, {2, 3}},
    };
    for (const auto& c : cases) {
        Box* b = d->getBox(c.id);
        ASSERT_NE(b, nullptr) << c.id;
        EXPECT_EQ(b->bianhao, c.ids) << c.id;
    }
    EXPECT_EQ(d->getBox(8), nullptr);
    ASSERT_NE(d->getPond(0), nullptr);
    EXPECT_EQ(d->getPond(0)->bianhao, (std::vector<int>{5, 6, 7}));
    EXPECT_FLOAT_EQ(d->getPond(0)->lv2, 0.3f);

    // The later of two rows with one id replaces the earlier entirely.
    Person* w = d->getPerson(0, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->chname, "wukong-second");
    EXPECT_EQ(w->life_a, 31.f);
    // A merge of the two rows could leave values of the earlier one here; a full replacement gives
    // the defaults.
    EXPECT_EQ(w->life_b, 0.f);
    EXPECT_EQ(w->diesound, "");
}

// The same id may exist in several kinds: 3 is the imp in kind 1 and a boss in kind 2, and is
// absent in kind 0. Unknown kinds, including negative ones, give null.
TEST_F(ReadDataTest, PersonKindsSelectTheirOwnTable) {
    ReadData* d = ReadData::getInstance();
    struct Case {
        int kind, id;
        const char* name;  // nullptr = absent
    } cases[] = {
        {1, 3, "imp"},   {0, 3, nullptr},  {2, 3, "boss three"},
        {3, 3, nullptr}, {-1, 0, nullptr}, {7, 3, nullptr},
    };
    for (const auto& c : cases) {
        Person* p = d->getPerson(c.kind, c.id);
        if (!c.name) {
            EXPECT_EQ(p, nullptr) << c.kind << "/" << c.id;
            continue;
        }
        ASSERT_NE(p, nullptr) << c.kind << "/" << c.id;
        EXPECT_EQ(p->chname, c.name);
        // Both type fields carry the kind of the table the row was found in.
        EXPECT_EQ(p->leixing, c.kind);
        EXPECT_EQ(p->leixing2, c.kind);
    }
    // The four are 0/0, 1/3, 1/4 and 2/3. The two rows sharing id 0 in kind 0 count once.
    EXPECT_EQ(d->getPersonCount(0) + d->getPersonCount(1) + d->getPersonCount(2), 4u);
    Person* imp = d->getPerson(1, 3);
    EXPECT_FLOAT_EQ(imp->viewfloat, 50.5f);
    EXPECT_EQ(imp->imgname, 4);
    EXPECT_EQ(imp->diesound, "die_imp");
}

TEST_F(ReadDataTest, TypedReadersFallBackOnOtherTypes) {
    ReadData* d = ReadData::getInstance();
    // A JSON number written with a fraction is not an integer, even 2.0.
    ASSERT_NE(d->getEquip(104), nullptr);
    EXPECT_EQ(d->getEquip(104)->gradelevel, 0);
    // Integers wider than 32 bits keep their low 32 bits.
    EXPECT_EQ(d->getEquip(105)->gradelevel, 1);
    // An integer read as a number is exact.
    EXPECT_EQ(d->getDrop(0)->lv1, 1.0f);
    EXPECT_FLOAT_EQ(d->getDrop(0)->goodspro, 0.3f);
    Person* odd = d->getPerson(1, 4);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->life_a, 0.f);  // a string is not a number
    EXPECT_EQ(odd->att_a, 2.5f);
    EXPECT_EQ(odd->imgname, 0);  // 2.0 as an integer
    EXPECT_EQ(odd->chname, "");  // a number is not a text

    // Integer fields do not share one fallback: a missing nameid becomes -1, so that it differs
    // from a real id 0, while a missing yuanbao becomes 0.
    TaskData* t0 = d->getTaskData(0);
    TaskData* t1 = d->getTaskData(1);
    TaskData* t4 = d->getTaskData(4);
    ASSERT_TRUE(t0 && t1 && t4);
    EXPECT_EQ(t0->nameid, 3);
    EXPECT_EQ(t1->nameid, -1);  // missing
    EXPECT_EQ(t4->yuanbao, 0);  // missing
    EXPECT_EQ(t4->nameid, -1);
    EXPECT_EQ(d->getTaskCount(), 6);
    EXPECT_EQ(d->getTaskData(6), nullptr);
}

TEST_F(ReadDataTest, OtherTablesReadEveryKey) {
    ReadData* d = ReadData::getInstance();
    Equip* e = d->getEquip(101);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->gradelevel, 3);
    EXPECT_EQ(e->bujian, 1);
    // One sum covers the five specials: 2 + 3 + 4 + 5 + 6 = 20. The next line packs three fields
    // into the digits 3, 1 and 1.
    EXPECT_EQ(e->jianshe + e->quanneng + e->jingtong + e->baoli + e->huifu, 20);
    EXPECT_EQ(e->a_num * 100 + e->b * 10 + e->c_num, 311);
    EXPECT_EQ(d->getEquip(31)->zhanli, 20);
    EXPECT_EQ(d->getEquip(31)->shoujia, 40);

    ASSERT_NE(d->getSkill(2, 3), nullptr);
    EXPECT_EQ(d->getSkill(2, 3)->a, 70.f);
    EXPECT_EQ(d->getSkill(0, 0)->miaoshu, "cloud strike");
    // The first index picks the hero and the second the skill. Both a skill the hero lacks and an
    // unknown hero give null.
    EXPECT_EQ(d->getSkill(0, 3), nullptr);
    EXPECT_EQ(d->getSkill(5, 0), nullptr);

    SceneData* s = d->getSceneData(0);
    ASSERT_NE(s, nullptr);
    // The fixture stores type + 1 for each wave type, so two swapped columns would be noticed. A
    // type past 5 gives 0.
    for (int type = 0; type <= 5; ++type) EXPECT_EQ(s->getLevelForWaveType(type), type + 1);
    EXPECT_EQ(s->getLevelForWaveType(6), 0);
    EXPECT_EQ(s->exp, 30);
    EXPECT_EQ(s->attribute, 2);
    EXPECT_EQ(d->getSceneData(100)->lv0, 40);

    Drop* drop = d->getDrop(0);
    EXPECT_EQ(drop->xiangzi, 2);
    EXPECT_EQ(drop->total3money, 300);
    EXPECT_EQ(drop->addlv, 2);
    // Id 1000 lies outside the run of level numbers but is a valid row, whereas 36, just past the
    // last level, is not.
    EXPECT_NE(d->getDrop(1000), nullptr);
    EXPECT_EQ(d->getDrop(36), nullptr);

    Goods* g = d->getGoods(0);
    EXPECT_EQ(g->shuoming, "heals a little");
    EXPECT_EQ(g->diaoluo, 1);
    EXPECT_EQ(d->getGoods(8), nullptr);
}

TEST_F(ReadDataTest, BrokenFilesLeaveTheirTableEmptyAndNameTheFile) {
    useTables("broken");
    ReadData* d = ReadData::getInstance();
    EXPECT_EQ(d->getEquipCount(), 0u);
    EXPECT_EQ(d->getGoodsCount(), 0u);
    EXPECT_EQ(d->getBox(1), nullptr);
    EXPECT_EQ(d->getPerson(0, 0), nullptr);
    // The log has to name each damaged file, since an empty table alone does not tell which one
    // failed.
    for (const char* file : {"data/EquipsData.json", "data/GoodsData.json", "data/BoxData.json",
                             "data/PersonData.json", "data/SkillsData.json"})
        EXPECT_TRUE(logged(file)) << file;
    // Rows that are not objects are skipped; the good row is kept.
    EXPECT_EQ(d->getTaskCount(), 1);
    ASSERT_NE(d->getTaskData(5), nullptr);
    EXPECT_EQ(d->getTaskData(5)->name, "ok");
    // A byte-order mark in front of the array is tolerated.
    EXPECT_NE(d->getSceneData(2), nullptr);
}

TEST_F(ReadDataTest, ParsingArbitraryTextNeverThrowsAndRejectsNonArrays) {
    ReadData* d = ReadData::getInstance();
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"[]", true}, {"[{}]", true}, {"{}", false},    {"", false},
        {"[", false}, {"3", false},   {"\"x\"", false},
    };
    for (const auto& c : cases) {
        std::string t = c.text;
        EXPECT_EQ(d->parseDocument(t.data(), t.size(), "test"), c.ok) << c.text;
        d->fillEquips();  // no rows on failure
    }
    // The last text was refused, so there is no row at any index. Each reader then gives its own
    // fallback: 0, -1 or an empty text.
    EXPECT_EQ(d->getJsonKeyInt(99, "id"), 0);
    EXPECT_EQ(d->getJsonKeyIntBreakLose1(-1, "id"), -1);
    EXPECT_EQ(d->getJsonKeyString(0, "id"), "");
}
