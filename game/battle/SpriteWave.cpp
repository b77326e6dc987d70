/*
 * Turns a map record into pending enemy records, then into live enemies, and runs them until they
 * are gone. init builds the records through initType and createItem. Later logicUpdate waits for
 * the hero, calls createEquip, updates the enemies, drops the dead ones and asks the field for the
 * next wave when none remain. An enemy's login flag decides whether it stays in the list.
 */
#include "battle/SpriteWave.h"

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "battle/GameRun.h"
#include "battle/SpriteEnemy.h"
#include "battle/SpriteField.h"
#include "data/ReadData.h"
#include "engine/core/log.h"
#include "map/ObjItem.h"
#include "script/Script.h"

SpriteWave::SpriteWave() = default;
SpriteWave::~SpriteWave() = default;

SpriteWave* SpriteWave::create(SpriteField* field, ObjItem* record) {
    auto* wave = new SpriteWave();
    if (!wave->init(field, record)) {
        wave->release();
        return nullptr;
    }
    wave->autorelease();
    return wave;
}

bool SpriteWave::init(SpriteField* field, ObjItem* record) {
    if (!record || !SpriteBase::init()) return false;
    pro_ = _proData.data();
    // Must be set before initType, because createItem reaches the heroes through the field to work
    // out the enemy level.
    _field = field;
    initType(record);
    setAnchorPoint({0.f, 0.f});
    ++GameScene::_sumWaveNum;
    return true;
}

void SpriteWave::initType(ObjItem* record) {
    _pos = {record->getPX(), record->getPY()};
    setPosition(_pos);
    setContentSize({record->getPWidth(), record->getPHeight()});
    setClassId(kClassWave);
    _fieldId = record->getFieldId();
    _waveTypeId = record->getType();
    _activation = record->getActivation();
    setScriptType(record->getScriptType());
    setScriptId(record->getScriptId());
    // The three calls come last because createItem copies the position, size, field id, wave type
    // and activation set above into each record.
    createItem(record->getId0(), record->getNum0());
    createItem(record->getId1(), record->getNum1());
    createItem(record->getId2(), record->getNum2());
}

static SceneData* levelSceneData() {
    const int level = GlobalsData::_curLevel;
    // The cast turns a negative level into a huge number, so one test covers both ends: levels 0
    // to 35 use their own row, while -1 or 36 uses row 100.
    return ReadData::getInstance()->getSceneData(static_cast<unsigned>(level) > 35 ? 100 : level);
}

// Fighting type 2 ignores the level table: a last hero at level 12 gives enemies of level 13. In
// other types a missing row gives level 0.
int SpriteWave::enemyLevelFor(int waveTypeId, int lastHeroLevel) {
    if (GlobalsData::_curFightingType == 2) return lastHeroLevel + 1;
    SceneData* row = levelSceneData();
    return row ? row->getLevelForWaveType(waveTypeId) : 0;
}

// A negative id or a count below 1 marks an empty slot of the map record and is skipped silently;
// an unknown id is logged, and the wave goes on without those enemies.
void SpriteWave::createItem(int id, int count) {
    if (id < 0 || count < 1) return;
    Person* person = ReadData::getInstance()->getPerson(1, id);
    if (!person) {
        engine::logError(
            "wave %d of field %d: no enemy %d in data/PersonData.json; its %d enemies are left out",
            _waveTypeId, _fieldId, id, count);
        return;
    }
    SceneData* row = levelSceneData();
    // Stays 0 when there is no hero or the last one has no properties, which makes the enemies
    // level 1 in fighting type 2.
    int lastHeroLevel = 0;
    if (GlobalsData::_curFightingType == 2 && _field && _field->getGameRun()) {
        auto& heroes = _field->getGameRun()->getHeroVector();
        if (!heroes.empty() && heroes.back()->getPro())
            lastHeroLevel = int(heroes.back()->getPro()[kProLevel]);
    }
    const int lv = enemyLevelFor(_waveTypeId, lastHeroLevel);
    for (int i = 0; i < count; ++i) {
        auto* item = ObjItem::create();
        item->setClassId(kClassEnemy);
        item->setPX(_pos.x);
        item->setPY(_pos.y);
        item->setPWidth(getContentSize().width);
        item->setPHeight(getContentSize().height);
        item->setType(id);
        item->setWave(_waveTypeId);
        item->setFieldId(_fieldId);
        item->setActivation(_activation);
        item->setView(person->view);
        item->setViewFloat(person->viewfloat);
        item->setSpeeds(int(person->speed));
        item->setChName(person->chname);
        item->setHeadImageIndex(person->imgname);
        item->setAttribute(row ? row->attribute : 0);
        item->setLv(lv);
        _items.pushBack(item);
    }
}

void SpriteWave::createEquip() {
    // The list is cleared at the end, so later calls stop here and the two wave counters rise once
    // per wave. A wave without a single valid record is not counted.
    if (_items.empty()) return;
    ++GameScene::_activateWaveCount;
    ++GameScene::_endlessWaveCount;
    GameRun* run = _field ? _field->getGameRun() : nullptr;
    for (ObjItem* record : _items) {
        SpriteEnemy* enemy = SpriteEnemy::create(this, record);
        if (!enemy) continue;
        if (run) run->addChild(enemy, 0, GameRun::kTagEnemy);
        _enemies.pushBack(enemy);
    }
    _items.clear();
}

bool SpriteWave::logicUpdate(float dt) {
    SpriteBase::logicUpdate(dt);
    // The timer also runs while the wave is still waiting to be activated.
    _outEnemyCount += dt;
    if (!getIsActivate()) {
        GameRun* run = _field ? _field->getGameRun() : nullptr;
        SpriteBase* hero = run ? run->getCurHeroActor() : nullptr;
        if (Script::isInScriptRunning() || !hero) return true;
        // The test is one-sided. With the wave at x 1000 and an activation of 200, a hero at 1300
        // waits, while one at 1200 or anywhere further left starts the wave.
        if (hero->getPositionX() - _pos.x > _activation) return true;
        setIsActivate(true);
    }
    createEquip();
    // A copy: an enemy's update may change the list.
    engine::RefVector<SpriteBase> enemies = _enemies;
    for (SpriteBase* enemy : enemies) enemy->logicUpdate(dt);
    clearDeadEnemy();
    // Runs after the dead are removed, so the field is told in the same update in which the last
    // enemy goes. A wave that brought out no enemy passes on at once.
    if (_enemies.empty() && _field) _field->doNextWave();
    return true;
}

void SpriteWave::clearDeadEnemy() {
    // Going backwards keeps the indices still to be visited valid after an erase.
    for (size_t i = _enemies.size(); i-- > 0;) {
        SpriteBase* enemy = _enemies.at(i);
        if (enemy->getIsLogin()) continue;
        // The enemy leaves its parent before the list lets go of it, as the pointer is not used
        // after the erase.
        enemy->removeFromParent();
        _enemies.erase(i);
    }
}

bool SpriteWave::scanScript() {
    if (!getIsLogin() || !getIsActivate() || getScriptType() < 0 || getScriptId() < 0 ||
        getIsExecuteSciptOver() || Script::isInScriptRunning())
        return true;
    // The wave is not in the scene graph, so the base's parent test cannot
    // find the runner; hand the wave over directly.
    if (const auto& scanner = getScriptScanner()) {
        scanner(this);
        // False means that the wave was handed to the scanner; true means that there was nothing
        // to start.
        return false;
    }
    return true;
}

// Each listed enemy must be active and in state 0 or 19. An active wave with an empty list also
// gives true.
bool SpriteWave::isAllActivate() const {
    if (!getIsActivate()) return false;
    for (SpriteBase* enemy : _enemies) {
        if (!enemy->getIsActivate()) return false;
        if (enemy->getCurState() != 0 && enemy->getCurState() != 19) return false;
    }
    return true;
}

void SpriteWave::deadlyWave() { setIsLogin(false); }
