/*
 * Decides what the reward cards hold, pays it out and shows the turning. A press reaches
 * touchEvent, which calls turnCommonCard, turnBonusCard or takeAll; these settle the contents in
 * _cards at once through decideCommon, and showTurn and drawFace only display them later. The
 * turned flag stops a card from being decided twice and the taken flag stops it from being paid
 * twice. The first common card and the bonus card are paid when turned, the others only by
 * takeAll.
 */
#include "battle_ui/LayerCard.h"

#include "app/GameScene.h"
#include "audio/Audio.h"
#include "data/GameData.h"
#include "data/GameRandom.h"
#include "data/ReadData.h"
#include "data/SpriteEquip.h"
#include "data/Tools.h"
#include "engine/armature/armature.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/layer_color.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widgets.h"

namespace ui = engine::ui;

const int LayerCard::kTableA[18] = {9, 10, 11, 33, 38, 43, 48, 53, 58, 63, 68, 73, 78, 83, 88, 93, 98, 103};
const int LayerCard::kTableB[28] = {3,  4,  5,  31,  36, 41, 46, 51, 56, 61, 66, 71, 76, 81,
                                    86, 91, 96, 101, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
const int LayerCard::kTableC[18] = {6, 7, 8, 32, 37, 42, 47, 52, 57, 62, 67, 72, 77, 82, 87, 92, 97, 102};

namespace {
template <size_t N>
int pick(const int (&table)[N]) {
    // The remainder keeps the index inside the table whatever its size, so entries can be added
    // without touching this.
    return table[size_t(gamerandom::next()) % N];
}

int randomPercent() { return int(gamerandom::next() % 100); }
}  // namespace

LayerCard* LayerCard::create(GameScene* scene) {
    auto* layer = new LayerCard(scene);
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerCard::init() {
    if (!LayerBase::init()) return false;
    initData();
    initView();
    registerTouch();
    return true;
}

void LayerCard::initData() {
    for (Card& c : _cards) c = Card();
    _leaving = false;
}

void LayerCard::initView() {
    const engine::Size vs = engine::Director::instance().getVisibleSize();
    auto* dim = engine::LayerColor::create({0, 0, 0, 100}, vs.width * 2, vs.height * 2);
    // Twice the visible size, moved back by half of it, leaves half a screen to spare on each
    // side: at a width of 960 the dimming runs from -480 to 1440.
    dim->setPosition({-vs.width / 2, -vs.height / 2});
    addChild(dim);
    Tools::loadArmature("uianmation/uianmation");
    Tools::loadArmature("arm/iconAnimation/iconAnimation");
    ui::Widget* root = ui::LayoutReader::load("z29quanbuhuoqu.csb");
    if (!root) return;  // logged by the reader
    setRootNode(root);
    addChild(root);
    for (int tag : {kTagCard0, kTagCard0 + 1, kTagCard0 + 2, kTagCard0 + 3, kTagCard0 + 4, kTagBonus,
                    kTagBack0, kTagBack1, kTagTakeAll0, kTagTakeAll1}) {
        if (auto* button = ui::findByTag<ui::Widget>(root, tag))
            button->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { touchEvent(s, t); });
    }
}

bool LayerCard::logicUpdate(float dt) {
    LayerBase::logicUpdate(dt);
    // Follows the visibility on each update, so that a hidden layer does not block the touches
    // meant for what lies below.
    if (_touchListener) _touchListener->setSwallowTouches(isVisible());
    return true;
}

bool LayerCard::onTouchBegan(engine::Touch*, engine::Event*) { return isVisible(); }

void LayerCard::touchEvent(engine::Ref* sender, TouchEventType type) {
    if (isScriptTeach(sender, type)) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || !isVisible()) return;
    if (type == TouchEventType::Began) {
        Audio::getInstance()->playUISound(0);
        return;
    }
    if (type != TouchEventType::Ended) return;
    const int tag = node->getTag();
    if (tag >= kTagCard0 && tag < kTagCard0 + kCommonCount) {
        // Tag 560006 is card 2.
        turnCommonCard(tag - kTagCard0);
    } else if (tag == kTagBonus) {
        turnBonusCard();
    } else if (tag == kTagTakeAll0 || tag == kTagTakeAll1) {
        takeAll();
    } else if (tag == kTagBack0 || tag == kTagBack1) {
        // A second press on either back button is ignored, so the hub is requested once.
        if (_leaving) return;
        _leaving = true;
        if (GameScene* scene = _scene)
            scene->scheduleOnce([scene](float dt) { scene->gotoGameUI(dt); }, 0.f, "gotoGameUI");
    }
}

bool LayerCard::anyCommonTurned() const {
    for (int i = 0; i < kCommonCount; ++i)
        if (_cards[i].turned) return true;
    return false;
}

// For a later card the counts of the other turned cards steer the odds. Gold and yuanbao come up
// at most once and equipment at most three times, so the five cards always end as three pieces of
// equipment, one gold and one yuanbao; only their order and the equipment ids vary. The bonus card
// is not counted.
void LayerCard::decideCommon(int index, bool first) {
    Card& card = _cards[index];
    card.turned = true;
    if (first) {
        card.kind = kEquip;
        card.value = pick(kTableB);
        card.grade = 1;
        give(card);
        return;
    }
    int e = 0, y = 0, g = 0;
    for (int i = 0; i < kCommonCount; ++i) {
        if (i == index || !_cards[i].turned) continue;
        if (_cards[i].kind == kEquip) ++e;
        if (_cards[i].kind == kYuanBao) ++y;
        if (_cards[i].kind == kGold) ++g;
    }
    // With rolls of 0 to 99, equipment has a 50% chance while neither gold nor yuanbao is out, 75%
    // with one of them and 100% with both. Three pieces already out rule it out.
    if (e <= 2 && randomPercent() <= 49 + 25 * (y + g)) {
        card.kind = kEquip;
        card.value = pick(kTableC);
        card.grade = 2;
    } else if (g == 0 && randomPercent() < 50 + 50 * y) {
        card.kind = kGold;
        card.value = kGoldAmount;
    } else if (y == 0) {
        card.kind = kYuanBao;
        card.value = kYuanBaoAmount;
    } else {
        card.kind = kNone;
    }
}

void LayerCard::revealRest() {
    for (int i = 0; i < kCommonCount; ++i) {
        if (_cards[i].turned) continue;
        // Goes in card order, and each decision counts the ones before it, so changing the order
        // changes what a given random sequence yields.
        decideCommon(i, false);
        // The delay of 0.6 seconds lets the pressed card finish its two turns of 0.3 seconds
        // before the rest start.
        showTurn(i, 0.6f);
    }
}

void LayerCard::turnCommonCard(int index) {
    if (index < 0 || index >= kCommonCount || _cards[index].turned) return;
    // Whether this is the first card must be found out before decideCommon marks it as turned.
    decideCommon(index, !anyCommonTurned());
    showTurn(index, 0.f);
    // Reveals all the others, so after one press no common card is left to turn.
    revealRest();
}

void LayerCard::turnBonusCard() {
    Card& bonus = _cards[kBonusIndex];
    if (bonus.turned) return;
    bonus.turned = true;
    bonus.kind = kEquip;
    bonus.value = pick(kTableA);
    bonus.grade = 3;
    give(bonus);
    showTurn(kBonusIndex, 0.f);
    // When the bonus card is pressed first, card 0 takes the role of the first card, so the
    // guaranteed grade-1 piece is still given.
    if (!anyCommonTurned()) {
        decideCommon(0, true);
        showTurn(0, 0.f);
    }
    revealRest();
}

void LayerCard::takeAll() {
    if (!anyCommonTurned()) {
        decideCommon(0, true);
        showTurn(0, 0.f);
    }
    revealRest();
    // The first card was paid when it was decided and is skipped here by its taken flag, as is
    // every card on a repeated call.
    for (int i = 0; i < kCommonCount; ++i) give(_cards[i]);
    if (engine::Node* root = getRootNode()) {
        for (int tag : {kTagTakeAll0, kTagTakeAll1})
            if (engine::Node* n = ui::findNodeByTag(root, tag)) n->setVisible(false);
    }
}

void LayerCard::give(Card& card) {
    if (card.taken || card.kind == kNone) return;
    // Set before paying, so that no later call can pay the same card again.
    card.taken = true;
    GameData* data = GameData::getInstance();
    switch (card.kind) {
        case kGold:
            data->saveMoneyNum(card.value);
            break;
        case kYuanBao:
            data->saveYuanBaoNum(card.value);
            break;
        case kEquip: {
            Equip* templ = ReadData::getInstance()->getEquip(card.value);
            if (!templ) {
                engine::logError("EquipsData.json: no equipment %d for a card", card.value);
                return;
            }
            data->saveEquipList(card.value, 0, card.grade, 1.f);
            break;
        }
        default:
            break;
    }
}

void LayerCard::drawFace(int index) {
    engine::Node* root = getRootNode();
    // The face of card 2 has tag 560004 + 2 + 6 = 560012.
    const int tag = (index == kBonusIndex ? kTagBonus : kTagCard0 + index) + kFaceOffset;
    engine::Node* face = root ? ui::findNodeByTag(root, tag) : nullptr;
    if (!face) return;
    // Removes an earlier drawing, so that drawing twice does not stack two pictures.
    face->removeChildByTag(kFaceTag);
    const Card& card = _cards[index];
    engine::Node* shown = nullptr;
    if (card.kind == kGold || card.kind == kYuanBao) {
        engine::Armature* arm = engine::Armature::create("uianmation");
        // If the armature cannot be created, a plain node takes its place and the amount is still
        // shown.
        shown = arm ? static_cast<engine::Node*>(arm) : engine::Node::create();
        if (arm) arm->play(card.kind == kGold ? "JQ" : "YB");
        auto* text = ui::Text::create(Tools::intToString(card.value), "maobi.TTF", 32);
        text->setPosition({0.f, -40.f});
        shown->addChild(text);
    } else if (card.kind == kEquip) {
        Equip* templ = ReadData::getInstance()->getEquip(card.value);
        SpriteEquip* item = templ ? SpriteEquip::create(templ, 0, card.grade, 1.f) : nullptr;
        engine::Node* icon = item ? item->getIcon() : nullptr;
        if (icon) {
            // A node can have only one parent, so the icon has to leave its old one before it
            // joins the face.
            if (icon->getParent()) icon->removeFromParent();
            shown = icon;
        }
    }
    if (shown) face->addChild(shown, 1, kFaceTag);
}

// Purely visual: without the layout or the button it does nothing, and the card's contents and
// payment stand.
void LayerCard::showTurn(int index, float delay) {
    engine::Node* root = getRootNode();
    const int tag = index == kBonusIndex ? kTagBonus : kTagCard0 + index;
    engine::Node* button = root ? ui::findNodeByTag(root, tag) : nullptr;
    if (!button) return;
    button->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                               engine::OrbitTurn::create(0.3f, 0.f, 90.f),
                                               engine::CallFunc::create([this, index] { drawFace(index); }),
                                               engine::OrbitTurn::create(0.3f, 90.f, -90.f)));
}
