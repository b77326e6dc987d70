#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/log.h"

namespace engine {

struct Scheduler::UpdateEntry {
    void* target;
    int priority;
    bool paused;
    bool dead = false;
    Callback callback;
};

struct Scheduler::Timer {
    std::string key;
    Callback callback;
    float interval = 0.f;
    unsigned repeat = 0;  // extra runs after the first
    float delay = 0.f;
    bool delayPending = false;
    double elapsed = 0.0;
    unsigned runs = 0;
    bool dead = false;
    bool fresh = false;  // added during the current tick
};

struct Scheduler::TimerTarget {
    void* target;
    bool paused;
    bool dead = false;
    std::vector<std::unique_ptr<Timer>> timers;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TimerTarget* Scheduler::findTimerTarget(const void* target) const {
    auto it = timerTargetByTarget_.find(target);
    return it == timerTargetByTarget_.end() ? nullptr : it->second;
}

Scheduler::Timer* Scheduler::findTimer(const TimerTarget* tt, const std::string& key) const {
    if (!tt) return nullptr;
    for (auto& t : tt->timers)
        if (!t->dead && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback) {
        logError("Scheduler::schedule: empty callback for key '%s'", key.c_str());
        return;
    }
    if (key.empty()) {
        logError("Scheduler::schedule: a timer needs a key");
        return;
    }
    TimerTarget* tt = findTimerTarget(target);
    if (!tt) {
        auto owned = std::make_unique<TimerTarget>();
        owned->target = target;
        owned->paused = paused;
        tt = owned.get();
        timerTargets_.push_back(std::move(owned));
        timerTargetByTarget_[target] = tt;
    }
    Timer* timer = findTimer(tt, key);
    if (!timer) {
        auto owned = std::make_unique<Timer>();
        owned->key = key;
        timer = owned.get();
        tt->timers.push_back(std::move(owned));
    }
    timer->callback = std::move(callback);
    timer->interval = std::max(0.f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.f, delay);
    timer->delayPending = delay > 0.f;
    timer->elapsed = 0.0;
    timer->runs = 0;
    timer->fresh = ticking_;
    if (ticking_) needsSweep_ = true;  // the sweep clears `fresh` for the next tick
}

// Removal only marks the entry dead: the list is compacted by the next
// sweep, so dropping one target costs O(1) however many are scheduled.
// Outside a tick the callback (and what it captured) goes at once, as
// nothing can be running it.
void Scheduler::dropUpdate(UpdateEntry* e) {
    auto it = updateByTarget_.find(e->target);
    if (it != updateByTarget_.end() && it->second == e) updateByTarget_.erase(it);
    if (e->dead) return;
    e->dead = true;
    needsSweep_ = true;
    ++deadUpdates_;
    if (ticking_) return;
    // Destroyed on return, after the lists are consistent again: captured
    // objects may call back into the scheduler from their destructors.
    Callback gone = std::move(e->callback);
    e->callback = nullptr;
    compactIfMostlyDead();
}

void Scheduler::dropTimerTarget(TimerTarget* tt) {
    auto it = timerTargetByTarget_.find(tt->target);
    if (it != timerTargetByTarget_.end() && it->second == tt) timerTargetByTarget_.erase(it);
    if (tt->dead) return;
    tt->dead = true;
    for (auto& timer : tt->timers) timer->dead = true;
    needsSweep_ = true;
    ++deadTimerTargets_;
    if (ticking_) return;
    std::vector<std::unique_ptr<Timer>> gone;
    gone.swap(tt->timers);
    compactIfMostlyDead();
}

// Bounds the memory of dead marks when many targets come and go between
// ticks (or with no ticks at all); amortised O(1) per removal.
void Scheduler::compactIfMostlyDead() {
    if (ticking_) return;
    constexpr size_t kMinDead = 64;
    bool updates = deadUpdates_ >= kMinDead && deadUpdates_ * 2 >= updates_.size() + pendingUpdates_.size();
    bool timers = deadTimerTargets_ >= kMinDead && deadTimerTargets_ * 2 >= timerTargets_.size();
    if (updates || timers) sweep();
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TimerTarget* tt = findTimerTarget(target);
    Timer* timer = findTimer(tt, key);
    if (!timer) return;
    if (ticking_) {
        timer->dead = true;
        needsSweep_ = true;
        return;
    }
    // A target has a handful of timers; the search is short. The timer is
    // destroyed on return, once the list no longer holds it.
    std::unique_ptr<Timer> gone;
    auto at = std::find_if(tt->timers.begin(), tt->timers.end(),
                           [timer](const std::unique_ptr<Timer>& p) { return p.get() == timer; });
    gone = std::move(*at);
    tt->timers.erase(at);
    if (tt->timers.empty()) dropTimerTarget(tt);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(findTimerTarget(target), key) != nullptr;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
    if (!callback) return;
    auto it = updateByTarget_.find(target);
    if (it != updateByTarget_.end()) {
        UpdateEntry* e = it->second;
        // Outside a tick the entry can be changed in place; during one its
        // callback may be the one running, so a fresh entry replaces it.
        if (e->priority == priority && !ticking_) {
            e->callback = std::move(callback);
            return;
        }
        paused = e->paused;
        dropUpdate(e);
    }
    auto owned = std::make_unique<UpdateEntry>();
    owned->target = target;
    owned->priority = priority;
    owned->paused = paused;
    owned->callback = std::move(callback);
    updateByTarget_[target] = owned.get();
    if (ticking_) {
        pendingUpdates_.push_back(std::move(owned));
    } else {
        // After the existing entries of the same priority (usually the end).
        auto pos =
            std::upper_bound(updates_.begin(), updates_.end(), priority,
                             [](int p, const std::unique_ptr<UpdateEntry>& x) { return p < x->priority; });
        updates_.insert(pos, std::move(owned));
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    auto it = updateByTarget_.find(target);
    if (it != updateByTarget_.end()) dropUpdate(it->second);
}

bool Scheduler::isUpdateScheduled(const void* target) const { return updateByTarget_.count(target) != 0; }

void Scheduler::unscheduleAllForTarget(void* target) {
    if (auto u = updateByTarget_.find(target); u != updateByTarget_.end()) dropUpdate(u->second);
    if (TimerTarget* tt = findTimerTarget(target)) dropTimerTarget(tt);
}

void Scheduler::unscheduleAll() {
    updateByTarget_.clear();
    timerTargetByTarget_.clear();
    if (!ticking_) {
        // Destroyed after the members are empty: callbacks' captures may
        // call back in.
        auto goneUpdates = std::move(updates_);
        auto gonePending = std::move(pendingUpdates_);
        auto goneTimers = std::move(timerTargets_);
        updates_.clear();
        pendingUpdates_.clear();
        timerTargets_.clear();
        needsSweep_ = false;
        deadUpdates_ = 0;
        deadTimerTargets_ = 0;
        return;
    }
    for (auto& e : updates_) e->dead = true;
    for (auto& e : pendingUpdates_) e->dead = true;
    for (auto& tt : timerTargets_) {
        tt->dead = true;
        for (auto& timer : tt->timers) timer->dead = true;
    }
    needsSweep_ = true;
}

void Scheduler::pauseTarget(void* target) {
    if (auto it = updateByTarget_.find(target); it != updateByTarget_.end()) it->second->paused = true;
    if (TimerTarget* tt = findTimerTarget(target)) tt->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (auto it = updateByTarget_.find(target); it != updateByTarget_.end()) it->second->paused = false;
    if (TimerTarget* tt = findTimerTarget(target)) tt->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    if (auto it = updateByTarget_.find(target); it != updateByTarget_.end()) return it->second->paused;
    if (TimerTarget* tt = findTimerTarget(target)) return tt->paused;
    return false;
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    mainThreadFunctions_.push_back(std::move(fn));
}

void Scheduler::runMainThreadFunctions() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mainThreadMutex_);
        batch.swap(mainThreadFunctions_);
    }
    for (auto& fn : batch)
        if (fn) fn();
}

size_t Scheduler::getUpdateCount() const { return updateByTarget_.size(); }

size_t Scheduler::getTimerCount() const {
    size_t n = 0;
    for (auto& tt : timerTargets_)
        for (auto& t : tt->timers)
            if (!t->dead) ++n;
    return n;
}

namespace {

// Moves the dead entries of `list` into `grave`, keeping the order of the
// rest. Linear; nothing is destroyed while `list` is being rewritten.
template <typename T>
void moveDeadOut(std::vector<std::unique_ptr<T>>& list, std::vector<std::unique_ptr<T>>& grave) {
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->dead)
            grave.push_back(std::move(list[i]));
        else if (kept != i)
            list[kept++] = std::move(list[i]);
        else
            ++kept;
    }
    list.resize(kept);
}

}  // namespace

void Scheduler::sweep() {
    // Declared first so they are destroyed last, when every list is
    // consistent: a callback's captures may call back in on destruction.
    std::vector<std::unique_ptr<UpdateEntry>> deadUpdates;
    std::vector<std::unique_ptr<Timer>> deadTimers;
    std::vector<std::unique_ptr<TimerTarget>> deadTargets;
    needsSweep_ = false;
    deadUpdates_ = 0;
    deadTimerTargets_ = 0;
    moveDeadOut(updates_, deadUpdates);
    moveDeadOut(pendingUpdates_, deadUpdates);
    if (!pendingUpdates_.empty()) {
        // New entries go after the existing ones of their priority.
        std::stable_sort(pendingUpdates_.begin(), pendingUpdates_.end(),
                         [](const auto& x, const auto& y) { return x->priority < y->priority; });
        size_t old = updates_.size();
        for (auto& e : pendingUpdates_) updates_.push_back(std::move(e));
        pendingUpdates_.clear();
        std::inplace_merge(updates_.begin(), updates_.begin() + long(old), updates_.end(),
                           [](const auto& x, const auto& y) { return x->priority < y->priority; });
    }
    for (auto& tt : timerTargets_) {
        if (tt->dead) continue;
        moveDeadOut(tt->timers, deadTimers);
        for (auto& t : tt->timers) t->fresh = false;
        if (tt->timers.empty()) {
            tt->dead = true;
            auto it = timerTargetByTarget_.find(tt->target);
            if (it != timerTargetByTarget_.end() && it->second == tt.get()) timerTargetByTarget_.erase(it);
        }
    }
    moveDeadOut(timerTargets_, deadTargets);
}

void Scheduler::update(float rawDt) {
    float dt = rawDt * timeScale_;
    runMainThreadFunctions();
    // Changes made since the last tick are compacted and merged in once here.
    if (needsSweep_ || !pendingUpdates_.empty()) sweep();
    ticking_ = true;
    // Updates: the list only grows through pendingUpdates_ during the tick.
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry* e = updates_[i].get();
        if (e->dead || e->paused) continue;
        e->callback(dt);
    }
    // Timers. New targets are appended and skipped (fresh), so indices stay valid.
    size_t targetCount = timerTargets_.size();
    for (size_t i = 0; i < targetCount; ++i) {
        TimerTarget* tt = timerTargets_[i].get();
        size_t timerCount = tt->timers.size();
        for (size_t j = 0; j < timerCount; ++j) {
            if (tt->dead || tt->paused) break;
            Timer* timer = tt->timers[j].get();
            if (timer->dead || timer->fresh) continue;
            timer->elapsed += dt;
            float due = timer->delayPending ? timer->delay : timer->interval;
            if (timer->elapsed + double(kTimeEpsilon) < double(due)) continue;
            float passed = float(timer->elapsed);
            // Keep the phase of an interval timer, but never fire more than
            // once a tick.
            double rest = timer->elapsed - double(due);
            timer->elapsed = (due > 0.f && rest > 0.0 && rest < double(timer->interval)) ? rest : 0.0;
            timer->delayPending = false;
            ++timer->runs;
            bool last = timer->repeat != kRepeatForever && timer->runs > timer->repeat;
            if (last) {
                timer->dead = true;
                needsSweep_ = true;
            }
            // The callback may unschedule anything, including this timer; the
            // storage lives until the sweep below.
            Callback cb = timer->callback;
            cb(passed);
        }
    }
    ticking_ = false;
    if (needsSweep_) sweep();
}

}  // namespace engine
