/*
 * Runs one arena section of a level. Map records become waves in _waves; the field then idles in
 * kWaiting until activateField locks the camera rectangle and makes it active. From then on
 * logicUpdate drives the current wave, or calls doNextWave when there is none. That method drops
 * the finished wave, picks the lowest-numbered one left and, when nothing remains, asks the
 * GameRun for the next field. loadObj must come after init, because it matches records against the
 * _fType read there.
 */
#include "battle/SpriteField.h"

#include "app/GameScene.h"
#include "battle/GameRun.h"
#include "battle/SpriteWave.h"
#include "engine/core/log.h"
#include "map/ObjItem.h"

SpriteField::SpriteField() = default;
SpriteField::~SpriteField() = default;

SpriteField* SpriteField::create(GameRun* run, ObjItem* record) {
    auto* field = new SpriteField();
    if (!field->init(run, record)) {
        field->release();
        return nullptr;
    }
    field->autorelease();
    return field;
}

bool SpriteField::init(GameRun* run, ObjItem* record) {
    if (!record || !SpriteBase::init()) return false;
    // The hero activates a field inside it past its first 300 points; a field
    // no wider than that could never start and would hold the level open.
    if (record->getPWidth() <= kActivationInset) {
        engine::logError("field %d at x %.0f: %.0f points wide, not wider than %.0f; it is left out",
                         record->getType(), record->getPX(), record->getPWidth(), kActivationInset);
        return false;
    }
    // The attributes live in this object's own array, so pro_ must not be freed.
    pro_ = _proData.data();
    _run = run;
    setCurState(kWaiting);
    initType(record);
    setAnchorPoint({0.f, 0.f});
    return true;
}

void SpriteField::initType(ObjItem* record) {
    _pos = {record->getPX(), record->getPY()};
    setPosition(_pos);
    setContentSize({record->getPWidth(), record->getPHeight()});
    setClassId(record->getClassId());
    _fType = record->getType();
    setScriptType(record->getScriptType());
    setScriptId(record->getScriptId());
}

engine::Rect SpriteField::getFieldRect() const { return {_pos, getContentSize()}; }

void SpriteField::loadObj(const engine::RefVector<ObjItem>& records) {
    for (ObjItem* record : records) {
        if (record && record->getClassId() == kClassWave && record->getFieldId() == _fType)
            createWave(record);
    }
}

void SpriteField::createWave(ObjItem* record) {
    if (auto* wave = SpriteWave::create(this, record)) _waves.pushBack(wave);
}

void SpriteField::activateField() {
    setIsActivate(true);
    setCurState(kActive);
    GameScene::limitRect = getFieldRect();
}

void SpriteField::deadlyField() {
    setCurState(kFinished);
    setIsLogin(false);
    // From now on the camera may go from this field's left edge to the map's
    // right end, never back.
    const engine::Size map = GameScene::_MapContenSize;
    // With the field at x 2000 on a map 6000 wide, the limit starts at 2000 and is 4000 wide, so
    // it ends exactly at 6000.
    GameScene::limitRect = {_pos.x, _pos.y, map.width - _pos.x, map.height};
}

void SpriteField::doNextWave() {
    // _curWave is a plain pointer, so it is cleared before eraseObject drops the list's reference
    // to the wave.
    if (_curWave) {
        SpriteWave* done = _curWave;
        _curWave = nullptr;
        _waves.eraseObject(done);
    }
    for (SpriteWave* wave : _waves) {
        if (!wave || !wave->getIsLogin() || wave->getIsActivate()) continue;
        // The strict comparison lets the first record win among equal numbers: waves 3, 1, 1
        // select the second entry.
        if (!_curWave || wave->getWaveTypeId() < _curWave->getWaveTypeId()) {
            _waveCount = wave->getWaveTypeId();
            _curWave = wave;
            if (_run) _run->showArrows(true);
        }
    }
    if (!_curWave && _run) _run->doNextField();
}

void SpriteField::clearAllWaves() {
    // _waves.clear() may drop the last other reference, so this one keeps the wave alive until its
    // enemies have been logged out and cleared.
    engine::RefPtr<SpriteWave> cur(_curWave);
    _curWave = nullptr;
    _waves.clear();
    if (!cur) return;
    for (SpriteBase* enemy : cur->getEnemies()) enemy->setIsLogin(false);
    cur->clearDeadEnemy();
}

engine::RefVector<SpriteBase> SpriteField::getFieldAllEnemy() const {
    engine::RefVector<SpriteBase> copy;
    if (_curWave)
        for (SpriteBase* enemy : _curWave->getEnemies()) copy.pushBack(enemy);
    return copy;
}

bool SpriteField::logicUpdate(float dt) {
    SpriteBase::logicUpdate(dt);
    if (getCurState() != kActive) return true;
    if (_curWave) {
        // The wave may finish itself (and leave the list) during its update.
        engine::RefPtr<SpriteWave> hold(_curWave);
        _curWave->logicUpdate(dt);
    } else {
        doNextWave();
    }
    return true;
}
