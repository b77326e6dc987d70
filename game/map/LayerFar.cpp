/*
 * Shows the level's far picture in three copies, which limitBound shifts at half the battle
 * layer's position. The picture name comes from GameVariable, so the level map must be read before
 * init.
 */
#include "map/LayerFar.h"

#include <cmath>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "map/GameVariable.h"

LayerFar* LayerFar::create(GameScene* scene) {
    auto* layer = new LayerFar(scene);
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerFar::init() {
    if (!LayerBase::init()) return false;
    initData();
    initView();
    return true;
}

void LayerFar::initView() {
    const engine::Size vs = engine::Director::instance().getVisibleSize();
    const std::string file = "bg/" + GameVariable::getInstance()->getBjName();
    for (int i = 0; i < kCopies; ++i) {
        engine::Sprite* copy = engine::Sprite::create(file);
        if (!copy) {
            // An empty placeholder keeps the placement uniform.
            engine::logError("far background %s could not be loaded", file.c_str());
            copy = engine::Sprite::create();
        }
        copy->setAnchorPoint({0.f, 1.f});
        copy->setPosition({float(i) * vs.width, vs.height});
        addChild(copy);
        _bg[i] = copy;
    }
}

void LayerFar::limitBound(float x) { checkBgPos(x * 0.5f); }

void LayerFar::copyPositions(float s, float w, float out[kCopies]) {
    // n counts the screen widths scrolled. Each full round of three moves all copies by 3w, and
    // the first r copies go one round further. For s = -2500 and w = 1000, n and r are 2 and q is
    // 0, giving x = 500, 1500 and -500, which covers the screen from 0 to 1000.
    const int n = int(std::fabs(s) / w);
    const int r = n % 3;
    const int q = n / 3;
    for (int i = 0; i < kCopies; ++i)
        out[i] = s + w * float(i) + 3.f * w * float(q) + (i < r ? 3.f * w : 0.f);
}

void LayerFar::checkBgPos(float s) {
    const float w = engine::Director::instance().getVisibleSize().width;
    float xs[kCopies];
    copyPositions(s, w, xs);
    for (int i = 0; i < kCopies; ++i)
        if (_bg[i]) _bg[i]->setPositionX(xs[i]);
}
