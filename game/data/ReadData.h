#pragma once
// Read-only design tables: nine JSON files under data/, loaded once on the
// first getInstance() and kept for the life of the process. Lookups hand out
// non-owning pointers, or nullptr when the id is absent.

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Heroes, enemies and bosses (data/PersonData.json).
struct Person {
    int leixing = 0;  // 0 hero, 1 enemy, 2 boss
    int id = 0;
    float life_a = 0, life_b = 0, life_c = 0;
    float att_a = 0, att_b = 0;
    float fangyu_a = 0, fangyu_b = 0;
    float baoji_a = 0, baoji_b = 0;
    float speed = 0;
    float view = 0;
    float viewfloat = 0;
    std::string chname;
    int imgname = 0;
    std::string diesound;
    // Second copy of leixing; enemies and bosses put it in their last property.
    int leixing2 = 0;
};

// Equipment templates (data/EquipsData.json).
struct Equip {
    int id = 0;
    int gradelevel = 0;
    int pipei = 0;  // 0 any hero, else hero id + 1
    std::string name;
    int bujian = 0;
    int naili = 0, att = 0, fangyu = 0, baoji = 0;
    int shuxing = 0;
    int jianshe = 0, quanneng = 0, jingtong = 0, baoli = 0, huifu = 0;
    int a = 0, a_num = 0, b = 0, b_num = 0, c = 0, c_num = 0;
    int zhanli = 0;
    int shoujia = 0;
};

// Hero skills (data/SkillsData.json).
struct Skill {
    int hero = 0;
    int id = 0;
    float a = 0, a1 = 0, b2 = 0, b1 = 0;
    std::string miaoshu;
};

// Goods: materials and consumables (data/GoodsData.json).
struct Goods {
    int id = 0;
    std::string name;
    std::string shuoming;
    int bujian = 0;
    int shoujia = 0;
    int diaoluo = 0;
    int num = 0;
};

// Equipment boxes (data/BoxData.json).
struct Box {
    int id = 0;
    std::vector<int> bianhao;  // never empty once loaded
};

// Per-level drop rules (data/EquipDownData.json); id 1000 covers levels above 35.
struct Drop {
    int id = 0;
    float lv1 = 0, lv2 = 0, lv3 = 0, lv4 = 0, lv5 = 0;
    int xiangzi = 0;
    int equipnum = 0;
    int goods = 0;
    float goodspro = 0;
    int total1yuanbao = 0;
    int total2id = 0;
    int total3money = 0;
    int add = 0, addlv = 0;
};

// Per-level values (data/SceneData.json); sceneid 100 covers levels above 35.
// lv0..lv5 hold the keys "0lv".."5lv".
struct SceneData {
    int sceneid = 0;
    int lv0 = 0, lv1 = 0, lv2 = 0, lv3 = 0, lv4 = 0, lv5 = 0;
    int exp = 0;
    int money = 0;
    float moneypro = 0;
    int attribute = 0;
    // Enemy level for wave type 0..5 (0 outside that range).
    int getLevelForWaveType(int type) const;
};

// Lucky-draw pools (data/luckData.json).
struct Pond {
    int id = 0;
    float lv1 = 0, lv2 = 0, lv3 = 0, lv4 = 0;
    std::vector<int> bianhao;
};

// Tasks (data/TaskData.json).
struct TaskData {
    int id = 0;
    std::string name;
    std::string describe0, describe1;
    int yuanbao = 0;
    int money = 0;
    int nameid = -1;
    int num = 0;
    int startnum = 0;  // 0 or less: a one-time task
    int lvnum = 0;
    int imgname = 0;
};

class ReadData {
public:
    static ReadData* getInstance();
    // Drops the instance so the next getInstance() loads the files again
    // (tests point the file system at fixtures first).
    static void destroyInstance();

    // Loads the nine files, in order.
    void readPerson();
    void readEquips();
    void readSkills();
    void readGoods();
    void readBoxs();
    void readDropOut();
    void readEvaluate() {}
    void readSceneData();
    void readPondData();
    void readTaskData();

    // Reads and parses `path` into the document; true only when the file is
    // readable, not empty, valid JSON and its root is an array.
    bool readandCreat(const std::string& path);
    // The same for text already in memory; `what` names it in log lines.
    bool parseDocument(const char* data, size_t size, const std::string& what);

    // Typed readers on element `row` of the document's root array.
    int getJsonKeyInt(int row, const char* key) const;
    int getJsonKeyIntBreakLose1(int row, const char* key) const;
    float getJsonKeyFloat(int row, const char* key) const;
    std::string getJsonKeyString(int row, const char* key) const;
    // Number of rows in the current document (0 when none).
    int getRowCount() const;

    // Fill one table from the current document (rows are added; later
    // duplicates replace earlier ones).
    void fillPerson();
    void fillEquips();
    void fillSkills();
    void fillGoods();
    void fillBoxs();
    void fillDropOut();
    void fillSceneData();
    void fillPondData();
    void fillTaskData();

    Person* getPerson(int leixing, int id) const;
    Equip* getEquip(int id) const;
    Skill* getSkill(int hero, int id) const;
    Goods* getGoods(int id) const;
    Box* getBox(int id) const;
    Drop* getDrop(int id) const;
    SceneData* getSceneData(int id) const;
    Pond* getPond(int id) const;
    TaskData* getTaskData(int id) const;

    // The whole task table (ids 0..N-1 by the data's contract).
    int getTaskCount() const { return static_cast<int>(taskData_.size()); }
    const std::map<int, std::unique_ptr<TaskData>>& getTaskTable() const { return taskData_; }

    // Row counts, for tools and tests.
    size_t getPersonCount(int leixing) const;
    size_t getEquipCount() const { return equips_.size(); }
    size_t getGoodsCount() const { return goods_.size(); }

    void end() {}

    // "|"-separated decimal ids; every piece goes through atoi, so "" gives
    // {0} and a trailing "|" adds a final 0.
    static std::vector<int> splitIdList(const std::string& text);

private:
    ReadData() = default;
    void loadAll();
    const rapidjson::Value* rowAt(int row, const char* key) const;
    bool rowIsObject(int row, const char* file) const;

    rapidjson::Document doc_;
    std::map<int, std::unique_ptr<Person>> persons_[3];
    std::map<int, std::unique_ptr<Equip>> equips_;
    std::map<int, std::unique_ptr<Skill>> skills_[3];
    std::map<int, std::unique_ptr<Goods>> goods_;
    std::map<int, std::unique_ptr<Box>> boxes_;
    std::map<int, std::unique_ptr<Drop>> drops_;
    std::map<int, std::unique_ptr<SceneData>> scenes_;
    std::map<int, std::unique_ptr<Pond>> ponds_;
    std::map<int, std::unique_ptr<TaskData>> taskData_;
};
