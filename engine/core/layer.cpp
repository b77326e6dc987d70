/*
 * Builds a layer as large as the design size, with its content's origin placed on its position.
 */
#include "engine/core/layer.h"

#include "engine/core/director.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

Layer::Layer() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
}

bool Layer::init() {
    setContentSize(Director::instance().getDesignSize());
    return true;
}

}  // namespace engine
