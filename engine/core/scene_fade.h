#pragma once
// The scene shown while one scene replaces another through a colour: the
// outgoing scene fades to the colour over the first half, the incoming one
// appears from it over the second. Both keep running meanwhile; input is
// off. Made by Director::replaceScene(scene, seconds, colour).

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace engine {

class SceneFade : public Scene {
public:
    // `out` may be null (nothing ran before).
    static SceneFade* create(float seconds, Scene* in, Scene* out, Color3B color);
    SceneFade(float seconds, Scene* in, Scene* out, Color3B color);

    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    // Set by the director before the fade starts.
    void setOutScene(Scene* out) { out_ = RefPtr<Scene>(out); }
    float getProgress() const;  // 0..1 over the whole fade
    // Alpha of the colour drawn over the scene now (0..255).
    uint8_t getCoverAlpha() const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void render(Renderer& renderer) override;

    // The director takes the scenes over when the fade ends; afterwards
    // onExit/cleanup of the fade leave them alone.
    void handOverScenes() { handedOver_ = true; }

private:
    void tick(float dt);

    RefPtr<Scene> in_, out_;
    float seconds_;
    double elapsed_ = 0.0;
    Color3B color_;
    bool finished_ = false;
    bool handedOver_ = false;
};

}  // namespace engine
