#pragma once
// The single director: runs the scene stack, owns the scheduler, the action
// manager and the event dispatcher, and drives one frame at a time.
//
// mainLoopStep(dt) does one frame in this fixed order:
//   1. queued input events are dispatched;
//   2. the scheduler ticks (updates by priority, then timers);
//   3. the action manager steps every running action, then the physics
//      worlds of running scenes step (PhysicsWorld, automatic stepping);
//   4. frame hooks of the Armatures phase (the armature module steps its
//      armatures here, after the scene's update), then the pending scene
//      change (replace/push/pop) is applied;
//   5. the auto-release pool is drained;
//   6. the running scene is drawn if a renderer is set, then AfterDraw hooks.
// While the animation is stopped a step only drains the pool.
//
// Scene changes asked for during a frame happen in step 4 of that frame, so
// a callback never destroys the scene it runs in.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/action_manager.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"

namespace engine {

class Renderer;
class Scene;

enum class ResolutionPolicy {
    // The whole design area stays visible, scaled uniformly; borders fill
    // the rest of the frame.
    ShowAll,
};

enum class FramePhase {
    Armatures,  // step 4: after the scheduler and the actions
    AfterDraw,  // after step 6 (screenshots)
};

class Director {
public:
    static Director& instance();

    // ---- scenes ----
    // Starts the first scene at once (replaces when one already runs).
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // The old scene fades to `color` over half the time, then the new one
    // fades in from it. 0 s = an immediate replace. Input is off meanwhile.
    void replaceScene(Scene* scene, float fadeSeconds, Color3B color = Color3B::black());
    // The covered scene is suspended (not updated, drawn or touched) until it
    // is uncovered again; then it resumes where it was.
    void pushScene(Scene* scene);
    // Pops the running scene; popping the last one ends the director.
    void popScene();
    void popToRootScene();
    // The scene being run (during a fade, the fade itself).
    Scene* getRunningScene() const;
    size_t getSceneStackSize() const { return scenes_.size(); }
    bool isInTransition() const;

    // ---- main loop ----
    void mainLoopStep(float dt);
    void setAnimationInterval(float seconds) { interval_ = seconds; }
    float getAnimationInterval() const { return interval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Asks the host to quit after the current frame.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return lastDt_; }
    // Sum of the dt of every frame stepped (stopped frames do not count).
    double getGameTime() const { return gameTime_; }

    // Hooks run in the given phase of every stepped frame, in adding order.
    int addFrameHook(FramePhase phase, std::function<void(float)> fn);
    void removeFrameHook(int id);

    // ---- screen ----
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The host's drawable size in pixels.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    Size getDesignSize() const { return designSize_; }
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {0.f, 0.f}; }
    // Pixels per design point and the letterboxed area in frame pixels.
    float getFrameScale() const { return scale_; }
    Rect getViewportInPixels() const;
    // Frame pixel (origin top-left, y down) -> design point (y up).
    Vec2 frameToDesign(Vec2 pixel) const;
    Vec2 designToFrame(Vec2 point) const;
    void setClearColor(Color4B c) { clearColor_ = c; }
    Color4B getClearColor() const { return clearColor_; }

    // The drawing back end; nullptr for logic-only runs.
    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* getRenderer() const { return renderer_; }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    EventDispatcher& getEventDispatcher() { return eventDispatcher_; }

    // Ends every scene, drops all schedules, actions, listeners and hooks and
    // drains the pool; settings go back to their defaults. For tests and for
    // the host's shutdown.
    void reset();

    // Called by a fade when it has run its time; applied in step 4.
    void finishTransition(Scene* transition);

private:
    Director();
    enum class Op { Replace, Push, Pop, PopToRoot, FinishFade };
    struct PendingOp {
        Op op;
        RefPtr<Scene> scene;
    };
    void queue(Op op, Scene* scene);
    void applyPending();
    void apply(const PendingOp& op);
    void enterScene(Scene* s);
    void exitScene(Scene* s);
    void runHooks(FramePhase phase, float dt);
    void updateViewport();

    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher eventDispatcher_;

    RefVector<Scene> scenes_;
    std::vector<PendingOp> pending_;

    struct Hook {
        int id;
        FramePhase phase;
        std::function<void(float)> fn;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;

    float interval_ = 0.02f;
    bool animating_ = true;
    bool ended_ = false;
    uint64_t totalFrames_ = 0;
    float lastDt_ = 0.f;
    double gameTime_ = 0.0;

    Size designSize_{1280.f, 720.f};
    Size frameSize_{1280.f, 720.f};
    float scale_ = 1.f;
    Vec2 offset_;
    Color4B clearColor_{0, 0, 0, 255};
    Renderer* renderer_ = nullptr;
};

}  // namespace engine
