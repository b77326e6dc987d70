/*
 * Runs the title screen as a timed chain that ends in a tap leading onward. initView slides the
 * title in, nameUpdate and nameUpdate2 then play the two name armatures in turn, and the
 * whole-screen touch listener is registered only when that chain is over. A step whose armature is
 * absent passes straight on, and a missing layout registers the listener at once, so the tap does
 * not depend on the artwork being there. The buttons work independently of the chain.
 */
#include "app/MenuScene.h"

#include "app/CGScene.h"
#include "app/Create.h"
#include "app/LoadingScene.h"
#include "app/globals_data.h"
#include "audio/Audio.h"
#include "data/GameData.h"
#include "engine/armature/armature.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widgets.h"
#include "platform/MessageAD.h"

namespace ui = engine::ui;

MenuScene* MenuScene::createScene() { return createWithInit<MenuScene>(); }

MenuScene::~MenuScene() {
    engine::SpriteFrameCache::instance().removeUnusedSpriteFrames();
    engine::TextureCache::instance().removeUnusedTextures();
}

bool MenuScene::init() {
    if (!SceneBase::init()) return false;
    setName("MenuScene");
    Audio::getInstance()->playAllBGM();
    if (!GlobalsData::_isGaoQing)
        engine::TextureCache::instance().setDefaultPixelFormat(engine::PixelFormat::RGBA4444);
    initView();
    scheduleUpdate();
    return true;
}

void MenuScene::initView() {
    ui::Widget* root = ui::LayoutReader::load("0fengmian.csb");
    if (!root) {
        // Without the cover the title still leads on at a tap.
        registerTouch();
        return;
    }
    _root = root;
    addChild(root, 11);
    _title = root->getChildByTag(kTagTitle);
    _subtitle = root->getChildByTag(kTagSubtitle);
    _name1 = dynamic_cast<engine::Armature*>(root->getChildByTag(kTagName1));
    _name2 = dynamic_cast<engine::Armature*>(root->getChildByTag(kTagName2));
    if (_name1) _name1->setVisible(false);
    if (_name2) _name2->setVisible(false);

    const engine::Size vs = engine::Director::instance().getVisibleSize();
    if (_title) {
        // The layout position is the target, so it is read before the node is moved. With a
        // visible size of 960 by 640, a title meant for (480, 400) starts at (0, 80) and slides up
        // to the right.
        const engine::Vec2 p = _title->getPosition();
        _title->setPosition({p.x - vs.width / 2, p.y - vs.height / 2});
        _title->runAction(engine::MoveTo::create(kSlideSeconds, p));
    }
    if (_subtitle) {
        const engine::Vec2 q = _subtitle->getPosition();
        _subtitle->setPosition({600.f, 600.f});
        _subtitle->setScale(0.f);
        _subtitle->runAction(engine::Spawn::create(engine::MoveTo::create(kSlideSeconds, q),
                                                   engine::ScaleTo::create(kSlideSeconds, 1.f)));
    }
    // The delay equals the slide time, so the names start once the title has arrived.
    scheduleOnce([this](float dt) { nameUpdate(dt); }, kSlideSeconds, "nameUpdate");

    _music = ui::findByTag<ui::Button>(root, kTagMusic);
    if (_music) {
        _music->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { touchEvent(s, t); });
        _music->setBright(Audio::isNoMusic);
    }
    if (GlobalsData::_isShowMoreGame) {
        _moreGame = ui::Button::create("image/gdyx.png");
        engine::Vec2 at(vs.width / 2, vs.height / 2);
        // The music button may sit under another parent, so its position goes through world space
        // into the root's own space, where the new button is added 100 units to its left. Without
        // a music button the middle of the visible size is the base.
        if (_music && _music->getParent())
            at = root->convertToNodeSpace(_music->getParent()->convertToWorldSpace(_music->getPosition()));
        _moreGame->setPosition({at.x - 100.f, at.y});
        root->addChild(_moreGame, 10);
        _moreGame->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { doMoreGame(s, t); });
    }
    MessageAD::getInstance()->openAD(1);
}

void MenuScene::nameUpdate(float) {
    if (!_name1) {
        nameUpdate2(0.f);
        return;
    }
    _name1->setVisible(true);
    // The listener is still installed while movement 1 plays, and that movement may report
    // completion too. The flag lets only the first completion, that of movement 0, start the
    // second name; it is shared so that copies of the callback see the same value.
    auto done = std::make_shared<bool>(false);
    _name1->setMovementEventListener(
        [this, done](engine::Armature* a, engine::MovementEventType type, const std::string&) {
            if (*done || type != engine::MovementEventType::Complete) return;
            *done = true;
            a->play(1);
            scheduleOnce([this](float dt) { nameUpdate2(dt); }, 0.f, "nameUpdate2");
        });
    _name1->play(0);
}

void MenuScene::nameUpdate2(float) {
    if (!_name2) {
        registerTouch();
        return;
    }
    _name2->setVisible(true);
    auto done = std::make_shared<bool>(false);
    _name2->setMovementEventListener(
        [this, done](engine::Armature* a, engine::MovementEventType type, const std::string&) {
            if (*done || type != engine::MovementEventType::Complete) return;
            *done = true;
            a->play(3);
            registerTouch();
        });
    _name2->play(2);
}

void MenuScene::registerTouch() {
    if (_touchListener) return;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        // Both exits are only scheduled here, so a second tap could arrive before the scene
        // changes; _leaving makes it do nothing.
        if (_leaving) return;
        _leaving = true;
        if (GameData::getInstance()->getIsShiWan())
            scheduleOnce([this](float dt) { gotoCGScene(dt); }, 0.f, "gotoCGScene");
        else
            scheduleOnce([this](float dt) { gotoGameScene(dt); }, 0.f, "gotoGameScene");
    };
    engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    _touchListener = listener;
}

void MenuScene::touchEvent(engine::Ref* sender, TouchEventType type) {
    if (type == TouchEventType::Began) {
        Audio::getInstance()->playUISound(0);
        return;
    }
    if (type != TouchEventType::Ended) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() != kTagMusic) return;
    // Read once before the calls below, which may change the flag, so music, effects and button
    // all get the same new state.
    const bool m = Audio::isNoMusic;
    Audio::getInstance()->pause(!m);
    Audio::getInstance()->pauseEffe(!m);
    if (auto* button = dynamic_cast<ui::Widget*>(node)) button->setBright(!m);
}

void MenuScene::gotoCGScene(float) {
    if (auto* next = CGScene::createScene()) engine::Director::instance().replaceScene(next, 0.f);
}

void MenuScene::gotoGameScene(float) {
    // Id 1 loads towards the hub and reads no level map. A null scene leaves the title up.
    if (auto* next = LoadingScene::createScene(1)) engine::Director::instance().replaceScene(next, 0.f);
}
