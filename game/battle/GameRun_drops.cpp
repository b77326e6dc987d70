// The battle controller's drop rolls, the experience share of a kill and the
// floating gain markers.

#include <string>

#include "app/globals_data.h"
#include "battle/GameRun.h"
#include "battle/SpriteDropGoods.h"
#include "battle/SpriteHero.h"
#include "data/GameRandom.h"
#include "data/ReadData.h"
#include "data/Tools.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/render/label_atlas.h"
#include "engine/render/sprite.h"
#include "map/GameVariable.h"

namespace {

// The level's rows: the level's own for ids 0..35, the fallback rows for
// anything else (the prologue's -1 included, compared unsigned).
bool isNumberedLevel() { return static_cast<unsigned>(GlobalsData::_curLevel) <= 35u; }

// Level 12 reads row 12, while 36 and -1 both read row 1000. The result can be null, so callers
// check it.
Drop* levelDrop() {
    return ReadData::getInstance()->getDrop(isNumberedLevel() ? GlobalsData::_curLevel : 1000);
}

// Same mapping as levelDrop, but the scene table's fallback row is 100.
SceneData* levelScene() {
    return ReadData::getInstance()->getSceneData(isNumberedLevel() ? GlobalsData::_curLevel : 100);
}

bool rollChance(float p) { return Tools::isHappened(int(p * 100.f), 100); }

}  // namespace

namespace {

// A drop is entered twice, as a child of the controller and in its object list. If creation fails,
// neither is touched.
void placeDrop(GameRun* run, int type, int idOrVal, engine::Vec2 pos) {
    if (SpriteDropGoods* drop = SpriteDropGoods::create(run, type, idOrVal, pos)) {
        run->addChild(drop, 0, GameRun::kTagDrop);
        run->getObjVector().pushBack(drop);
    }
}

// Shows an icon with its number, rising and fading for one second. It is display only; the gain
// itself is booked elsewhere.
void gainMarker(GameRun* run, const char* picture, int value, engine::Vec2 at, int digitStyle) {
    engine::Sprite* icon = engine::Sprite::create(picture);
    if (!icon) return;
    icon->setScale(1.5f);
    icon->setPosition(at);
    const engine::Size size = icon->getContentSize();
    // The position is in the icon's own space: its right edge at half height. As a child the
    // number also follows the icon's scale and movement.
    if (engine::LabelAtlas* digits =
            Tools::createLabelAtlas(value, "", engine::Vec2(size.width, size.height / 2.f), digitStyle)) {
        icon->addChild(digits);
        // The digits get a fade of their own, as long as the icon's, so both vanish together.
        digits->runAction(engine::FadeOut::create(1.f));
    }
    // Rise and fade run side by side; RemoveSelf comes after them and takes the icon and its
    // digits away.
    icon->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::MoveBy::create(1.f, engine::Vec2(0.f, 120.f)),
                                                       engine::FadeOut::create(1.f)),
                                 engine::RemoveSelf::create()));
    run->addChild(icon);
}

}  // namespace

// One roll decides for the whole amount, which is then split into the largest coins first. An
// amount of 27 gives two tens, one five and two ones.
void GameRun::dropMoney(engine::Vec2 pos) {
    GameVariable* level = GameVariable::getInstance();
    if (!level || !rollChance(level->getMoneyPro())) return;
    const int n = level->getMoneyNum();
    if (n <= 0) return;
    for (int i = 0; i < n / 10; ++i) placeDrop(this, SpriteDropGoods::kTypeMoney, 10, pos);
    for (int i = 0; i < (n % 10) / 5; ++i) placeDrop(this, SpriteDropGoods::kTypeMoney, 5, pos);
    for (int i = 0; i < (n % 10) % 5; ++i) placeDrop(this, SpriteDropGoods::kTypeMoney, 1, pos);
}

void GameRun::dropEquip(engine::Vec2 pos) {
    Drop* row = levelDrop();
    if (!row) {
        engine::logError("battle: no drop row for level %d; no box dropped", GlobalsData::_curLevel);
        return;
    }
    // The cap is checked before the roll, so no roll is made once the level's allowance is used
    // up.
    if (getDropEquipCount() >= row->equipnum) return;
    if (!rollChance(row->lv1)) return;
    placeDrop(this, SpriteDropGoods::kTypeBox, row->xiangzi, pos);
    setDropEquipCount(getDropEquipCount() + 1);
}

void GameRun::dropGoods(engine::Vec2 pos) {
    Drop* row = levelDrop();
    if (!row) return;
    if (!rollChance(row->goodspro)) return;
    // The remainder keeps the goods id below 8.
    placeDrop(this, SpriteDropGoods::kTypeGoods, int(gamerandom::next() % 8), pos);
}

// Splits the level's experience evenly among the heroes on stage. With 100 points and three heroes
// each gets 33, and the remaining point is dropped by the integer division.
void GameRun::addHeroExp(SpriteBase* victim) {
    SceneData* row = levelScene();
    if (!row) {
        engine::logError("battle: no scene row for level %d; no experience", GlobalsData::_curLevel);
        return;
    }
    const int exp = row->exp;
    // The marker shows the full amount, not one hero's share. Without a victim there is no place
    // for it, but the heroes are still paid.
    if (victim) addExpAction(exp, victim->getPosition());
    // The cast relies on _heroVector holding nothing but SpriteHero objects.
    std::vector<SpriteHero*> onStage;
    for (SpriteBase* hero : _heroVector)
        if (hero->getIsLogin()) onStage.push_back(static_cast<SpriteHero*>(hero));
    // Also guards the division below against zero heroes.
    if (onStage.empty()) return;
    const int share = exp / int(onStage.size());
    for (SpriteHero* hero : onStage) hero->addExp(float(share));
}

// Starts 100 units above the given point, whereas the money marker starts 10 above; each has its
// own picture and digit style.
void GameRun::addExpAction(int value, engine::Vec2 pos) {
    gainMarker(this, "image/num_exp.png", value, engine::Vec2(pos.x, pos.y + 100.f), 2);
}

void GameRun::addMoneyAction(int value, engine::Vec2 pos) {
    gainMarker(this, "image/num_coin.png", value, engine::Vec2(pos.x, pos.y + 10.f), 1);
}
