#pragma once
// The start-up loader's layer: preloads the music and sound effects, one
// per frame, under a dimmed screen with a bar and a percentage, then tells
// its owner (the upload scene) to move on.

#include "app/LayerBase.h"
#include "audio/Audio.h"
#include "engine/core/ref.h"

namespace engine::ui {
class Text;
class LoadingBar;
}  // namespace engine::ui
class SceneBase;

class MLayerLoadRes : public LayerBase {
public:
    static constexpr int kTagBar = 99001;
    static constexpr int kTagText = 99000;
    static constexpr float kStep = 0.01f;

    static MLayerLoadRes* create(SceneBase* owner);
    bool init() override;
    void initData() override;
    void initView() override;
    bool logicUpdate(float dt) override;
    void gotoOtherView(float dt);

    size_t getIndex() const { return _index; }
    size_t getCount() const { return _list.size(); }
    engine::ui::LoadingBar* getBar() const { return _bar; }
    engine::ui::Text* getText() const { return _text; }

protected:
    explicit MLayerLoadRes(SceneBase* owner) : _owner(owner) {}

    SceneBase* _owner = nullptr;
    engine::ui::LoadingBar* _bar = nullptr;
    engine::ui::Text* _text = nullptr;
    engine::RefVector<PrepareType> _list;
    size_t _index = 0;
    float _countdown = 0.f;
    bool _done = false;
};
