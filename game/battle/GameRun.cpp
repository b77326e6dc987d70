/*
 * Runs a battle from loading to its result. loadObj() turns map records into fields, bosses and
 * heroes, and logicUpdate() then updates actors, starts or runs the current field, removes queued
 * objects, picks the next field and judges the outcome, in that order. _objVector holds what the
 * frame step walks through, _heroVector keeps the party even after a hero leaves the stage, and
 * _curHero and _curField point at the ones in play. _isCameraMoving links the camera and the
 * fields: while a pan runs, limitBound() leaves the layer alone and no waiting field is started.
 */
#include "battle/GameRun.h"

#include <cmath>

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "battle/SpriteBoss.h"
#include "battle/SpriteBossSkill.h"
#include "battle/SpriteField.h"
#include "battle/SpriteHero.h"
#include "battle/SpriteTransfer.h"
#include "battle/SpriteWave.h"
#include "battle_ui/LayerUiData.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "map/LayerMap.h"
#include "platform/MessageAD.h"

int GameRun::_heroMoveOrder = 0;
int GameRun::_heroAttOrder = 0;
// _blankscreenframesum lives with the blank-screen code (GameRun_attack.cpp).

namespace {
// Shared by both camera pans, so that exchangeHeroFocus() can stop whichever one is running.
constexpr int kTagCameraPan = 0x6a70;

// Drops a removed boss's hold on its skill actors (when the boss offers it).
template <class Boss>
void clearBossSkills(Boss* boss) {
    // The requires test is made at compile time, so this builds whether or not the boss type has
    // the method.
    if constexpr (requires { boss->clearSkillEffects(); }) boss->clearSkillEffects();
}
}  // namespace

GameRun::GameRun(GameScene* scene) : _scene(scene) {}
GameRun::~GameRun() = default;

GameRun* GameRun::create(GameScene* scene) {
    auto* run = new GameRun(scene);
    if (!run->init()) {
        run->release();
        return nullptr;
    }
    // The creation reference goes to the autorelease pool; a caller that keeps the layer must add
    // it to a parent or retain it.
    run->autorelease();
    return run;
}

bool GameRun::init() {
    if (!LayerBase::init()) return false;
    _visibleSize = engine::Director::instance().getVisibleSize();
    initData();
    initView();
    registerTouch();
    return true;
}

void GameRun::initData() {
    _curField = nullptr;
    _curHero = nullptr;
    _blankscreenframesum = 0;
    // A new battle starts with no pending order: a press left over from the
    // previous battle (or a replay run in the same process) must not act.
    _heroMoveOrder = 0;
    _heroAttOrder = 0;
    GameScene::gameTime = 0.f;
    GameScene::_hpper = 0.f;
    GameScene::_MaxLianJi = 0;
    GameScene::_SwingCount = 0;
}

void GameRun::initView() { initEndless(); }

void GameRun::initEndless() {
    // Only fighting type 2 gets a gate. It is made up front and showTransfer() places it after the
    // win; in other types _transfer stays null.
    if (GlobalsData::_curFightingType != 2) return;
    SpriteTransfer* gate = SpriteTransfer::create(this);
    if (!gate) return;
    _transfer = gate;
    addChild(gate, kZTransfer);
    _objVector.pushBack(gate);
}

// Every touch that reaches the battle layer stops here; the HUD above it
// hears touches first.
void GameRun::registerTouch() { LayerBase::registerTouch(); }
bool GameRun::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void GameRun::onTouchMoved(engine::Touch*, engine::Event*) {}
void GameRun::onTouchEnded(engine::Touch*, engine::Event*) {}

void GameRun::addObj(SpriteBase* obj, int z, int tag) {
    if (!obj) return;
    addChild(obj, z, tag);
    _objVector.pushBack(obj);
}

// Queues the object instead of removing it, so an actor can ask for its own removal in the middle
// of its update; deleteObjs() does the work.
void GameRun::addRemoveObj(SpriteBase* obj) { _removeVector.pushBack(obj); }

// ---- loading ----

void GameRun::loadObj(LayerMap* map) {
    _mapLayer = map;
    if (map) {
        for (ObjItem* record : map->getObjects()) {
            if (!record) continue;
            switch (record->getClassId()) {
                case SpriteBase::kClassField: {
                    SpriteField* field = SpriteField::create(this, record);
                    // A failed create leaves only the switch, so the remaining records still load.
                    if (!field) break;
                    addChild(field, 0, kTagField);
                    // The field receives the whole object list, not just its own record.
                    field->loadObj(map->getObjects());
                    _objVector.pushBack(field);
                    break;
                }
                case SpriteBase::kClassBoss: {
                    SpriteBoss* boss = SpriteBoss::create(this, record);
                    if (!boss) break;
                    addChild(boss, 0, kTagBoss);
                    addBossSkill(boss);
                    _objVector.pushBack(boss);
                    break;
                }
                case SpriteBase::kClassHero:
                    createHero(record);
                    break;
                default:
                    break;
            }
        }
    }
    // Without a hero marker the party is empty, and judgChallengeFail() finds nobody on stage in
    // the first frame.
    if (map && _heroVector.empty())
        engine::logError("level map %s: no hero marker; the level is lost at once",
                         LayerMap::mapFileForLevel(GlobalsData::_curLevel).c_str());
    makeHurtEffe();
}

void GameRun::createHero(ObjItem* marker) {
    int leader = GlobalsData::_heroIDP01;
    int second = GlobalsData::_heroIDP02;
    // An id of -1 marks an empty slot. With ids (-1, 3) hero 3 moves up to leader and there is no
    // second; with (-1, -1) hero 0 is used, so there is always a leader id.
    if (leader == -1 && second != -1) {
        leader = second;
        second = -1;
    }
    if (leader == -1 && second == -1) leader = 0;
    if (leader != -1) {
        if (SpriteHero* hero = SpriteHero::create(leader)) {
            hero->initType(marker);
            hero->setIsControl(true);
            addHero(hero, true);
            addHeroSkill(hero);
        }
    }
    if (second != -1) {
        if (SpriteHero* hero = SpriteHero::create(second)) {
            hero->initType(marker);
            hero->setIsControl(false);
            // initType() gets the same marker for both heroes, so the shift has to come after it
            // or they would stand on one spot.
            hero->setPositionX(hero->getPositionX() - kSecondHeroOffset);
            addHero(hero, false);
            addHeroSkill(hero);
        }
    }
}

void GameRun::addHero(SpriteBase* hero, bool control) {
    if (!hero) return;
    addChild(hero, 0, kTagHero);
    _heroVector.pushBack(hero);
    if (control) _curHero = hero;
    _objVector.pushBack(hero);
}

void GameRun::addHeroSkill(SpriteHero* hero) {
    if (!hero) return;
    for (int list = 0; list < SpriteHero::kSkillCount; ++list) {
        for (SpriteBase* skill : hero->getSkillList(list)) {
            // A skill already listed is skipped, as a second entry would have it updated twice per
            // frame. One that already has a parent is listed but not added as a child again.
            if (!skill || _objVector.contains(skill)) continue;
            if (!skill->getParent()) addChild(skill, 1, kTagHeroSkill);
            _objVector.pushBack(skill);
        }
    }
}

void GameRun::addBossSkill(SpriteBoss* boss) {
    if (!boss) return;
    // Same rule as in addHeroSkill(): each effect is listed once and gets a parent only if it has
    // none.
    for (int list = 0; list < SpriteBoss::kSkillCount; ++list) {
        for (SpriteBase* skill : boss->getSkillEffects(list)) {
            if (!skill || _objVector.contains(skill)) continue;
            if (!skill->getParent()) addChild(skill, 1, kTagBossSkill);
            _objVector.pushBack(skill);
        }
    }
}

// ---- frame ----

bool GameRun::logicUpdate(float dt) {
    // 1. Actors the controller drives itself; enemies go through their wave.
    {
        // The loop walks a copy: objects added during the pass get their first update next frame,
        // and those removed stay valid until the pass ends.
        engine::RefVector<SpriteBase> objs = _objVector;  // updates may add or remove
        for (SpriteBase* obj : objs) {
            if (!obj || !obj->getIsLogin()) continue;
            switch (obj->getClassId()) {
                case SpriteBase::kClassHero:
                case SpriteBase::kClassBoss:
                case SpriteBase::kClassHeroSkill:
                case SpriteBase::kClassBossSkill:
                case SpriteBase::kClassDrop:
                    obj->logicUpdate(dt);
                    break;
                default:
                    break;
            }
        }
    }
    // Hit-stop of the heroes' blows (their skill actors keep their own).
    if (GlobalsData::_isMakeStiff)
        for (SpriteBase* hero : _heroVector) hero->stalemateUpdate(dt);
    // 2. The current field.
    if (_curField && _curField->getIsLogin()) {
        // Holds a reference, because the field's own update may lead to its being dropped from the
        // lists.
        engine::RefPtr<SpriteField> field(_curField);
        if (field->getCurState() == SpriteField::kWaiting) {
            // Not tried during a pan; otherwise every frame of the pan would start another one.
            if (!_isCameraMoving) activateFieldAction();
        } else if (field->getCurState() == SpriteField::kActive) {
            field->logicUpdate(dt);
        }
    }
    deleteObjs();
    // Runs before the defeat check, so if the last field ends in the same frame as the last hero
    // falls, the win is set first and judgChallengeFail() returns early.
    if (!_curField) doNextField();
    judgChallengeFail();
    refreshGameTime(dt);
    judBlankScreenHideShow();
    return true;
}

void GameRun::update(float) {}

void GameRun::refreshGameTime(float dt) { GameScene::gameTime += dt; }

void GameRun::refreshData() {}

void GameRun::limitBound() {
    // During a pan the action owns the layer position; setting it here as well would fight the
    // movement.
    if (_isCameraMoving || !_curHero) return;
    const float w = _visibleSize.width;
    const engine::Rect& bounds = GameScene::limitRect;
    // Puts the hero in mid-screen by moving the layer the other way. With a screen 1000 wide and
    // bounds 0..3000, a hero at 1200 gives -700; one at 2800 gives -2300, which the clamp below
    // raises to -2000.
    float x = -(_curHero->getPositionX() - w / 2);
    if (x > -bounds.getMinX()) x = -bounds.getMinX();
    // When the bounds are narrower than the screen this clamp wins.
    if (x < -(bounds.getMaxX() - w)) x = -(bounds.getMaxX() - w);
    setPositionX(x);
}

// ---- fields ----

void GameRun::activateFieldAction() {
    if (!_curField || !_curHero) return;
    const engine::Vec2 p = _curField->getPos();
    const engine::Size s = _curField->getContentSize();
    // The hero must be 300 inside the left edge before the field starts. showArrows() uses the
    // same 300, so change both together.
    const engine::Rect zone(p.x + 300.f, p.y, s.width - 300.f, s.height);
    if (!_curHero->isContactRect(zone, false)) return;
    // Raised before the pan starts; it is lowered by the callback at the end of the pan.
    _isCameraMoving = true;
    const float w = _visibleSize.width;
    const float heroX = _curHero->getPositionX();
    // The field's left edge in screen coordinates, that is, how far the view must move to line up
    // with it.
    const float sx = p.x + getPositionX();
    const float t = heroX - p.x;
    const float h = w / 2;
    const float v = p.x + s.width - heroX;
    float d;
    // Near the left edge the view aligns with that edge, near the right edge with that one, and in
    // between the hero is centred. With a screen 1000 wide, the layer at -1700, a field at 2000
    // and the hero at 2300, t is 300 and d is 300, so the layer ends at -2000. The left test comes
    // first and wins when both hold.
    if (t <= h)
        d = sx;
    else if (v < h)
        d = sx + s.width - w;
    else
        d = sx + (t - h);
    adjustLimit(d);
}

void GameRun::adjustLimit(float d) {
    const float w = _visibleSize.width;
    // The time grows with the distance, at half a screen per second: 300 on a screen 1000 wide
    // takes 0.6 seconds.
    const float seconds = w > 0 ? 2.f * std::fabs(d) / w : 0.f;
    // The callback captures this reference, so the field outlives the pan even if it leaves the
    // lists meanwhile. If exchangeHeroFocus() stops the pan, the callback does not run, and a
    // field still waiting is tried again once the flag is down.
    engine::RefPtr<SpriteField> field(_curField);
    auto* pan =
        engine::Sequence::create(engine::MoveTo::create(seconds, {getPositionX() - d, getPositionY()}),
                                 engine::CallFunc::create([this, field] {
                                     // Enemies only come out once the camera stands still.
                                     if (field) field->activateField();
                                     _isCameraMoving = false;
                                 }),
                                 nullptr);
    pan->setTag(kTagCameraPan);
    runAction(pan);
}

void GameRun::doNextField() {
    if (_curField) {
        _curField->deadlyField();
        _curField = nullptr;
    }
    bool bossOnStage = false;
    for (SpriteBase* obj : _objVector) {
        if (!obj || !obj->getIsLogin()) continue;
        if (obj->getClassId() == SpriteBase::kClassBoss) bossOnStage = true;
        if (obj->getClassId() != SpriteBase::kClassField) continue;
        auto* field = static_cast<SpriteField*>(obj);
        // The lowest getFType() among fields on stage comes next; on a tie the one listed first
        // stays. Each better candidate calls showArrows() again, so the last call is for the final
        // choice.
        if (!_curField || field->getFType() < _curField->getFType()) {
            _curField = field;
            showArrows(true);
        }
    }
    // A level without any hero (a map without a hero marker) is lost, never
    // won, even when it has no field either.
    if (!_curField && !bossOnStage && !_heroVector.empty() && !GameScene::_isWin && !GameScene::_isFail) {
        // Set first: with no field left this method runs again every frame, and the flag keeps the
        // result from being counted and scheduled twice.
        GameScene::_isWin = true;
        totalResult();
        // Scheduled with no delay, so the result is shown outside the frame step that is still
        // running.
        scheduleOnce([this](float t) { showWinGift(t); }, 0.f, "showWinGift");
    }
}

bool GameRun::isCurSFHaveLive() {
    if (_curField && _curField->getCurWave()) {
        // Enemies on stage but not yet activated do not count as live. Bosses are searched for in
        // the whole object list, whatever the current field is.
        for (SpriteBase* enemy : _curField->getCurWave()->getEnemies())
            if (enemy->getIsLogin() && enemy->getIsActivate()) return true;
    }
    for (SpriteBase* obj : _objVector)
        if (obj && obj->getClassId() == SpriteBase::kClassBoss && obj->getIsLogin() && obj->getIsActivate())
            return true;
    return false;
}

namespace {
void showHudArrow(GameScene* scene, int direction, bool show) {
    if (scene && scene->getLayerUiData()) scene->getLayerUiData()->showArrows(direction, show);
}
}  // namespace

void GameRun::showArrows(bool show) {
    // Live opponents override the request: even with `show` true the arrows are hidden while
    // someone is left to fight.
    if (!show || isCurSFHaveLive()) {
        showHudArrow(_scene, -1, false);
        return;
    }
    if (!_curField || !_curField->getIsLogin() || !_curHero) return;
    const float heroX = _curHero->getPositionX();
    int direction;
    if (_curField->getIsActivate()) {
        SpriteWave* wave = _curField->getCurWave();
        if (!wave) return;
        // Direction 1 means the target lies to the right of the hero, 0 to the left; an active
        // field points at its wave, a waiting one at its trigger zone.
        direction = heroX <= wave->getPos().x ? 1 : 0;
    } else {
        const float left = _curField->getPos().x + 300.f;
        const float right = _curField->getPos().x + _curField->getContentSize().width;
        if (heroX >= left && heroX <= right) return;
        direction = left >= heroX ? 1 : 0;
    }
    showHudArrow(_scene, direction, true);
}

void GameRun::clearAllField() {
    std::vector<SpriteBase*> cleared;
    for (SpriteBase* obj : _objVector) {
        if (!obj || obj->getClassId() != SpriteBase::kClassField || !obj->getIsLogin()) continue;
        static_cast<SpriteField*>(obj)->clearAllWaves();
        cleared.push_back(obj);
    }
    // They stay children (and alive) until the level ends.
    for (SpriteBase* field : cleared) _objVector.eraseObject(field);
}

void GameRun::deleteObjs() {
    // The copy keeps each object alive through both removals below. Clearing the queue at once
    // means that requests made meanwhile wait for the next call.
    engine::RefVector<SpriteBase> removals = _removeVector;
    _removeVector.clear();
    for (SpriteBase* obj : removals) {
        // Only a boss that has left the stage takes its skill actors along. Heroes stay in
        // _heroVector in any case, so the result and a revival can still reach them.
        if (obj->getClassId() == SpriteBase::kClassBoss && !obj->getIsLogin()) {
            auto* boss = static_cast<SpriteBoss*>(obj);
            for (int list = 0; list < SpriteBoss::kSkillCount; ++list) {
                // A copy: taking skills out may release the boss's hold.
                engine::RefVector<SpriteBossSkill> skills = boss->getSkillEffects(list);
                for (SpriteBase* skill : skills) {
                    skill->removeFromParent();
                    _objVector.eraseObject(skill);
                }
            }
            clearBossSkills(boss);
        }
        obj->removeFromParent();
        _objVector.eraseObject(obj);
    }
}

// ---- heroes ----

SpriteHero* GameRun::getCurHero() const { return static_cast<SpriteHero*>(_curHero); }

SpriteHero* GameRun::getNextHero() const {
    for (SpriteBase* hero : _heroVector)
        if (hero != _curHero && hero->getIsLogin()) return static_cast<SpriteHero*>(hero);
    return nullptr;
}

void GameRun::exchangeHero() {
    if (_heroVector.size() < 2) return;
    SpriteHero* next = getNextHero();
    if (!next) return;
    // Control is taken from the old hero before the new one gets it, so two heroes never obey the
    // same orders. The HUD is not told here; that is UIDataExchangeHeroInfo().
    if (SpriteHero* cur = getCurHero()) cur->setIsControl(false);
    _curHero = next;
    next->setIsControl(true);
    exchangeHeroFocus();
}

void GameRun::exchangeHeroFocus() {
    if (!_curHero) return;
    _isCameraMoving = true;
    const float w = _visibleSize.width;
    const float layerX = getPositionX();
    const float s = _curHero->getPositionX() + layerX;
    const engine::Rect& bounds = GameScene::limitRect;
    float shift;
    // Moves the hero towards mid-screen, but no further than the bounds allow. With a screen 1000
    // wide, bounds 0..3000 and the layer at -100, a hero at 200 shows at 100: centring needs 400,
    // only 100 is left, so the layer stops at 0.
    if (s <= w / 2)
        shift = std::min(std::fabs(w / 2 - s), std::fabs(layerX + bounds.getMinX()));
    else
        shift = -std::min(std::fabs(s - w / 2), std::fabs(layerX + bounds.getMaxX() - w));
    // Two pans at once would pull the layer to different places, and the older one's callback
    // would lower the flag too early.
    stopActionByTag(kTagCameraPan);
    auto* pan =
        engine::Sequence::create(engine::MoveTo::create(0.5f, {layerX + shift, getPositionY()}),
                                 engine::CallFunc::create([this] { _isCameraMoving = false; }), nullptr);
    pan->setTag(kTagCameraPan);
    runAction(pan);
}

void GameRun::UIDataExchangeHeroInfo() {
    if (_scene && _scene->getLayerUiData()) _scene->getLayerUiData()->exchangeHero();
}

// ---- end of the level ----

void GameRun::judgChallengeFail() {
    if (GameScene::_isWin || GameScene::_isFail) return;
    // One hero on stage is enough to go on; an empty party falls through and loses.
    for (SpriteBase* hero : _heroVector)
        if (hero->getIsLogin()) return;
    showFailView();
}

void GameRun::showFailView() {
    GameScene::_isFail = true;
    if (_scene) _scene->setShowLayerFail(true);
    MessageAD::getInstance()->openAD(1);
}

void GameRun::totalResult() {
    float hp = 0.f, maxHp = 0.f;
    for (SpriteBase* hero : _heroVector) {
        if (!hero->getPro()) continue;
        hp += hero->getPro()[SpriteBase::kProHP];
        maxHp += hero->getPro()[SpriteBase::kProMaxHP];
    }
    // One share for the whole party: 300 of 1000 and 500 of 1000 give 0.4. A fallen hero's maximum
    // still counts, and a sum of 0 yields 0 instead of a division by zero.
    GameScene::_hpper = maxHp > 0.f ? hp / maxHp : 0.f;
}

void GameRun::showWinGift(float) {
    if (GlobalsData::_curFightingType == 2)
        showTransfer();
    else if (_scene)
        _scene->setShowLayerSucceed(true);
}

void GameRun::showTransfer() {
    if (!_transfer || !_curHero) return;
    const float x = _curHero->getPositionX();
    const float y = _curHero->getPositionY();
    const int dir = _curHero->getDir() < 0 ? -1 : 1;
    const float ahead = x + 50.f * float(dir);
    // Looks 50 ahead of the hero. If that point leaves the level, the gate goes 120 behind: with a
    // width of 3000, a hero at 2960 facing right gives 3010, so the gate stands at 2840.
    const bool beyond = ahead > GameScene::limitRect.size.width || ahead < 0.f;
    const float gateX = beyond ? x - 120.f * float(dir) : x + 120.f * float(dir);
    _transfer->setPosition({gateX, y + 120.f});
    // Turned against the hero's direction.
    _transfer->setDir(-dir);
    _transfer->setState(1);
}

void GameRun::saveData() {
    // The cast relies on _heroVector holding nothing but SpriteHero objects.
    for (SpriteBase* hero : _heroVector) static_cast<SpriteHero*>(hero)->saveData();
}

void GameRun::setFuHuo() {
    // Reaches every hero of the party, on stage or not, and changes no win or fail flag.
    for (SpriteBase* hero : _heroVector) static_cast<SpriteHero*>(hero)->doFuHuo();
}
