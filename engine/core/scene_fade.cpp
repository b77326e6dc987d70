/*
 * Runs two scenes under one fade and draws one of them beneath a colour cover. onEnter turns
 * events off and schedules tick, which adds up time until it asks the director to finish; onExit
 * turns events back on. Until handOverScenes is called, exiting or cleaning up the fade does the
 * same to the scenes it holds.
 */
#include "engine/core/scene_fade.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/renderer.h"

namespace engine {

SceneFade* SceneFade::create(float seconds, Scene* in, Scene* out, Color3B color) {
    if (!in) return nullptr;
    return createAutoreleased<SceneFade>(seconds, in, out, color);
}

SceneFade::SceneFade(float seconds, Scene* in, Scene* out, Color3B color)
    : in_(in), out_(out), seconds_(std::max(seconds, 0.f)), color_(color) {}

float SceneFade::getProgress() const {
    // A zero length counts as complete, which also avoids dividing by zero.
    if (seconds_ <= 0.f) return 1.f;
    return float(std::clamp(elapsed_ / double(seconds_), 0.0, 1.0));
}

uint8_t SceneFade::getCoverAlpha() const {
    float p = getProgress();
    float cover = p < 0.5f ? p * 2.f : (1.f - p) * 2.f;
    // The cover peaks at the midpoint: p = 0.25 gives 0.5 and alpha 128, p = 0.5 gives 255, p = 1
    // gives 0.
    return uint8_t(std::clamp(cover, 0.f, 1.f) * 255.f + 0.5f);
}

void SceneFade::onEnter() {
    Scene::onEnter();
    Director::instance().getEventDispatcher().setEnabled(false);
    if (out_) out_->onExitTransitionDidStart();
    if (!in_->isRunning()) in_->onEnter();
    Director::instance().getScheduler().schedule([this](float dt) { tick(dt); }, this, 0.f, false, "fade");
}

void SceneFade::tick(float dt) {
    if (finished_) return;
    elapsed_ += double(dt);
    if (elapsed_ + double(kTimeEpsilon) >= double(seconds_)) {
        // Set before the call so that a further tick can't finish the fade twice.
        finished_ = true;
        elapsed_ = seconds_;
        Director::instance().finishTransition(this);
    }
}

void SceneFade::onExit() {
    Scene::onExit();
    Director::instance().getEventDispatcher().setEnabled(true);
    if (handedOver_) return;
    if (out_ && out_->isRunning()) out_->onExit();
    if (in_ && in_->isRunning()) in_->onExit();
}

void SceneFade::cleanup() {
    Scene::cleanup();
    if (handedOver_) return;
    if (out_) out_->cleanup();
    if (in_) in_->cleanup();
}

void SceneFade::render(Renderer& renderer) {
    Scene* shown = getProgress() < 0.5f ? out_.get() : in_.get();
    // Without an outgoing scene the first half draws just the cover.
    if (shown) shown->render(renderer);
    Size s = Director::instance().getDesignSize();
    std::vector<Vec2> quad = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
    renderer.fillPolygon(quad, Color4B(color_, getCoverAlpha()));
}

}  // namespace engine
