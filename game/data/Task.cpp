/*
 * Applies the task rules to records owned by GameData; the singleton itself holds no state.
 * completeTask moves a counter and may mark the reward ready, getTaskAward pays it and sets the
 * next target, and both save the record last.
 */
#include "data/Task.h"

#include "data/GameData.h"
#include "data/ReadData.h"

Task* Task::getInstance() {
    static Task task;
    return &task;
}

void Task::completeTask(int taskId, int amount) {
    if (taskId < 0 || taskId > 5) return;
    GameData* data = GameData::getInstance();
    TaskDB* t = data->getTaskDB(taskId);
    if (taskId == 1) {
        t->nextnum = amount;
    } else {
        // Summed in 64 bits and clamped, so a full counter stays at the int limit instead of
        // wrapping.
        long long sum = static_cast<long long>(t->nextnum) + amount;
        t->nextnum = sum > 2147483647LL ? 2147483647 : sum < -2147483647LL - 1 ? -2147483647 - 1 : int(sum);
    }
    const TaskData* def = ReadData::getInstance()->getTaskData(taskId);
    const int target = currentTarget(t->limitnum, def ? def->startnum : 0);
    if (t->nextnum >= target) t->isok = 1;
    data->saveTaskDB(t);
}

int Task::getIsCompTask(int taskId) { return GameData::getInstance()->getTaskDB(taskId)->isok; }

void Task::getTaskAward(int taskId) {
    GameData* data = GameData::getInstance();
    TaskDB* t = data->getTaskDB(taskId);
    if (t->isok != 1) return;
    const TaskData* def = ReadData::getInstance()->getTaskData(taskId);
    if (!def) return;  // nothing to pay from; the reward stays ready
    data->saveYuanBaoNum(def->yuanbao);
    data->saveMoneyNum(def->money);
    if (def->startnum <= 0) {
        t->isok = 2;
    } else {
        // With startnum 10, lvnum 5, limitnum 0 and a counter of 17, the target becomes 15 and the
        // next reward is ready at once; taking that raises it to 20 and the state returns to 0.
        t->limitnum = currentTarget(t->limitnum, def->startnum) + def->lvnum;
        t->isok = t->nextnum >= t->limitnum ? 1 : 0;
    }
    data->saveTaskDB(t);
}
