/*
 * Runs the scene stack and steps one frame at a time. Scene requests, apart from the first scene
 * on an empty stack, are queued and applied late in a frame, after input, scheduler, actions,
 * physics and armature hooks have run. The top of the stack is the running scene; a fade sits
 * there as a scene of its own until it reports that it is done. The screen part maps between frame
 * pixels and design points from one scale and offset, recomputed whenever either size changes.
 */
#include "engine/core/director.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/physics.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/core/scene_fade.h"

namespace engine {

Director& Director::instance() {
    // Never destroyed: nodes released during static destruction still reach
    // the scheduler through it.
    static Director* director = new Director();
    return *director;
}

Director::Director() { updateViewport(); }

// ---- scenes ----

Scene* Director::getRunningScene() const { return scenes_.empty() ? nullptr : scenes_.back(); }

bool Director::isInTransition() const { return dynamic_cast<SceneFade*>(getRunningScene()) != nullptr; }

void Director::enterScene(Scene* s) {
    s->onEnter();
    // onEnter is a callback, so the second notice goes out only if the scene is running after it.
    if (s->isRunning()) s->onEnterTransitionDidFinish();
}

void Director::exitScene(Scene* s) {
    // Scenes covered by a push have already exited, so popping or resetting through them must not
    // send the exit callbacks twice.
    if (!s->isRunning()) return;
    s->onExitTransitionDidStart();
    s->onExit();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logError("Director::runWithScene: null scene");
        return;
    }
    if (!scenes_.empty()) {
        replaceScene(scene);
        return;
    }
    scenes_.pushBack(scene);
    enterScene(scene);
}

// The entry holds its own reference, because a stopped frame drains the pool without applying the
// queue.
void Director::queue(Op op, Scene* scene) { pending_.push_back({op, RefPtr<Scene>(scene)}); }

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logError("Director::replaceScene: null scene");
        return;
    }
    // Starts at once only when nothing is queued either; otherwise this change would overtake
    // earlier requests.
    if (scenes_.empty() && pending_.empty()) {
        runWithScene(scene);
        return;
    }
    queue(Op::Replace, scene);
}

void Director::replaceScene(Scene* scene, float fadeSeconds, Color3B color) {
    if (!scene) {
        logError("Director::replaceScene: null scene");
        return;
    }
    if (fadeSeconds <= 0.f) {
        replaceScene(scene);
        return;
    }
    // The outgoing scene is whatever runs when the change is applied.
    SceneFade* fade = SceneFade::create(fadeSeconds, scene, nullptr, color);
    queue(Op::Replace, fade);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        logError("Director::pushScene: null scene");
        return;
    }
    queue(Op::Push, scene);
}

void Director::popScene() { queue(Op::Pop, nullptr); }

void Director::popToRootScene() { queue(Op::PopToRoot, nullptr); }

void Director::finishTransition(Scene* transition) { queue(Op::FinishFade, transition); }

// Applying a change runs scene callbacks that may queue more. Swapping the batch out keeps the
// iteration valid, and the outer loop applies the newcomers in the same frame.
void Director::applyPending() {
    while (!pending_.empty()) {
        std::vector<PendingOp> batch;
        batch.swap(pending_);
        for (const PendingOp& op : batch) apply(op);
    }
}

void Director::apply(const PendingOp& op) {
    switch (op.op) {
        case Op::Replace: {
            Scene* next = op.scene.get();
            auto* fade = dynamic_cast<SceneFade*>(next);
            // Keeps the outgoing scene alive while it is cleaned up and taken off the stack.
            RefPtr<Scene> old(getRunningScene());
            // The outgoing scene of a fade is the one that runs now.
            if (fade && !fade->getOutScene() && old) fade->setOutScene(old.get());
            if (old) {
                if (fade) {
                    // The fade takes the running scene over; it keeps running.
                    scenes_.erase(scenes_.size() - 1);
                } else {
                    exitScene(old.get());
                    old->cleanup();
                    scenes_.erase(scenes_.size() - 1);
                }
            }
            scenes_.pushBack(next);
            enterScene(next);
            break;
        }
        case Op::Push: {
            // Exit without cleanup: the covered scene stays on the stack and is entered again when
            // uncovered.
            if (Scene* old = getRunningScene()) exitScene(old);
            scenes_.pushBack(op.scene.get());
            enterScene(op.scene.get());
            break;
        }
        case Op::Pop: {
            if (scenes_.empty()) return;
            RefPtr<Scene> top(getRunningScene());
            exitScene(top.get());
            top->cleanup();
            scenes_.erase(scenes_.size() - 1);
            if (scenes_.empty()) {
                // Only sets the ended flag; the stack is now empty and getRunningScene returns
                // null.
                end();
            } else {
                enterScene(getRunningScene());
            }
            break;
        }
        case Op::PopToRoot: {
            if (scenes_.size() <= 1) return;
            // With A, B, C stacked, C exits and is cleaned, B is only cleaned since it exited when
            // covered, and A is then entered. B is never entered on the way.
            while (scenes_.size() > 1) {
                RefPtr<Scene> top(getRunningScene());
                exitScene(top.get());
                top->cleanup();
                scenes_.erase(scenes_.size() - 1);
            }
            enterScene(getRunningScene());
            break;
        }
        case Op::FinishFade: {
            auto* fade = dynamic_cast<SceneFade*>(op.scene.get());
            // A fade that was replaced meanwhile has nothing left to finish.
            if (!fade || getRunningScene() != fade) return;
            // Both references are taken before the hand-over, so the scenes outlive the fade's
            // cleanup and its removal from the stack.
            RefPtr<Scene> in(fade->getInScene());
            RefPtr<Scene> out(fade->getOutScene());
            fade->handOverScenes();
            if (out) {
                exitScene(out.get());
                out->cleanup();
            }
            fade->onExit();
            fade->cleanup();
            scenes_.erase(scenes_.size() - 1);
            scenes_.pushBack(in.get());
            // A scene already running under the fade gets just the closing notice; entering it
            // again would repeat onEnter.
            if (in->isRunning()) {
                in->onEnterTransitionDidFinish();
            } else {
                enterScene(in.get());
            }
            break;
        }
    }
}

// ---- main loop ----

int Director::addFrameHook(FramePhase phase, std::function<void(float)> fn) {
    // Ids only grow and reset() leaves the counter alone, so a stale id cannot remove a newer
    // hook.
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(fn)});
    return id;
}

void Director::removeFrameHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

// Works from a snapshot of ids, so hooks may add or remove hooks while running. One added now
// first runs the next time its phase comes round.
void Director::runHooks(FramePhase phase, float dt) {
    std::vector<int> ids;
    for (const Hook& h : hooks_)
        if (h.phase == phase) ids.push_back(h.id);
    for (int id : ids) {
        auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
        if (it == hooks_.end()) continue;  // removed by an earlier hook
        // Copied because a hook that removes itself, or makes the vector grow, would destroy the
        // function being executed.
        auto fn = it->fn;
        if (fn) fn(dt);
    }
}

void Director::mainLoopStep(float dt) {
    if (!animating_) {
        AutoreleasePool::instance().drain();
        return;
    }
    lastDt_ = dt;
    eventDispatcher_.dispatchQueuedEvents();                          // 1. input
    scheduler_.update(dt);                                            // 2. updates and timers
    // Actions and physics get scaled time: dt 0.02 at scale 0.5 steps them by 0.01. Hooks and
    // gameTime_ use the plain dt.
    actionManager_.update(dt * scheduler_.getTimeScale());            // 3. actions,
    PhysicsWorld::stepRunningWorlds(dt * scheduler_.getTimeScale());  // then physics
    runHooks(FramePhase::Armatures, dt);                              // 4. armatures,
    applyPending();                                                   //    then scene changes
    ++totalFrames_;
    gameTime_ += double(dt);
    AutoreleasePool::instance().drain();  // 5.
    if (renderer_) {                      // 6.
        renderer_->beginFrame(clearColor_);
        if (Scene* s = getRunningScene()) s->render(*renderer_);
        renderer_->endFrame();
    }
    runHooks(FramePhase::AfterDraw, dt);
}

// Takes effect immediately instead of through the queue, so it must not be called from a callback
// of a scene or hook that is still executing.
void Director::reset() {
    pending_.clear();
    while (!scenes_.empty()) {
        RefPtr<Scene> top(scenes_.back());
        exitScene(top.get());
        top->cleanup();
        scenes_.erase(scenes_.size() - 1);
    }
    // Scenes below the top were suspended, not cleaned; the loop cleaned them.
    actionManager_.removeAllActions();
    scheduler_.unscheduleAll();
    scheduler_.setTimeScale(1.f);
    eventDispatcher_.removeAllEventListeners();
    eventDispatcher_.discardInput();
    eventDispatcher_.setEnabled(true);
    hooks_.clear();
    interval_ = 0.02f;
    animating_ = true;
    ended_ = false;
    totalFrames_ = 0;
    lastDt_ = 0.f;
    gameTime_ = 0.0;
    designSize_ = {1280.f, 720.f};
    frameSize_ = {1280.f, 720.f};
    updateViewport();
    clearColor_ = {0, 0, 0, 255};
    renderer_ = nullptr;
    AutoreleasePool::instance().drain();
}

// ---- screen ----

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    (void)policy;  // show-all is the only policy
    if (width <= 0.f || height <= 0.f) {
        logError("Director::setDesignResolutionSize: bad size %gx%g", double(width), double(height));
        return;
    }
    designSize_ = {width, height};
    updateViewport();
}

void Director::setFrameSize(float width, float height) {
    // Keeping the last size also keeps scale_ above zero, which frameToDesign divides by.
    if (width <= 0.f || height <= 0.f) return;  // minimised windows report 0
    frameSize_ = {width, height};
    updateViewport();
}

void Director::updateViewport() {
    // The smaller ratio makes the whole design fit. A 1920x1200 frame with a 1280x720 design gives
    // min(1.5, 1.67) = 1.5, a 1920x1080 viewport and an offset of (0, 60).
    scale_ = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
    offset_ = {(frameSize_.width - designSize_.width * scale_) * 0.5f,
               (frameSize_.height - designSize_.height * scale_) * 0.5f};
}

Rect Director::getViewportInPixels() const {
    return {offset_, Size(designSize_.width * scale_, designSize_.height * scale_)};
}

Vec2 Director::frameToDesign(Vec2 pixel) const {
    // Removes the border, unscales and flips y. In that 1920x1200 frame, pixel (960, 600) becomes
    // (640, 720 - 540 / 1.5) = (640, 360). Pixels in the borders give points outside the design
    // area.
    return {(pixel.x - offset_.x) / scale_, designSize_.height - (pixel.y - offset_.y) / scale_};
}

Vec2 Director::designToFrame(Vec2 point) const {
    return {offset_.x + point.x * scale_, offset_.y + (designSize_.height - point.y) * scale_};
}

}  // namespace engine
