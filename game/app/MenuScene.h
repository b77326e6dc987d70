#pragma once
// The title screen. The title and subtitle slide in (1.2 s), then two title
// animations play one after the other; only after the second one has ended
// does a tap lead on: to the intro cartoon while the first-run prologue is
// pending, else to the loading scene towards the hub. The music switch turns
// music and sound effects off and on together.
//
// Layout "0fengmian.csb": 172 title, 171 subtitle, 176 and 177 the two title
// animations, 188 the music switch (anywhere in the tree).

#include "app/SceneBase.h"

namespace engine {
class Armature;
class Node;
namespace ui {
class Button;
}
}  // namespace engine

class MenuScene : public SceneBase {
public:
    static constexpr int kTagTitle = 172;
    static constexpr int kTagSubtitle = 171;
    static constexpr int kTagName1 = 176;
    static constexpr int kTagName2 = 177;
    static constexpr int kTagMusic = 188;
    static constexpr float kSlideSeconds = 1.2f;

    static MenuScene* createScene();
    ~MenuScene() override;

    bool init() override;
    void initView();
    void update(float dt) override {}
    void nameUpdate(float dt);
    void nameUpdate2(float dt);
    void registerTouch();
    void touchEvent(engine::Ref* sender, TouchEventType type);
    void gotoCGScene(float dt);
    void gotoGameScene(float dt);

    // Taps are taken (the second title animation has ended).
    bool isTouchReady() const { return _touchListener != nullptr; }
    engine::Node* getRoot() const { return _root; }
    engine::ui::Button* getMusicButton() const { return _music; }
    engine::ui::Button* getMoreGameButton() const { return _moreGame; }

private:
    engine::Node* _root = nullptr;  // child
    engine::Node* _title = nullptr;
    engine::Node* _subtitle = nullptr;
    engine::Armature* _name1 = nullptr;
    engine::Armature* _name2 = nullptr;
    engine::ui::Button* _music = nullptr;
    engine::ui::Button* _moreGame = nullptr;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;  // held by the dispatcher
    bool _leaving = false;
};
