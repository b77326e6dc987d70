#pragma once
// A full-screen container inside a scene. Layers that take touches or keys
// override the handlers below and bind them to a listener (the game's layer
// base does this in its registerTouch()).

#include "engine/core/event.h"
#include "engine/core/node.h"
#include "engine/core/touch.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    Layer();
    bool init() override;

    virtual bool onTouchBegan(Touch* touch, Event* event) {
        (void)touch;
        (void)event;
        return false;
    }
    virtual void onTouchMoved(Touch* touch, Event* event) {
        (void)touch;
        (void)event;
    }
    virtual void onTouchEnded(Touch* touch, Event* event) {
        (void)touch;
        (void)event;
    }
    virtual void onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }
    virtual void onKeyPressed(KeyCode key, Event* event) {
        (void)key;
        (void)event;
    }
    virtual void onKeyReleased(KeyCode key, Event* event) {
        (void)key;
        (void)event;
    }
};

}  // namespace engine
