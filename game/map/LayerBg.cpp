/*
 * Runs the scenery behind and in front of the actors. In both layers loadObj picks the records of
 * its own drawing layer and makes each a SpriteDecorate that is both a child and an entry in
 * _decorations. logicUpdate and attCollision then walk that list through the shared helpers, and
 * limitBound scrolls the layer. The back layer also has a black overlay, created during init,
 * which setBlankSrceen switches on or fades out.
 */
#include "map/LayerBg.h"

#include "battle/SpriteDecorate.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/render/layer_color.h"
#include "map/LayerFg.h"
#include "map/ObjType.h"

namespace {

template <class T>
T* createLayer(GameScene* scene) {
    // A failed init releases the only reference. On success the layer is autoreleased, so the
    // caller must add or retain it.
    auto* layer = new T(scene);
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void updateDecorations(engine::RefVector<SpriteDecorate>& list, float dt) {
    for (SpriteDecorate* piece : list)
        if (piece->getIsLogin()) piece->logicUpdate(dt);
}

// Breakable, visible pieces that `alive` accepts and the attack touches.
template <class Alive>
void hitDecorations(engine::RefVector<SpriteDecorate>& list, SpriteBase* attacker, Alive alive) {
    if (!attacker) return;
    // A copy: a piece's death may not change the list, but a hit is outside
    // input to the piece and may run anything.
    engine::RefVector<SpriteDecorate> pieces = list;
    for (SpriteDecorate* piece : pieces) {
        if (piece->getDecType() != SpriteDecorate::kBreakable || !alive(piece)) continue;
        if (!attacker->isAttContact(piece) || !piece->isVisible()) continue;
        piece->hurtBy(attacker);
    }
}

}  // namespace

// ---- background ----

LayerBg::LayerBg(GameScene* scene) : _scene(scene) {}
LayerBg::~LayerBg() = default;

LayerBg* LayerBg::create(GameScene* scene) { return createLayer<LayerBg>(scene); }

bool LayerBg::init() {
    if (!LayerBase::init()) return false;
    initData();
    initView();
    return true;
}

void LayerBg::initView() { initBlankSrceen(); }

void LayerBg::initBlankSrceen() {
    const engine::Size vs = engine::Director::instance().getVisibleSize();
    // The margin covers 50 extra units on each side: a 960 x 640 screen gets a 1060 x 740 overlay.
    _blank =
        engine::LayerColor::create({0, 0, 0, 255}, vs.width + 2 * kBlankMargin, vs.height + 2 * kBlankMargin);
    _blank->setOpacity(0);
    _blank->setPosition({-kBlankMargin, -kBlankMargin});
    addChild(_blank, kZBlank);
}

void LayerBg::loadObj(ObjType* record) {
    if (!record || record->getLay() != 0) return;
    SpriteDecorate* piece = SpriteDecorate::create(record);
    if (!piece) return;
    addChild(piece, kZDecoration, kTagDecoration);
    _decorations.pushBack(piece);
}

bool LayerBg::logicUpdate(float dt) {
    updateDecorations(_decorations, dt);
    return true;
}

void LayerBg::limitBound(float x) {
    setPositionX(x);
    // Cancels the layer's own scroll: at x = -300 the overlay sits at 250 locally, which is -50 on
    // the screen.
    if (_blank) _blank->setPositionX(-x - kBlankMargin);
}

void LayerBg::attCollision(SpriteBase* attacker) {
    // The back layer accepts pieces that are not dead, while the front layer goes by getIsLogin().
    hitDecorations(_decorations, attacker, [](SpriteDecorate* p) { return !p->isDead(); });
}

void LayerBg::setBlankSrceen(bool visible) {
    if (!visible) {
        // Allows the next fade; the flag otherwise stays set even after a fade has ended.
        _fading = false;
        if (_blank) {
            _blank->stopAllActions();
            _blank->setOpacity(255);
        }
        return;
    }
    // Repeated calls during one blackout must not restart the fade.
    if (!_blank || _fading) return;
    _fading = true;
    _blank->stopAllActions();
    _blank->runAction(engine::FadeOut::create(kBlankFade));
}

// ---- foreground ----

LayerFg::LayerFg(GameScene* scene) : _scene(scene) {}
LayerFg::~LayerFg() = default;

LayerFg* LayerFg::create(GameScene* scene) { return createLayer<LayerFg>(scene); }

bool LayerFg::init() {
    if (!LayerBase::init()) return false;
    initData();
    initView();
    return true;
}

void LayerFg::loadObj(ObjType* record) {
    if (!record || record->getLay() != 1) return;
    SpriteDecorate* piece = SpriteDecorate::create(record);
    if (!piece) return;
    addChild(piece, kZDecoration, kTagDecoration);
    _decorations.pushBack(piece);
}

bool LayerFg::logicUpdate(float dt) {
    updateDecorations(_decorations, dt);
    return true;
}

void LayerFg::limitBound(float x) { setPositionX(x); }

void LayerFg::attCollision(SpriteBase* attacker) {
    hitDecorations(_decorations, attacker, [](SpriteDecorate* p) { return p->getIsLogin(); });
}
