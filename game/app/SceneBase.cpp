/*
 * Gives scenes their shared key handling and interface flags. init() registers one keyboard
 * listener whose callbacks lead to the virtual key methods, so a derived scene changes the
 * reaction by overriding them.
 */
#include "app/SceneBase.h"

#include "app/Create.h"
#include "data/UIAction.h"
#include "engine/core/director.h"
#include "platform/HostBridge.h"
#include "platform/MessageAD.h"

SceneBase* SceneBase::create() { return createWithInit<SceneBase>(); }

bool SceneBase::init() {
    if (!engine::Scene::init()) return false;
    registerBreak();
    return true;
}

void SceneBase::onEnter() { engine::Scene::onEnter(); }
void SceneBase::onExit() { engine::Scene::onExit(); }

void SceneBase::registerBreak() {
    auto& dispatcher = engine::Director::instance().getEventDispatcher();
    // Dropping the earlier listener lets this be called again without one key release being
    // handled twice.
    if (_keyListener) dispatcher.removeEventListener(_keyListener);
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [this](engine::KeyCode key, engine::Event* event) { onKeyPressed(key, event); };
    listener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    dispatcher.addEventListenerWithSceneGraphPriority(listener, this);
    _keyListener = listener;
}

void SceneBase::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    // Any key: on the phone only the back key reaches the game.
    MessageAD::getInstance()->openAD(ADS_TYPE_DEFAULT);
    HostBridge::get().callGameExit();
}

// A true result means the request was dropped, not queued; the caller has to ask again once the
// animation is over.
bool SceneBase::setAllPageBtn(bool on) {
    bool animating = UIAction::isActionIng();
    if (!animating) isShowHideUI = on;
    return animating;
}

void SceneBase::doMoreGame(engine::Ref* sender, TouchEventType type) {
    // Other touch phases are ignored, so one tap opens the page once.
    if (type == TouchEventType::Ended) HostBridge::get().showMoreGame();
}
