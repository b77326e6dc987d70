/*
 * Checks the part of the game state that lives in the SQLite file save.db: heroes, worn equipment,
 * bag, goods stacks, global numbers and tasks. Tests change state through GameData or Task, then
 * compare the objects in memory with rows read by separate SQL, and often call restart() to see
 * what a new instance loads. Rows inserted or deleted by SQL are not seen by the running instance,
 * so a restart has to follow before they count. The last two tests cover a damaged save file and a
 * folder that cannot be written.
 */
#include <fstream>

#include "data/Task.h"
#include "game_data_env.h"
#include "sql_util.h"

class SaveStoreTest : public DataEnvTest {
protected:
    std::string db() const { return dir_ + "save.db"; }
    // (bag id, template id) pairs of the equipment map.
    static std::vector<std::pair<int, int>> bag(GameData* g) {
        std::vector<std::pair<int, int>> out;
        for (const auto& [id, e] : g->getEquipList()) out.emplace_back(id, e->getObjId());
        return out;
    }
    // (gid, num) of every goods stack, in bag-id order.
    static std::vector<std::pair<int, int>> stacks(GameData* g) {
        std::vector<std::pair<int, int>> out;
        for (const auto& [id, s] : g->getGoodsList()) out.emplace_back(s->getObjId(), s->getNum());
        return out;
    }
    // The same pairs as stacks(), but read from the file. Ordering by ID matches the order of the
    // map, so the two lists can be compared directly.
    std::vector<std::pair<int, int>> stackRows() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& r : sqlRows(db(), "SELECT gid, num FROM goodsList ORDER BY ID"))
            out.emplace_back(std::stoi(r[0]), std::stoi(r[1]));
        return out;
    }
};

TEST_F(SaveStoreTest, FreshStartGivesDefaultRowsAndGifts) {
    GameData* g = GameData::getInstance();
    for (int h = 0; h < 3; ++h) {
        int* row = g->getHero(h);
        ASSERT_NE(row, nullptr);
        // A hero row is six numbers, the hero's id followed by five values that start at 1.
        EXPECT_EQ(std::vector<int>(row, row + 6), (std::vector<int>{h, 1, 1, 1, 1, 1}));
        HeroEqDB* eq = g->getHeroEq(h);
        EXPECT_EQ(eq->heroId, h);
        // An empty slot is marked by equipment id -1, because 0 could be an id. Its refinement is
        // the neutral factor 1.0, not 0.
        for (const auto& s : eq->slots) {
            EXPECT_EQ(s.eqId, -1);
            EXPECT_EQ(s.intenLevel, 0);
            EXPECT_EQ(s.gradeLevel, 0);
            EXPECT_EQ(s.jinglian, 1.0f);
        }
        EXPECT_TRUE(g->getHeroOpen(h));
    }
    EXPECT_EQ(g->getHero(3), nullptr);
    // The gifts get bag ids 1 to 5 in the order they are handed out; several tests below rely on
    // these pairs.
    EXPECT_EQ(bag(g), (std::vector<std::pair<int, int>>{{1, 31}, {2, 36}, {3, 41}, {4, 46}, {5, 51}}));
    for (const auto& [id, e] : g->getEquipList()) {
        EXPECT_EQ(e->getIntensifyLevel(), 0);
        EXPECT_EQ(e->getGradeLevel(), 0);
        EXPECT_EQ(e->getJingLian(), 1.0f);
    }
    EXPECT_TRUE(g->getGoodsList().empty());
    EXPECT_EQ(g->getMoneyNum(), 1000);
    EXPECT_EQ(g->getYuanBaoNum(), 500);
    EXPECT_FALSE(g->getIsFirst());
    // The default is true, so this passes only if the first start really wrote the flag as false.
    EXPECT_FALSE(engine::KeyValueStore::instance().getBoolForKey("z_isfirst", true));
    // The number with gid 5 holds the money and gid 6 the yuanbao.
    EXPECT_EQ(sqlValue(db(), "SELECT val FROM globalsdatas WHERE gid=5"), "1000");
    EXPECT_EQ(sqlValue(db(), "SELECT val FROM globalsdatas WHERE gid=6"), "500");
    // rfind with start position 0 matches at the very beginning or not at all, which makes it a
    // prefix test.
    for (const auto& p : problems_) EXPECT_EQ(p.rfind("data/", 0), 0u) << p;  // only the fixture's odd rows
}

// Gifts and starting money belong to the first start. If they were given again, the bag would hold
// ten items and the rows would differ from the copies taken before the restart.
TEST_F(SaveStoreTest, SecondStartChangesNothing) {
    GameData::getInstance();
    const auto tablesBefore = sqlRows(db(), "SELECT * FROM equipsList ORDER BY ID");
    const auto globalsBefore = sqlRows(db(), "SELECT * FROM globalsdatas ORDER BY ID");
    const auto herosBefore = sqlRows(db(), "SELECT * FROM heros ORDER BY ID");
    GameData* g = restart();
    EXPECT_EQ(sqlRows(db(), "SELECT * FROM equipsList ORDER BY ID"), tablesBefore);
    EXPECT_EQ(sqlRows(db(), "SELECT * FROM globalsdatas ORDER BY ID"), globalsBefore);
    EXPECT_EQ(sqlRows(db(), "SELECT * FROM heros ORDER BY ID"), herosBefore);
    EXPECT_EQ(g->getMoneyNum(), 1000);
    EXPECT_EQ(g->getYuanBaoNum(), 500);
    EXPECT_EQ(bag(g).size(), 5u);
}

TEST_F(SaveStoreTest, WornRefinementSurvivesARestartWithOneDecimal) {
    GameData* g = GameData::getInstance();
    // A copy is edited, so the instance's own row changes through saveHeroEq and not behind its
    // back.
    HeroEqDB row = *g->getHeroEq(1);
    row.slots[0] = {31, 2, 1, 0.7f};
    row.slots[11] = {100, 10, 4, 0.72f};
    g->saveHeroEq(row);
    // The first number names the hero whose row is replaced, here hero 1.
    int hero[6] = {1, 12, 3, 4, 5, 6};
    g->saveHero(hero);
    g = restart();
    const HeroEqDB* eq = g->getHeroEq(1);
    EXPECT_EQ(eq->slots[0].eqId, 31);
    EXPECT_EQ(eq->slots[0].intenLevel, 2);
    EXPECT_EQ(eq->slots[0].gradeLevel, 1);
    EXPECT_EQ(eq->slots[0].jinglian, 0.7f);
    EXPECT_EQ(eq->slots[11].eqId, 100);
    EXPECT_EQ(eq->slots[11].jinglian, 0.7f);  // stored with one decimal
    // Slots and heroes that were not touched must still be empty.
    EXPECT_EQ(eq->slots[5].eqId, -1);
    EXPECT_EQ(g->getHeroEq(0)->slots[0].eqId, -1);
    EXPECT_EQ(std::vector<int>(g->getHero(1), g->getHero(1) + 6), (std::vector<int>{1, 12, 3, 4, 5, 6}));
}

TEST_F(SaveStoreTest, GlobalNumbersAreCreatedOnLookupAndMoneyHasNoFloor) {
    GameData* g = GameData::getInstance();
    sqlExec(db(), "DELETE FROM globalsdatas WHERE gid IN (2, 7)");
    g = restart();  // gid 2 is recreated at start-up with val 1
    EXPECT_EQ(sqlValue(db(), "SELECT val FROM globalsdatas WHERE gid=2"), "1");
    // The lookup itself creates the missing row, so it has to run before the query below finds
    // anything.
    EXPECT_EQ(g->getGlobalsDB(7)->val, 0);
    EXPECT_EQ(
        sqlValue(db(),
                 "SELECT val || ',' || fval || ',' || val2 || ',' || fval2 FROM globalsdatas WHERE gid=7"),
        "0,0.0,0,0.0");
    // The money setter takes a change: 1000 - 800 - 300 = -100. The balance may go below zero and
    // is stored that way. Yuanbao works alike: 500 + 25 = 525.
    g->saveMoneyNum(-800);
    g->saveMoneyNum(-300);
    EXPECT_EQ(g->getMoneyNum(), -100);
    g->saveYuanBaoNum(25);
    g->saveIsShowFPJL(true);
    g = restart();
    EXPECT_EQ(g->getMoneyNum(), -100);
    EXPECT_EQ(g->getYuanBaoNum(), 525);
    EXPECT_TRUE(g->getIsShowFPJL());
}

TEST_F(SaveStoreTest, BagIdsFollowTheLargestId) {
    GameData* g = GameData::getInstance();
    for (int id = 1; id <= 5; ++id) g->deleteEquipList(id);
    EXPECT_TRUE(g->getEquipList().empty());
    // The next id is the largest one in use plus one, which for an empty bag is 1. Ids freed by
    // deleting can thus come back once nothing larger is left.
    EXPECT_EQ(g->nextEquipBagId(), 1);
    ASSERT_TRUE(g->saveEquipList(100, 0, 1, 1.0f));
    EXPECT_EQ(bag(g), (std::vector<std::pair<int, int>>{{1, 100}}));

    ASSERT_TRUE(g->saveEquipList(SpriteEquip::create(ReadData::getInstance()->getEquip(31))));
    // The row is written past the running game with a gap before its id. After the restart the
    // next item gets 8, and the free ids 3 to 6 are not filled.
    ASSERT_TRUE(sqlExec(db(), "INSERT INTO equipsList VALUES (7, 36, 0, 0, 1.0)"));
    g = restart();
    EXPECT_EQ(bag(g), (std::vector<std::pair<int, int>>{{1, 100}, {2, 31}, {7, 36}}));
    ASSERT_TRUE(g->saveEquipList(41, 0, 0, 1.0f));
    EXPECT_EQ(bag(g).back(), (std::pair<int, int>{8, 41}));

    // A row of unknown equipment is kept and its id is not reused.
    ASSERT_TRUE(sqlExec(db(), "INSERT INTO equipsList VALUES (20, 9999, 0, 0, 1.0)"));
    g = restart();
    EXPECT_EQ(bag(g).size(), 4u);
    // The bag holds ids 1, 2, 7 and 8, yet the next id is 21: the row with id 20 counts even
    // though no item was made from it. Giving out 9 and counting on would in time run into that
    // row.
    EXPECT_EQ(g->nextEquipBagId(), 21);
    EXPECT_EQ(sqlValue(db(), "SELECT count(*) FROM equipsList WHERE ID=20"), "1");
}

TEST_F(SaveStoreTest, EquipmentChangesAreWrittenToTheirRow) {
    GameData* g = GameData::getInstance();
    // Bag id 2 is the gift made from template 36. The RefPtr shares the item that is in the bag,
    // so changes made here are changes to the bag's item.
    engine::RefPtr<SpriteEquip> item = g->getEquipList().at(2);
    // These two calls write the item's row themselves, which the query below sees without any save
    // call.
    item->IntensifyUpgrade(3);
    item->GradeUpgrade(2);
    item->jinglianUpgrade(0.72f);  // refinement alone is not written
    EXPECT_EQ(sqlRows(db(), "SELECT intenLevel, gradeLevel, jinglian FROM equipsList WHERE ID=2"),
              (std::vector<std::vector<std::string>>{{"3", "2", "1.0"}}));
    // This writes the refinement as well, rounded to one decimal: 0.72 is stored as 0.7, and that
    // is what a restart reads.
    g->equipUpgrade(item.get());
    EXPECT_EQ(sqlValue(db(), "SELECT jinglian FROM equipsList WHERE ID=2"), "0.7");
    g = restart();
    auto again = g->getEquipList().at(2);
    EXPECT_EQ(again->getIntensifyLevel(), 3);
    EXPECT_EQ(again->getGradeLevel(), 2);
    EXPECT_EQ(again->getJingLian(), 0.7f);

    // An item not in the bag (worn by a hero) changes nothing.
    const auto before = sqlRows(db(), "SELECT * FROM equipsList ORDER BY ID");
    // The bag also holds an item of template 31, with bag id 1. Its row must stay as it is, so the
    // match has to be by the item itself and not by its template.
    engine::RefPtr<SpriteEquip> worn = SpriteEquip::create(ReadData::getInstance()->getEquip(31));
    worn->IntensifyUpgrade(5);
    EXPECT_TRUE(logged("no~~~~~~~~~~~~~~~~~~~~~~~~"));
    EXPECT_EQ(sqlRows(db(), "SELECT * FROM equipsList ORDER BY ID"), before);

    // The reference in again keeps the item alive while it is removed from the map and the table.
    g->deleteEquipList(again.get());
    EXPECT_EQ(g->getEquipList().count(2), 0u);
    EXPECT_EQ(sqlValue(db(), "SELECT count(*) FROM equipsList WHERE ID=2"), "0");
    EXPECT_EQ(g->getEquipList().size(), 4u);
}

// Added goods first fill stacks of the same kind that hold fewer than 20, in bag order. Whatever
// remains becomes one new stack, which is not split: 45 into an empty bag gives a single stack of
// 45. Traced for the two partial stacks: of 12, one brings 19 to 20, ten bring 10 to 20, and the
// last one starts a new stack.
TEST_F(SaveStoreTest, GoodsFillStacksOfTwenty) {
    using Stacks = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        Stacks before;
        int gid, count;
        Stacks after;
    } cases[] = {
        {"18 and 20, add 5", {{3, 18}, {3, 20}}, 3, 5, {{3, 20}, {3, 20}, {3, 3}}},
        {"empty bag, add 45", {}, 3, 45, {{3, 45}}},
        {"18, add 2", {{3, 18}}, 3, 2, {{3, 20}}},
        {"two partial stacks", {{3, 19}, {2, 5}, {3, 10}}, 3, 12, {{3, 20}, {2, 5}, {3, 20}, {3, 1}}},
        {"other goods untouched", {{2, 5}}, 3, 4, {{2, 5}, {3, 4}}},
        {"overfull stack skipped", {{3, 21}}, 3, 1, {{3, 21}, {3, 1}}},
        {"nothing to add", {{3, 5}}, 3, 0, {{3, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The instance has to exist before the SQL runs, since starting it creates the tables. In
        // later rounds it is the one left by the previous case.
        GameData* g = GameData::getInstance();
        sqlExec(db(), "DELETE FROM goodsList");
        for (const auto& [gid, num] : c.before)
            sqlExec(db(), "INSERT INTO goodsList (gid, num) VALUES (" + std::to_string(gid) + ", " +
                              std::to_string(num) + ")");
        g = restart();
        // Confirms the starting stacks were loaded, so a failure further down is due to the
        // adding. Memory and file are then both compared with the same expected list.
        ASSERT_EQ(stacks(g), c.before);
        g->saveGoodsList(c.gid, c.count);
        EXPECT_EQ(stacks(g), c.after);
        EXPECT_EQ(stackRows(), c.after);
    }
}

TEST_F(SaveStoreTest, GoodsStacksCanBeSetAndRemoved) {
    GameData* g = GameData::getInstance();
    g->saveGoodsList(1, 4);
    g->saveGoodsList(2, 6);
    g->saveGoodsList(3, 8);
    // This is a copy of the map, and its references keep the middle stack alive when it is deleted
    // below. It is replaced only after that call, so the raw pointer stays valid as long as it is
    // needed.
    auto list = g->getGoodsList();
    ASSERT_EQ(list.size(), 3u);
    auto it = list.begin();
    int firstId = it->first;
    SpriteGoods* middle = std::next(it)->second.get();
    // The number is set, not added: 4 becomes 11, not 15.
    g->updateGoodsNum(firstId, 11);
    EXPECT_EQ(g->getGoodsList().at(firstId)->getNum(), 11);
    g->deleteGoodsList(middle);
    list = g->getGoodsList();
    EXPECT_EQ(list.size(), 2u);
    g = restart();
    EXPECT_EQ(stacks(g), (std::vector<std::pair<int, int>>{{1, 11}, {3, 8}}));
    // A stack of unknown goods stays in the save.
    sqlExec(db(), "INSERT INTO goodsList (gid, num) VALUES (77, 2)");
    g = restart();
    // Memory shows the two known stacks while the table still has three rows.
    EXPECT_EQ(stacks(g).size(), 2u);
    EXPECT_EQ(sqlValue(db(), "SELECT count(*) FROM goodsList"), "3");
}

TEST_F(SaveStoreTest, TaskRules) {
    GameData* g = GameData::getInstance();
    Task* t = Task::getInstance();
    t->completeTask(1, 7);
    t->completeTask(1, 7);
    EXPECT_EQ(g->getTaskDB(1)->nextnum, 7);  // task 1 sets
    t->completeTask(2, 7);
    t->completeTask(2, 7);
    EXPECT_EQ(g->getTaskDB(2)->nextnum, 14);  // others add
    // Ids run from 0 to 5. Anything outside is ignored and must not leave a row behind.
    t->completeTask(6, 1);
    t->completeTask(-1, 1);
    EXPECT_EQ(sqlValue(db(), "SELECT count(*) FROM taskdata WHERE did NOT BETWEEN 0 AND 5"), "0");

    // Task 0: startnum 10, lvnum 5.
    t->completeTask(0, 12);
    EXPECT_EQ(t->getIsCompTask(0), 1);
    int gold = g->getMoneyNum(), yb = g->getYuanBaoNum();
    t->getTaskAward(0);
    EXPECT_EQ(g->getMoneyNum(), gold + 100);
    EXPECT_EQ(g->getYuanBaoNum(), yb + 5);
    EXPECT_EQ(g->getTaskDB(0)->limitnum, 15);
    EXPECT_EQ(t->getIsCompTask(0), 0);
    t->getTaskAward(0);  // not ready: nothing paid
    EXPECT_EQ(g->getMoneyNum(), gold + 100);
    // 12 + 3 = 15 meets the target exactly, which is enough.
    t->completeTask(0, 3);
    EXPECT_EQ(t->getIsCompTask(0), 1);
    // A claim that already reaches the next target stays claimable.
    t->completeTask(0, 20);
    t->getTaskAward(0);
    EXPECT_EQ(g->getTaskDB(0)->limitnum, 20);
    EXPECT_EQ(t->getIsCompTask(0), 1);

    // Task 3 is one-time (startnum 0): taken, then re-armed by new progress.
    t->completeTask(3, 1);
    t->getTaskAward(3);
    // State 2 means the reward has been taken.
    EXPECT_EQ(t->getIsCompTask(3), 2);
    // Two claims of task 0 at 5 each, plus 50 for task 3.
    EXPECT_EQ(g->getYuanBaoNum(), yb + 5 + 5 + 50);
    t->completeTask(3, 1);
    EXPECT_EQ(t->getIsCompTask(3), 1);

    g = restart();
    // 12 + 3 + 20 = 35: claiming does not use up progress.
    EXPECT_EQ(g->getTaskDB(0)->nextnum, 35);
    EXPECT_EQ(g->getTaskDB(0)->limitnum, 20);
    EXPECT_EQ(g->getTaskDB(1)->nextnum, 7);
    EXPECT_EQ(g->getTaskDB(3)->isok, 1);
    // Repeated progress and claims update the one row of a task instead of adding more.
    EXPECT_EQ(sqlValue(db(), "SELECT count(*) FROM taskdata WHERE did=0"), "1");
}

// A save that cannot be used is renamed, not deleted, and play goes on with a new one. The renamed
// file must hold the old bytes unchanged, and its name must appear in the log.
TEST_F(SaveStoreTest, BrokenSaveFileIsKeptAsideAndAFreshSaveStarts) {
    struct Case {
        const char* what;
        std::string content;
        bool journalKept;  // a file that is not a database is set aside before anything reads it
    } cases[] = {
        {"text", "this is not a database, but the player's only copy", true},
        {"truncated header", std::string("SQLite format 3\0\x10\x00", 18) + std::string(200, '\x07'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old instance goes first so that it does not hold the file that is about to be
        // deleted. The settings are reloaded from the now empty folder too, otherwise the
        // first-start flag of the previous round would remain.
        GameData::destroyInstance();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::KeyValueStore::instance().load(dir_ + "settings.json");
        { std::ofstream(db(), std::ios::binary) << c.content; }
        { std::ofstream(db() + "-journal", std::ios::binary) << "journal"; }
        // Earlier rounds may have logged names of their own; clearing keeps the check below to
        // this round.
        logs_.clear();
        GameData* g = GameData::getInstance();
        std::vector<std::string> asides;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) {
            std::string n = e.path().filename().string();
            // The journal set aside carries the same prefix, so it is left out to count database
            // files alone.
            if (n.rfind("save.db.broken-", 0) == 0 && n.find("-journal") == std::string::npos)
                asides.push_back(n);
        }
        ASSERT_EQ(asides.size(), 1u);
        std::ifstream in(dir_ + asides[0], std::ios::binary);
        // The extra parentheses keep this from being read as a function declaration.
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, c.content);
        if (c.journalKept) {
            EXPECT_TRUE(std::filesystem::exists(dir_ + asides[0] + "-journal"));
        }
        EXPECT_TRUE(logged(asides[0]));
        // The new save has to be complete: default hero values, an intact file and three hero
        // rows.
        EXPECT_EQ(g->getHero(2)[1], 1);
        EXPECT_EQ(sqlValue(db(), "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(sqlValue(db(), "SELECT count(*) FROM heros"), "3");
    }
}

TEST_F(SaveStoreTest, UnwritableSaveLeavesPlayRunning) {
    // The writable directory is a file: nothing can be opened, nothing crashes.
    { std::ofstream(dir_ + "blocker") << "x"; }
    // A path that goes through a regular file cannot be opened. It is set before the instance is
    // created, because the database is opened then.
    engine::FileSystem::instance().setWritablePath(dir_ + "blocker/");
    GameData* g = GameData::getInstance();
    EXPECT_TRUE(logged("open database failed,  number"));
    // Money keeps working in memory: 1000 + 10 = 1010. Adding equipment reports false instead,
    // since its row could not be written.
    g->saveMoneyNum(10);
    EXPECT_EQ(g->getMoneyNum(), 1010);
    EXPECT_FALSE(g->saveEquipList(31, 0, 0, 1.0f));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_ + "blocker"));
}
