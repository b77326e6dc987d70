/*
 * Keeps a list of battle entries and writes it as a JSON array into the run report after each
 * change. Only the last entry can be open, and the outcome calls change that one; with none open
 * they just publish again. A win freezes the frames and time, while other results keep being
 * refreshed until end closes the entry.
 */
#include "battle_ui/BattleSummary.h"

#include <cstdio>

#include "app/GameReport.h"
#include "app/GameScene.h"
#include "engine/core/director.h"

namespace {
std::vector<BattleSummary::Entry>& list() {
    static std::vector<BattleSummary::Entry> entries;
    return entries;
}

BattleSummary::Entry* current() {
    auto& l = list();
    return (!l.empty() && l.back().open) ? &l.back() : nullptr;
}

void refresh(BattleSummary::Entry& e) {
    // A battle begun at frame 1200 and refreshed at frame 4800 has 3600 frames.
    e.frames = engine::Director::instance().getTotalFrames() - e.startFrame;
    e.gameTime = GameScene::gameTime;
}
}  // namespace

void BattleSummary::begin(int level, int difficulty) {
    // Closes an entry left open by the previous battle, so that two are never open together.
    end();
    Entry e;
    e.level = level;
    e.difficulty = difficulty;
    e.startFrame = engine::Director::instance().getTotalFrames();
    e.open = true;
    list().push_back(e);
    publish();
}

void BattleSummary::win(int grade) {
    if (Entry* e = current()) {
        e->result = "win";
        e->grade = grade;
        refresh(*e);
    }
    publish();
}

void BattleSummary::fail() {
    if (Entry* e = current()) {
        e->result = "loss";
        refresh(*e);
    }
    publish();
}

void BattleSummary::revive() {
    if (Entry* e = current()) {
        ++e->revives;
        // Takes back the loss; publish below refreshes the numbers, since the entry is no win.
        e->result = "unfinished";
    }
    publish();
}

void BattleSummary::end() {
    if (Entry* e = current()) {
        // A recorded win keeps the numbers from the moment of winning, without the time spent on
        // the result screen.
        if (e->result != "win") refresh(*e);
        // The endless mode leaves a cleared level through its gate, without a
        // result screen.
        if (e->result != "win" && GameScene::_isWin) e->result = "win";
        e->open = false;
    }
    publish();
}

void BattleSummary::publish() {
    if (Entry* e = current(); e && e->result != "win") refresh(*e);
    std::string json = "[";
    bool first = true;
    for (const Entry& e : list()) {
        char time[32];
        std::snprintf(time, sizeof time, "%.2f", double(e.gameTime));
        json += first ? "" : ",";
        first = false;
        json += "{\"level\":" + std::to_string(e.level) + ",\"difficulty\":" + std::to_string(e.difficulty) +
                ",\"result\":" + GameReport::quote(e.result) + ",\"grade\":" + std::to_string(e.grade) +
                ",\"revives\":" + std::to_string(e.revives) + ",\"frames\":" + std::to_string(e.frames) +
                ",\"gameTime\":" + time + "}";
    }
    json += "]";
    // An empty list removes the key instead of leaving an empty array in the report.
    if (list().empty())
        GameReport::remove("battles");
    else
        GameReport::setJson("battles", json);
}

const std::vector<BattleSummary::Entry>& BattleSummary::entries() { return list(); }

void BattleSummary::clear() {
    list().clear();
    GameReport::remove("battles");
}
