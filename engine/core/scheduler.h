#pragma once
// Per-frame work of the main thread: update callbacks ordered by priority and
// timed callbacks (interval, repeat count, first delay) keyed by a target
// pointer and a name. Targets are plain pointers (nodes pass `this`); a node
// unschedules everything it owns when it is cleaned up or destroyed.
//
// Safe against changes made from inside a callback: unscheduling a callback
// (itself or another), scheduling new ones, or destroying a target while the
// scheduler runs. Work scheduled during a tick first runs in the next tick.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    // Priority of updates scheduled without one.
    static constexpr int kDefaultPriority = 0;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs one tick: queued main-thread functions, then updates (lowest
    // priority value first, equal priorities in scheduling order), then
    // timers in scheduling order.
    void update(float dt);

    // Timed callback. interval 0 = every tick; repeat = extra runs after the
    // first (kRepeatForever for no end); delay = time before the first run
    // (0 = the first run waits one interval). The callback receives the time
    // since its previous run. Scheduling an existing key of the same target
    // updates its interval, repeat and delay instead of adding a second one.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.f, paused, key);
    }
    // One call after `delay` seconds (0 = at the next tick).
    void scheduleOnce(Callback callback, void* target, float delay, const std::string& key) {
        schedule(std::move(callback), target, 0.f, 0, delay, false, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // One update callback per target, called every tick with dt.
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    // Drops the updates and timers of a target.
    void unscheduleAllForTarget(void* target);
    // Drops everything (used when the director resets).
    void unscheduleAll();

    // Paused targets keep their timers' progress; nothing of theirs runs. A
    // target's paused state lives with its entries: a target with nothing
    // scheduled takes the `paused` argument of its first schedule call.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    void setTargetPaused(void* target, bool paused) { paused ? pauseTarget(target) : resumeTarget(target); }
    bool isTargetPaused(const void* target) const;

    // Scales the dt handed to every callback (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Thread-safe: runs `fn` on the main thread at the start of the next tick.
    // Workers (asset decoding) report back through this.
    void performFunctionInMainThread(std::function<void()> fn);

    // Counts for tests and diagnostics.
    size_t getUpdateCount() const;
    size_t getTimerCount() const;

private:
    struct Timer;
    struct TimerTarget;
    struct UpdateEntry;

    TimerTarget* findTimerTarget(const void* target) const;
    Timer* findTimer(const TimerTarget* tt, const std::string& key) const;
    void sweep();
    void dropUpdate(UpdateEntry* e);
    void dropTimerTarget(TimerTarget* tt);
    void compactIfMostlyDead();
    void runMainThreadFunctions();

    // Removed entries stay in these lists as dead marks (never searched for
    // and erased one by one, which made tearing down many targets quadratic)
    // and are compacted once per tick, or earlier when most entries are dead.
    std::vector<std::unique_ptr<UpdateEntry>> updates_;  // sorted by priority
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;
    std::unordered_map<const void*, UpdateEntry*> updateByTarget_;

    std::vector<std::unique_ptr<TimerTarget>> timerTargets_;  // in scheduling order
    std::unordered_map<const void*, TimerTarget*> timerTargetByTarget_;

    bool ticking_ = false;
    bool needsSweep_ = false;
    size_t deadUpdates_ = 0;       // dead marks in updates_ and pendingUpdates_
    size_t deadTimerTargets_ = 0;  // dead marks in timerTargets_
    float timeScale_ = 1.f;

    std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadFunctions_;
};

}  // namespace engine
