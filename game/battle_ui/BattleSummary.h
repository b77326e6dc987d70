#pragma once
// One line per battle in the run report (GameReport key "battles"): level,
// difficulty, result ("win", "loss" or "unfinished"), grade (-1 without a
// result screen), frames and game time. The HUD opens an entry when a
// battle starts and closes it when the battle scene goes; the result and
// failure layers mark the outcome.

#include <string>
#include <vector>

class BattleSummary {
public:
    struct Entry {
        int level = 0;
        int difficulty = 0;
        std::string result = "unfinished";
        int grade = -1;
        int revives = 0;
        unsigned long long startFrame = 0;
        unsigned long long frames = 0;
        float gameTime = 0.f;
        bool open = false;
    };

    static void begin(int level, int difficulty);
    static void win(int grade);
    static void fail();
    static void revive();
    static void end();
    // Brings the open entry's frames and time up to date and writes the
    // report entry.
    static void publish();
    static const std::vector<Entry>& entries();
    static void clear();
};
