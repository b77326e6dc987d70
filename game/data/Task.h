#pragma once
// Task (achievement) rules over the counters kept by GameData: counting
// progress, telling whether a reward is ready, paying it and raising the
// target.

class Task {
public:
    static Task* getInstance();

    // Task 1 sets its counter to `amount`; tasks 0 and 2..5 add it. Reaching
    // the current target makes the reward ready (state 1), whatever the state
    // was. Other ids are ignored.
    void completeTask(int taskId, int amount);
    // 0 in progress, 1 reward ready, 2 reward taken (one-time task).
    int getIsCompTask(int taskId);
    // Pays a ready reward; one-time tasks then stay done (2), others raise
    // their target by the task's lvnum.
    void getTaskAward(int taskId);

    // The target the counter is measured against now.
    static int currentTarget(int limitnum, int startnum) { return limitnum != 0 ? limitnum : startnum; }

private:
    Task() = default;
};
