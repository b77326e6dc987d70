// Kills a process at random moments while it writes to the save store, many
// times over, and checks that the file is never broken and that every value
// is either the one before the interrupted operation or the one after it.

#include <signal.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "game_data_env.h"
#include "sql_util.h"

class CrashTest : public DataEnvTest {};

namespace {

// Child: repeatedly raise gold by one and set all twelve worn slots of hero 0
// to the same counter, reporting each finished pair of operations.
[[noreturn]] void writer(int fd) {
    GameData* g = GameData::getInstance();
    int v = g->getMoneyNum();
    for (;;) {
        ++v;
        g->saveMoneyNum(1);
        HeroEqDB row = *g->getHeroEq(0);
        for (auto& s : row.slots) s = {v, v % 11, v % 5, 0.5f};
        g->saveHeroEq(row);
        g->saveGoodsList(3, 1);
        if (write(fd, &v, sizeof v) != sizeof v) _exit(3);
    }
}

}  // namespace

TEST_F(CrashTest, KilledWritersLeaveOldOrNewState) {
    GameData::getInstance();  // first start: gold 1000
    GameData::destroyInstance();
    const std::string db = dir_ + "save.db";
    std::mt19937 rng(20261230);
    int gold = 1000;  // stored before the current round
    int slots = -1;   // hero 0's slot value stored before the current round
    int acked = 0;    // pairs reported by all children together
    int kills = 0;
    const auto start = std::chrono::steady_clock::now();
    while (kills < 100 && std::chrono::steady_clock::now() - start < std::chrono::seconds(12)) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writer(fds[1]);
        }
        close(fds[1]);
        // The last finished round of this child, or the state it started from.
        int done = gold;
        bool any = false;
        int v;
        // Let every child finish one round first, so that a slow machine
        // (sanitizers, fsync, a busy disk) still makes progress; the kill
        // then lands at a random point of the rounds that follow.
        pollfd first{fds[0], POLLIN, 0};
        if (poll(&first, 1, 10000) == 1 && read(fds[0], &v, sizeof v) == sizeof v) {
            done = v;
            any = true;
            ++acked;
        }
        // Mostly short runs that die in the middle of an operation, some longer.
        usleep(rng() % 4 == 0 ? 20000 + rng() % 200000 : 1000 + rng() % 30000);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ++kills;
        while (read(fds[0], &v, sizeof v) == sizeof v) {
            done = v;
            any = true;
            ++acked;
        }
        close(fds[0]);

        ASSERT_EQ(sqlValue(db, "PRAGMA integrity_check"), "ok") << "after kill " << kills;
        const int newGold = std::stoi(sqlValue(db, "SELECT val FROM globalsdatas WHERE gid=5"));
        // The interrupted round may have stored its gold, never more.
        EXPECT_TRUE(newGold == done || newGold == done + 1) << newGold << " vs " << done;
        auto rows = sqlRows(db, "SELECT * FROM herosEq WHERE ID=0");
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0].size(), 49u);
        // One statement, one transaction: all twelve slots agree.
        for (int n = 1; n < 12; ++n)
            ASSERT_EQ(rows[0][1 + 4 * n], rows[0][1]) << "slot " << n << " after kill " << kills;
        const int newSlots = std::stoi(rows[0][1]);
        // Slots are old (as after the last finished round) or the interrupted
        // round's, and only after that round's gold.
        const int oldSlots = any ? done : slots;
        EXPECT_TRUE(newSlots == oldSlots || (newSlots == done + 1 && newGold == done + 1))
            << "slots " << newSlots << ", gold " << newGold << ", last done " << done;
        // Goods stacks never exceed 20 and never vanish.
        EXPECT_EQ(sqlValue(db, "SELECT count(*) FROM goodsList WHERE num > 20 OR num < 1"), "0");
        gold = newGold;
        slots = newSlots;
    }
    std::printf("%d kills, %d finished rounds\n", kills, acked);
    EXPECT_GE(kills, 20);
    EXPECT_GE(acked, kills) << "some writers never finished a round";
    // The next start reads the surviving state cleanly.
    GameData* g = restart();
    EXPECT_EQ(g->getMoneyNum(), gold);
    EXPECT_EQ(g->getHero(0)[1], 1);
}
