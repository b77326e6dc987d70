#pragma once
// The create() pattern of every game scene and layer: construct, run
// init(), hand back an autoreleased object, or nothing when init() fails
// (the object is destroyed at once).

#include <utility>

template <class T, class... Args>
T* createWithInit(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    if (!object->init()) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}
