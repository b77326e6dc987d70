#pragma once
// What a battle picked up: gold, equipment, goods and task progress. Held in
// memory while the battle runs and written to the save store in one go when
// the level is won or the battle scene is left; saving releases the instance,
// so a second save finds a fresh, empty one and writes nothing. A battle
// abandoned by quitting the application keeps none of it.

#include <map>
#include <vector>

#include "engine/core/ref.h"

class SpriteEquip;

struct EpheEquip {
    int id = 0;  // equipment template id
    int intenLevel = 0;
    int gradeLevel = 0;
    float jinglian = 1.f;
};

struct EpheGoods {
    int id = 0;
    int count = 0;
};

struct EpheTask {
    int id = 0;
    int amount = 0;
    bool add = false;
};

class GameEpheData : public engine::Ref {
public:
    // The live instance, created empty when there is none.
    static GameEpheData* getInstance();
    static bool hasInstance() { return m_instance != nullptr; }
    // Drops the instance without saving (tests; a battle left by quitting).
    static void endInstance();

    void addEpheMoney(int n) { epheMoney_ += n; }
    int getEpheMoney() const { return epheMoney_; }
    // Appends the item's template id, enhance level, grade and refinement; a
    // null item is ignored.
    void addEqheEquip(SpriteEquip* item);
    // Adds n pieces to the goods id's entry.
    void addEqheGoods(int goodsId, int n);
    // An existing entry becomes old + n when `add`, else n.
    void addEqheTask(int taskId, int n, bool add);

    const std::vector<EpheEquip>& getEqheEquips() const { return equips_; }
    const std::map<int, EpheGoods>& getEqheGoods() const { return goods_; }
    const std::map<int, EpheTask>& getEqheTasks() const { return tasks_; }

    void savedEpMoneyToDB();
    void savedEqheEquipToDB();
    void savedEqheGoodsToDB();
    void savedEqheTaskToDB();
    // The four steps above, then the instance is released: do not use `this`
    // afterwards.
    void savedToDatabase();

private:
    GameEpheData() = default;
    ~GameEpheData() override;
    static GameEpheData* m_instance;

    int epheMoney_ = 0;
    std::vector<EpheEquip> equips_;
    std::map<int, EpheGoods> goods_;
    std::map<int, EpheTask> tasks_;
};
