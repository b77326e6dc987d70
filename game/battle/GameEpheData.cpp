/*
 * Collects a battle's gains in one shared instance and passes them to GameData and Task when
 * asked. The add methods merge goods and tasks by id, while equipment stays a plain list. Each
 * save step empties what it wrote, so repeating a step does not pay twice.
 */
#include "battle/GameEpheData.h"

#include "data/GameData.h"
#include "data/SpriteEquip.h"
#include "data/Task.h"

GameEpheData* GameEpheData::m_instance = nullptr;

GameEpheData* GameEpheData::getInstance() {
    if (!m_instance) m_instance = new GameEpheData();
    return m_instance;
}

void GameEpheData::endInstance() {
    GameEpheData* old = m_instance;
    // Cleared before the release, so the destructor no longer finds itself registered.
    m_instance = nullptr;
    if (old) old->release();
}

GameEpheData::~GameEpheData() {
    if (m_instance == this) m_instance = nullptr;
}

void GameEpheData::addEqheEquip(SpriteEquip* item) {
    if (!item) return;
    // Values are copied, so the item need not outlive the call; equal items stay separate entries.
    equips_.push_back(
        {item->getObjId(), item->getIntensifyLevel(), item->getGradeLevel(), item->getJingLian()});
}

void GameEpheData::addEqheGoods(int goodsId, int n) {
    auto it = goods_.find(goodsId);
    if (it == goods_.end())
        goods_[goodsId] = {goodsId, n};
    else
        it->second.count += n;
}

void GameEpheData::addEqheTask(int taskId, int n, bool add) {
    auto it = tasks_.find(taskId);
    // A first entry takes n whatever `add` says. From 5, a further 3 gives 8 with `add` and 3
    // without.
    if (it == tasks_.end())
        tasks_[taskId] = {taskId, n, add};
    else
        it->second.amount = add ? it->second.amount + n : n;
}

void GameEpheData::savedEpMoneyToDB() {
    if (epheMoney_ <= 0) return;
    GameData::getInstance()->saveMoneyNum(epheMoney_);
    epheMoney_ = 0;
}

void GameEpheData::savedEqheEquipToDB() {
    for (const EpheEquip& e : equips_)
        GameData::getInstance()->saveEquipList(e.id, e.intenLevel, e.gradeLevel, e.jinglian);
    equips_.clear();
}

void GameEpheData::savedEqheGoodsToDB() {
    for (const auto& [id, g] : goods_) GameData::getInstance()->saveGoodsList(g.id, g.count);
    goods_.clear();
}

void GameEpheData::savedEqheTaskToDB() {
    for (const auto& [id, t] : tasks_) Task::getInstance()->completeTask(t.id, t.amount);
    tasks_.clear();
}

void GameEpheData::savedToDatabase() {
    savedEpMoneyToDB();
    savedEqheEquipToDB();
    savedEqheGoodsToDB();
    savedEqheTaskToDB();
    // Must stay last, since the release may delete this object.
    if (m_instance == this) endInstance();
}
