/*
 * Builds a dropped item, throws it out along an arc and hands its worth to the run's records when
 * a hero comes near. The type given to init selects the contents in initView, which then starts
 * the arc through popOut. From then on logicUpdate calls pickup each frame while the drop is
 * logged in. A successful pickup credits the reward first, then logs the drop out and passes it to
 * the controller's removal list.
 */
#include "battle/SpriteDropGoods.h"

#include <cmath>
#include <string>

#include "app/globals_data.h"
#include "audio/Audio.h"
#include "battle/GameEpheData.h"
#include "battle/GameRun.h"
#include "data/GameData.h"
#include "data/GameRandom.h"
#include "data/ReadData.h"
#include "data/SpriteEquip.h"
#include "data/SpriteGoods.h"
#include "data/Tools.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"

namespace {

// The row of the current level, or the fallback row for anything beyond the
// numbered levels (the prologue included).
Drop* levelDropRow() {
    // The cast turns a negative level into a huge number, so -1 takes row 1000 just as 36 does,
    // while 35 still has its own row.
    const unsigned level = static_cast<unsigned>(GlobalsData::_curLevel);
    return ReadData::getInstance()->getDrop(level <= 35u ? int(level) : 1000);
}

// A probability from the data (0..1) as the integer percentage the chance
// test takes.
bool rollChance(float p) { return Tools::isHappened(int(p * 100.f), 100); }

// Indexed by an equipment's grade level, 0 to 4.
const engine::Color3B kGradeColours[5] = {
    engine::Color3B(255, 255, 255), engine::Color3B(69, 255, 97),  engine::Color3B(65, 229, 255),
    engine::Color3B(236, 73, 255),  engine::Color3B(255, 201, 77),
};

// May return null, so callers test the result before adding it. The label sits 50 points above the
// drop's origin.
engine::Label* nameLabel(const std::string& text, engine::Color3B colour, bool outline) {
    engine::Label* label = engine::Label::createWithTTF(text, "maobi.TTF", 20.f);
    if (!label) return nullptr;
    label->setTextColor(engine::Color4B(colour.r, colour.g, colour.b, 255));
    if (outline) label->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
    label->setPosition(engine::Vec2(0.f, 50.f));
    return label;
}

}  // namespace

SpriteDropGoods* SpriteDropGoods::create(GameRun* controller, int type, int idOrVal, engine::Vec2 pos) {
    auto* drop = new SpriteDropGoods();
    if (!drop->init(controller, type, idOrVal, pos)) {
        drop->release();
        return nullptr;
    }
    drop->autorelease();
    return drop;
}

SpriteDropGoods::~SpriteDropGoods() {
    // The record comes from new[] in initData, so this class has to free it.
    delete[] pro_;
    pro_ = nullptr;
}

// Type and position must be set before initView: the first selects the contents, and popOut works
// out its fall from the second.
bool SpriteDropGoods::init(GameRun* run, int type, int idOrVal, engine::Vec2 pos) {
    if (!SpriteBase::init()) return false;
    controller = run;
    Type = type;
    IdOrVal = idOrVal;
    setPosition(pos);
    initData();
    initView();
    return true;
}

void SpriteDropGoods::initData() {
    setClassId(kClassDrop);
    // Freeing first keeps a repeated call from leaking the earlier record.
    delete[] pro_;
    pro_ = new float[kProCount]();
}

void SpriteDropGoods::initView() {
    switch (Type) {
        case kTypeBox:
            initEquipBox();
            break;
        case kTypeGoods:
            initGoods();
            break;
        case kTypeMoney:
            initMoney();
            break;
        default:
            // An unknown type gets neither contents nor an arc and stays where it was placed.
            return;
    }
    popOut();
}

// Draws one equipment id from the box, raises its grade by the level's odds and shows it with a
// name label. A failure leaves equip null, yet initView still starts the arc. Without a level row
// the item keeps its template grade.
void SpriteDropGoods::initEquipBox() {
    Drop* row = levelDropRow();
    Box* box = ReadData::getInstance()->getBox(IdOrVal);
    if (!box || box->bianhao.empty()) {
        engine::logError("drop: box %d has no BoxData row; the box is empty", IdOrVal);
        return;
    }
    // Each entry is equally likely, so an id listed twice comes up twice as often. The emptiness
    // test above also keeps the modulo from dividing by zero.
    const int equipId = box->bianhao[size_t(gamerandom::next() % long(box->bianhao.size()))];
    Equip* templ = ReadData::getInstance()->getEquip(equipId);
    SpriteEquip* item = templ ? SpriteEquip::create(templ) : nullptr;
    if (!item) {
        engine::logError("drop: box %d names equipment %d, which has no template", IdOrVal, equipId);
        return;
    }
    if (row) {
        // Each grade needs the one before it.
        const float chain[4] = {row->lv2, row->lv3, row->lv4, row->lv5};
        // The first failed roll ends the climb. With lv2 at 0.5 and lv3 at 0.2, half the boxes
        // gain nothing and a tenth gain at least two grades.
        int grade = 0;
        while (grade < 4 && rollChance(chain[grade])) ++grade;
        if (grade > 0) item->GradeUpgrade(grade);
    }
    equip = item;
    item->setScale(0.9f);
    addChild(item);
    if (engine::Node* icon = item->getIcon()) {
        if (!icon->getParent()) item->addChild(icon);
    }
    // A grade outside the table falls back to white instead of reading past its end.
    const int g = item->getGradeLevel();
    if (engine::Label* label = nameLabel(item->getName(), kGradeColours[g >= 0 && g <= 4 ? g : 0], true))
        addChild(label, 1);
}

// A missing template only costs the picture and label: pickup credits goods by IdOrVal, not
// through this item.
void SpriteDropGoods::initGoods() {
    Goods* templ = ReadData::getInstance()->getGoods(IdOrVal);
    SpriteGoods* item = templ ? SpriteGoods::create(templ) : nullptr;
    if (!item) {
        engine::logError("drop: goods %d has no GoodsData row; nothing shown", IdOrVal);
        return;
    }
    goods = item;
    item->setScale(0.9f);
    addChild(item);
    if (engine::Node* icon = item->getIcon()) {
        if (!icon->getParent()) item->addChild(icon);
    }
    if (engine::Label* label = nameLabel(item->getName(), engine::Color3B(255, 255, 255), false))
        addChild(label, 1);
}

// Only the values 1, 5 and 10 have a picture.
void SpriteDropGoods::initMoney() {
    const char* picture = nullptr;
    if (IdOrVal == 1) picture = "image/map_coin_1.png";
    if (IdOrVal == 5) picture = "image/map_coin_2.png";
    if (IdOrVal == 10) picture = "image/map_coin_3.png";
    if (!picture) return;  // collected all the same
    if (engine::Sprite* coin = engine::Sprite::create(picture)) addChild(coin);
}

void SpriteDropGoods::popOut() {
    const long r1 = gamerandom::next();
    const long r2 = gamerandom::next();
    const float rise = float(200 + r2 % 200);
    const float above = getPositionY() - kGroundY;
    // Both legs average 300 points per 0.4 seconds. A rise of 250 from 100 points above the ground
    // takes about 0.33 seconds up and 0.47 down.
    const float upTime = rise * 0.4f / 300.f;
    const float downTime = (rise + above) * 0.4f / 300.f;
    const float drift = float(r1 % 400 - 200);
    auto* arc = engine::Sequence::create(
        engine::EaseSineOut::create(engine::MoveBy::create(upTime, engine::Vec2(0.f, rise))),
        engine::EaseSineIn::create(engine::MoveBy::create(downTime, engine::Vec2(0.f, -(rise + above)))));
    // The arc changes only the height and the drift only x, so the two relative moves add up when
    // run together.
    runAction(
        engine::Spawn::create(arc, engine::MoveBy::create(upTime + downTime, engine::Vec2(drift, 0.f))));
}

bool SpriteDropGoods::logicUpdate(float dt) {
    SpriteBase::logicUpdate(dt);
    if (IsLogin) pickup();
    return true;
}

void SpriteDropGoods::pickup() {
    if (!controller || !IsLogin) return;
    SpriteBase* taker = nullptr;
    // The first hero in list order within range takes the drop, even if a later one is nearer. The
    // limit itself is excluded: 29.9 points collects, 30 does not.
    for (SpriteBase* hero : controller->getHeroVector()) {
        if (!hero->getIsLogin()) continue;
        if (std::fabs(hero->getPositionX() - getPositionX()) < kPickupDistance) {
            taker = hero;
            break;
        }
    }
    if (!taker) return;
    GameEpheData* ephe = GameEpheData::getInstance();
    switch (Type) {
        case kTypeBox:
            Audio::getInstance()->playUISound(7);
            ephe->addEqheEquip(equip);
            break;
        case kTypeGoods:
            Audio::getInstance()->playUISound(7);
            // Goods ids from 9 up map to drawings from 0, so id 9 marks drawing 0.
            if (IdOrVal > 8) {
                // A refining drawing: marked as found the first time.
                GameData* data = GameData::getInstance();
                if (!data->getRefDrawIsDrop(IdOrVal - 9)) data->saveRefDrawIsDrop(IdOrVal - 9);
            }
            ephe->addEqheGoods(IdOrVal, 1);
            break;
        case kTypeMoney:
            Audio::getInstance()->playUISound(6);
            controller->addMoneyAction(IdOrVal, getPosition());
            // The coin's value is the amount credited, and the same amount is reported to task 4.
            ephe->addEpheMoney(IdOrVal);
            ephe->addEqheTask(4, IdOrVal, true);
            break;
        default:
            break;
    }
    // Keep this alive until the removal list holds it.
    engine::RefPtr<SpriteDropGoods> hold(this);
    // Logging out comes first, so neither logicUpdate nor pickup can collect this drop a second
    // time.
    setIsLogin(false);
    stopAllActions();
    removeFromParent();
    controller->addRemoveObj(this);
}
