#pragma once
// The player's persistent progress. Two stores, both mirrored in memory:
//  - the SQLite database "save.db" in the writable directory: heroes, worn
//    equipment, the bag, task counters and global numbers (gold, yuanbao,
//    playable heroes);
//  - the engine's key/value settings store: level progress, experience,
//    sign-in days and the other counters.
// Everything is read once when the instance is created; afterwards the
// mirror is changed first and written through at once. The database is
// opened and closed around every operation, and each operation is one
// transaction, so a crash leaves either the old or the new state.

#include <sqlite3.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/SpriteEquip.h"
#include "data/SpriteGoods.h"
#include "engine/core/ref.h"

// One row of taskdata.
struct TaskDB {
    int did = 0;
    int nextnum = 0;   // progress counter
    int limitnum = 0;  // current target; 0: not raised yet, the target is the task's startnum
    int isok = 0;      // 0 in progress, 1 reward ready, 2 reward taken (one-time task)
};

// One row of globalsdatas; only val is used.
struct GlobalsDB {
    int gid = 0;
    int val = 0;
    float fval = 0;
    int val2 = 0;
    float fval2 = 0;
};

// One worn-equipment slot of a hero.
struct HeroEqSlot {
    int eqId = -1;  // Equip template id, -1: empty
    int intenLevel = 0;
    int gradeLevel = 0;
    float jinglian = 1.0f;
};

// A hero's twelve worn-equipment slots (a herosEq row).
struct HeroEqDB {
    static constexpr int kSlots = 12;
    int heroId = 0;
    HeroEqSlot slots[kSlots];
};

class GameData {
public:
    static constexpr int kHeroCount = 3;
    static constexpr int kLevelCount = 36;
    static constexpr int kDifficulties = 2;
    static constexpr int kSystemVarCount = 50;
    // Stack limit of goods in the bag.
    static constexpr int kStackSize = 20;
    static constexpr int kGidMoney = 5;
    static constexpr int kGidYuanBao = 6;
    static constexpr int kGidShowFPJL = 9;

    using EquipMap = std::map<int, engine::RefPtr<SpriteEquip>>;
    using GoodsMap = std::map<int, engine::RefPtr<SpriteGoods>>;

    static GameData* getInstance();
    // Drops the instance (tests: the next getInstance() is a restart).
    static void destroyInstance();
    // The database file: "save.db" in the writable directory.
    static std::string getDatabasePath();

    // ---- database access ----
    // Opens "save.db" (creating missing tables with their default rows) and
    // starts the operation's transaction. Nested calls share one opening.
    bool openSQList();
    // Commits and closes (the outermost call); false when the commit failed.
    bool closeDB();
    bool createTable();
    bool tableIsExist(const std::string& name);
    // A value bound to a statement parameter.
    struct Bind {
        enum Kind { Int, Real } kind;
        long long i;
        double r;
        Bind(int v) : kind(Int), i(v), r(0) {}        // NOLINT(implicit)
        Bind(long long v) : kind(Int), i(v), r(0) {}  // NOLINT(implicit)
        static Bind real(double v) { return Bind(Real, 0, v); }
        // Reals are stored with one decimal, as they have always been.
        static Bind oneDecimal(float v);

    private:
        Bind(Kind k, long long iv, double rv) : kind(k), i(iv), r(rv) {}
    };
    // Execute one statement with bound parameters; on failure log the error
    // code and message and return false.
    bool insertData(const char* sql, const std::vector<Bind>& binds);
    bool updateData(const char* sql, const std::vector<Bind>& binds);
    bool deleteData(const char* sql, const std::vector<Bind>& binds);
    bool isDatabaseOpen() const { return db_ != nullptr; }

    // ---- heroes ----
    void readHero();
    void readHeroEq();
    void insertHeroValues();
    void insertHeroEqValues();
    // (hero id, level, skill0..skill3); nullptr for an id outside 0..2.
    int* getHero(int heroId);
    void saveHero(const int* row);
    HeroEqDB* getHeroEq(int heroId);
    void saveHeroEq(const HeroEqDB& row);

    // ---- tasks ----
    void readTaskDB();
    TaskDB createNewTaskDB(int id) const;
    TaskDB* getTaskDB(int id);
    void saveTaskDB(TaskDB* task);
    bool insertNewTaskDB(const TaskDB* task);

    // ---- global numbers ----
    void readGlobalsData();
    GlobalsDB createNewGlobalsDB(int gid) const;
    GlobalsDB* getGlobalsDB(int gid);
    void saveGlobalsDB(GlobalsDB* g);
    bool insertNewGlobalsDB(const GlobalsDB* g);
    void readMoneyNum();
    int getMoneyNum() const { return moneyNum_; }
    void saveMoneyNum(int delta);
    void readYuanBaoNum();
    int getYuanBaoNum() const { return yuanBaoNum_; }
    void saveYuanBaoNum(int delta);
    void readIsShowFPJL();
    bool getIsShowFPJL() const { return isShowFPJL_; }
    void saveIsShowFPJL(bool shown);
    void readHeroOpen();
    bool getHeroOpen(int heroId) const;

    // ---- the bag ----
    void readEquipList();
    EquipMap getEquipList() const { return equipList_; }
    // Adds an item to the bag under a new id; false when the row could not
    // be written (the item is then not in the bag).
    bool saveEquipList(SpriteEquip* item);
    bool saveEquipList(int equipId, int intenLevel, int gradeLevel, float jinglian);
    void equipUpgrade(SpriteEquip* item);
    // The bag id the next new item gets.
    int nextEquipBagId() const;
    void deleteEquipList(int bagId);
    void deleteEquipList(SpriteEquip* item);
    void readGoodsList();
    GoodsMap getGoodsList() const { return goodsList_; }
    void saveGoodsList(int goodsId, int count);
    void updateGoodsNum(int bagId, int num);
    // The same inside an operation that already has the database open.
    void updateGoodsNum2(int bagId, int num);
    void deleteGoodsList(int bagId);
    void deleteGoodsList(SpriteGoods* item);

    // ---- key/value counters ----
    // Key of a level value: base, then "<d>diff" for difficulty d >= 1, then
    // the level (levelpass12, levelpass1diff12).
    static std::string levelKey(const char* base, int difficulty, int level);

    void readIsFirst();
    bool getIsFirst() const { return isFirst_; }
    void saveIsFirst(bool v);
    void readIsShiWan();
    bool getIsShiWan() const { return isShiWan_; }
    void saveIsShiWan(bool v);
    void readGiveEq();
    bool getGiveEq(int heroId) const;
    void saveGiveEq(int heroId, bool v);
    void readHeroExp();
    float getHeroExp(int heroId) const;
    void saveHeroExp(int heroId, float v);
    void readLevelPass();
    int getLevelPass(int difficulty, int level) const;
    void saveLevelPass(int difficulty, int level, int value);
    void readEval();
    int getEval(int difficulty, int level) const;
    void saveEval(int difficulty, int level, int value);
    void readEndlessWave();
    int getEndlessWave() const { return endlessWave_; }
    void saveEndlessWave(int v);
    void readRefiningIsOpen();
    bool getRefiningIsOpen(int i) const;
    void saveRefiningIsOpen(int i);
    void readRefDrawIsDrop();
    bool getRefDrawIsDrop(int i) const;
    void saveRefDrawIsDrop(int i);
    void readVarDay();
    int getVarDay() const { return varDay_; }
    void saveVarDay(int v);
    void readSignedInDayNum();
    int getSignedInDayNum() const { return signedInDayNum_; }
    void saveSignedInDayNum(int v);
    void readRankingVarDay();
    int getRankingVarDay() const { return rankingVarDay_; }
    void saveRankingVarDay(int v);
    // The 50 script system variables. The script runner reads and writes
    // them through getSystemVariates(); these load and store all 50.
    void readSystemVariates();
    void saveSystemVariates();
    int* getSystemVariates() { return systemVar_; }
    void readIsDiffScelect();
    bool getIsDiffScelect() const { return isDiffScelect_; }
    void saveIsDiffScelect(bool v);
    void readIsShowEndless();
    bool getIsShowEndless() const { return isShowEndless_; }
    void saveIsShowEndless(bool v);
    void readClockTime();
    float getClockTime() const { return clockTime_; }
    void saveClockTime(float v);
    void readMaxClockTime();
    float getMaxClockTime() const { return maxClockTime_; }
    void saveMaxClockTime(float delta);
    void readPropNum();
    int getPropNum(int i) const;
    void savePropNum(int i, int delta);
    void readPropLevel();
    int getPropLevel(int i) const;
    void savePropLevel(int i, int delta);
    void readLengthRank();
    int getLengthRank(int i) const;
    void saveLengthRank(int value);
    void readTeachbool();
    bool getTeachbool(int i) const;
    void saveTeachbool(int i);
    void readSignWeekDay();
    int getSignWeekDay() const { return signWeekDay_; }
    void saveSignWeekDay(int v);
    void readGroup();
    int getGroup() const { return group_; }
    void saveGroup(int v);
    void readIsGetAward();
    bool getIsGetAward(int i) const;
    void saveIsGetAward(int i);
    void resetIsGetAward();

private:
    GameData();
    ~GameData();
    void load();
    bool openRaw();
    bool exec(const char* sql, const std::vector<Bind>& binds);
    // Runs a SELECT and hands back every value as text (NULL as "").
    bool queryTable(const char* sql, const std::vector<Bind>& binds,
                    std::vector<std::vector<std::string>>* rows, int* columns);

    sqlite3* db_ = nullptr;
    int openDepth_ = 0;

    int heros_[kHeroCount][6] = {};
    HeroEqDB herosEq_[kHeroCount];
    std::map<int, TaskDB> tasks_;
    std::map<int, GlobalsDB> globals_;
    int moneyNum_ = 0;
    int yuanBaoNum_ = 0;
    bool isShowFPJL_ = false;
    bool heroOpen_[kHeroCount] = {};
    EquipMap equipList_;
    // equipsList rows whose template is unknown: kept in the save but not in
    // the map; new bag ids never collide with them.
    std::set<int> hiddenEquipRows_;
    GoodsMap goodsList_;

    bool isFirst_ = true;
    bool isShiWan_ = true;
    bool giveEq_[kHeroCount] = {};
    float heroExp_[kHeroCount] = {};
    int levelPass_[kDifficulties][kLevelCount] = {};
    int eval_[kDifficulties][kLevelCount] = {};
    int endlessWave_ = 0;
    bool refiningOpen_[6] = {};
    bool refDrawDrop_[6] = {};
    int varDay_ = 0;
    int signedInDayNum_ = 0;
    int rankingVarDay_ = 0;
    int systemVar_[kSystemVarCount] = {};
    bool isDiffScelect_ = false;
    bool isShowEndless_ = false;
    float clockTime_ = 0;
    float maxClockTime_ = 0;
    int propNum_[3] = {};
    int propLevel_[7] = {};
    int lengthRank_[8] = {};
    bool teach_[6] = {};
    int signWeekDay_ = 0;
    int group_ = 0;
    bool isGetAward_[6] = {};
};
