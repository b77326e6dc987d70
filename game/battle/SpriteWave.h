#pragma once
// One enemy wave of a field. It turns its map record into enemy records at
// load time and brings the enemies out once, when the hero comes near enough
// (hero x - wave x <= Activation) while it is its field's current wave. It
// is not part of the scene graph: its enemies are children of the battle
// controller.

#include <array>

#include "battle/SpriteBase.h"
#include "engine/core/ref.h"

class ObjItem;
class SpriteField;

class SpriteWave : public SpriteBase {
public:
    static SpriteWave* create(SpriteField* field, ObjItem* record);
    using SpriteBase::init;
    bool init(SpriteField* field, ObjItem* record);
    void initType(ObjItem* record);

    // Prepares `count` enemy records of enemy kind `id`.
    void createItem(int id, int count);
    // Brings the pending enemies out (once).
    void createEquip();
    bool logicUpdate(float dt) override;
    void clearDeadEnemy();
    bool scanScript() override;
    bool isAllActivate() const override;
    void deadlyWave();

    SpriteField* getField() const { return _field; }
    int getFieldId() const { return _fieldId; }
    void setFieldId(int id) { _fieldId = id; }
    int getWaveTypeId() const { return _waveTypeId; }
    void setWaveTypeId(int id) { _waveTypeId = id; }
    float getActivation() const { return _activation; }
    void setActivation(float a) { _activation = a; }
    engine::Vec2 getPos() const { return _pos; }
    void setPos(engine::Vec2 pos) { _pos = pos; }
    // A continuous wave lets its enemies out one at a time (the enemies
    // read the release timer, which the wave advances by dt every frame).
    bool getIsContinuous() const { return _isContinuous; }
    void setIsContinuous(bool on) { _isContinuous = on; }
    float getOutEnemyCount() const { return _outEnemyCount; }
    void setOutEnemyCount(float t) { _outEnemyCount = t; }
    // Alternating left/right placement of a scripted wave's enemies.
    int getScriptCount() const { return _scriptCount; }
    void setScriptCount(int n) { _scriptCount = n; }
    engine::RefVector<ObjItem>& getPendingItems() { return _items; }
    // The enemies that came out and are not yet removed (class id 1).
    engine::RefVector<SpriteBase>& getEnemies() { return _enemies; }

    // Enemy level for a wave record: endless = last hero's level + 1, else
    // the level row's value for wave types 0..5, else 0.
    static int enemyLevelFor(int waveTypeId, int lastHeroLevel);

protected:
    SpriteWave();
    ~SpriteWave() override;

    SpriteField* _field = nullptr;
    int _fieldId = 0;
    int _waveTypeId = 0;
    float _activation = 0.f;
    engine::Vec2 _pos;
    bool _isContinuous = false;
    float _outEnemyCount = 0.f;
    int _scriptCount = 0;
    engine::RefVector<ObjItem> _items;
    engine::RefVector<SpriteBase> _enemies;
    std::array<float, kProCount> _proData{};
};
