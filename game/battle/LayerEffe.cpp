/*
 * Plays the battle's screen-fixed effects and keeps the two hit counters in step with them. A call
 * with a kind goes through callEffe to callLoopEffe, which makes the effect on first use, keeps it
 * in _effe and afterwards restarts the same one. The counts are static members of GameScene, so
 * they are shared with code outside this layer. logicUpdate polls the two counter effects and
 * zeroes a count once its effect has finished. Captions are separate: showHSkillWord fills holder
 * nodes of the layout, so initView has to load that layout first.
 */
#include "battle/LayerEffe.h"

#include <string>

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "battle/Effe.h"
#include "battle/SpriteBase.h"
#include "data/Tools.h"
#include "engine/armature/armature.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/log.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widget.h"
#if __has_include("battle/GameEpheData.h")
#include "battle/GameEpheData.h"
// Without this header the longest chain is still kept in GameScene; only the report to the task
// data drops out.
#define JW_HAVE_EPHE 1
#endif

// init runs before autorelease, so a layer that fails is deleted here directly and never reaches
// the pool.
LayerEffe* LayerEffe::create(GameScene* scene) {
    auto* layer = new LayerEffe(scene);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerEffe::~LayerEffe() = default;

bool LayerEffe::init() {
    if (!LayerBase::init()) return false;
    initData();
    initView();
    registerDebugKey();
    return true;
}

void LayerEffe::registerDebugKey() {
    // F3 on a desktop keyboard shows or hides the hit-box outlines; the
    // phone has no such key. The key stops here so the scene's back-key
    // handling never sees it.
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [](engine::KeyCode key, engine::Event* event) {
        if (key != kDebugRectKey) return;
        GlobalsData::_isOpenDrawRect = !GlobalsData::_isOpenDrawRect;
        if (event) event->stopPropagation();
    };
    // The press is swallowed too, but only the release toggles, so holding the key down cannot
    // flip the outlines repeatedly.
    listener->onKeyPressed = [](engine::KeyCode key, engine::Event* event) {
        if (key == kDebugRectKey && event) event->stopPropagation();
    };
    engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void LayerEffe::initView() {
    engine::ui::Widget* root = engine::ui::LayoutReader::load("uiscreentx.csb");
    if (!root) return;  // logged by the reader; effects then stand at the origin
    addChild(root, 0);
    setRootNode(root);
    _root = root;
    _chainAnchor = engine::ui::findNodeByTag(root, kTagChainAnchor);
    _damageAnchor = engine::ui::findNodeByTag(root, kTagDamageAnchor);
    if (!_chainAnchor || !_damageAnchor)
        engine::logError("uiscreentx.csb: counter anchors %d and %d are required", kTagChainAnchor,
                         kTagDamageAnchor);
}

// Searches the layout by tag on each call, so index 2 looks for tag 41602. Null for an index
// outside 0..3, without a layout, or when the tag is absent.
engine::Node* LayerEffe::getCaptionNode(int i) const {
    if (!_root || i < 0 || i >= kCaptionCount) return nullptr;
    return engine::ui::findNodeByTag(_root, kTagCaptionFirst + i);
}

engine::Vec2 LayerEffe::anchorPos(engine::Node* anchor) const {
    if (!anchor) return {0.f, 0.f};
    // The anchors may sit deeper in the layout: take their place in this layer.
    engine::Vec2 p = anchor->getPosition();
    // Each step carries the point into the next parent's space and stops at this layer, whose own
    // transform must not be added. An anchor at (10, 20) in an unscaled panel at (100, 50) becomes
    // (110, 70) one level up.
    for (engine::Node* n = anchor->getParent(); n && n != this; n = n->getParent())
        p = n->getNodeToParentTransform().apply(p);
    return p;
}

// Parents the new effect to this layer and stores it as a plain pointer, so it must stay a child
// for as long as its slot is used. kind indexes _effe unchecked and has to be 0..3.
Effe* LayerEffe::makeEffe(int kind, engine::Vec2 pos) {
    Effe* e = Effe::create(kind, true);
    if (!e) return nullptr;
    e->setPosition(pos);
    addChild(e);
    _effe[size_t(kind)] = e;
    return e;
}

void LayerEffe::callEffe(int kind, bool flag) {
    if (!flag) callLoopEffe(kind);
}

void LayerEffe::callLoopEffe(int kind) {
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    switch (kind) {
        case 0: {
            Effe* e = _effe[0];
            if (!e) {
                e = makeEffe(0, anchorPos(_chainAnchor));
                if (!e) return;
                // Made together with effect 0, so the number node exists whenever slot 0 is
                // filled.
                _chainNumber = engine::Node::create();
                e->addChild(_chainNumber, 1);
            }
            GameScene::_zhanCount += 1;
            Tools::createArmatureNumber2(_chainNumber, GameScene::_zhanCount);
            const engine::Size es = e->getContentSize();
            // The width is read after the digits are rebuilt, since it changes with the count: a
            // number 60 wide is placed at x 150, one 100 wide at 130.
            _chainNumber->setPosition(180.f - _chainNumber->getContentSize().width / 2.f, es.height / 2.f);
            e->callEffe();
            break;
        }
        case 1: {
            Effe* e = _effe[1] ? _effe[1] : makeEffe(1, {visible.width / 2.f, visible.height / 2.f});
            if (e) e->callEffe();
            break;
        }
        case 2: {
            Effe* e = _effe[2] ? _effe[2] : makeEffe(2, {0.f, 0.f});
            if (e) e->callEffe();
            break;
        }
        case 3: {
            Effe* e = _effe[3];
            if (!e) {
                e = makeEffe(3, anchorPos(_damageAnchor));
                if (!e) return;
                _damageNumber = engine::Node::create();
                e->addChild(_damageNumber, 1);
            }
            // Unlike the chain, the total is only displayed here; whoever deals the damage must
            // have added to it before the call.
            Tools::createArmatureNumber3(_damageNumber, GameScene::_shanghaiCount);
            const engine::Size es = e->getContentSize();
            _damageNumber->setPosition(es.width / 2.f + _damageNumber->getContentSize().width + 10.f,
                                       es.height / 2.f);
            e->callEffe();
            break;
        }
        default:
            break;
    }
}

bool LayerEffe::logicUpdate(float dt) {
    (void)dt;
    // The record is compared before the count is cleared. With 12 hits against a longest of 9, the
    // longest becomes 12 and the next hit starts again at 1. Later frames with the effect still
    // finished find a count of 0.
    if (_effe[0] && _effe[0]->isFinished()) {
        if (GameScene::_zhanCount > GameScene::_MaxLianJi) {
            GameScene::_MaxLianJi = GameScene::_zhanCount;
#ifdef JW_HAVE_EPHE
            GameEpheData::getInstance()->addEqheTask(1, GameScene::_MaxLianJi, false);
#endif
        }
        GameScene::_zhanCount = 0;
    }
    if (_effe[3] && _effe[3]->isFinished()) GameScene::_shanghaiCount = 0;
    return true;
}

// Old captions are removed even when there is no hero, so a null hero clears the screen. Object id
// 0 with skill 2 uses armature "1hskillword" and plays movements "8" to "11", one in each holder.
void LayerEffe::showHSkillWord(SpriteBase* hero, int skillIndex) {
    for (int i = 0; i < kCaptionCount; ++i)
        if (engine::Node* n = getCaptionNode(i)) n->removeAllChildren();
    SkillWordCount = 0;
    if (!hero) return;
    const std::string name = std::to_string(hero->getObjId() + 1) + "hskillword";
    for (int i = 0; i < kCaptionCount; ++i) {
        engine::Node* holder = getCaptionNode(i);
        if (!holder) continue;
        engine::Armature* arm = engine::Armature::create(name);
        if (!arm) return;  // logged by the armature
        arm->play(std::to_string(4 * skillIndex + i));
        // Each caption takes itself off its holder when its movement completes, so nothing has to
        // track it.
        arm->setMovementEventListener(
            [](engine::Armature* a, engine::MovementEventType type, const std::string&) {
                if (type == engine::MovementEventType::Complete) a->removeFromParent();
            });
        holder->addChild(arm);
    }
}
