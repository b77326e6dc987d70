#pragma once
// A field: an arena section of the level. It waits until the hero reaches it
// (the controller watches), then locks the camera to its rectangle and lets
// its waves out one at a time, lowest wave number first; when the last wave
// is beaten it asks the controller for the next field.
//
// States: 0 waiting, 1 active, 2 finished.

#include <array>

#include "battle/SpriteBase.h"
#include "engine/core/ref.h"

class GameRun;
class ObjItem;
class SpriteWave;

class SpriteField : public SpriteBase {
public:
    enum State { kWaiting = 0, kActive = 1, kFinished = 2 };
    // The activation zone starts this far inside the field's left edge.
    static constexpr float kActivationInset = 300.f;

    static SpriteField* create(GameRun* run, ObjItem* record);
    using SpriteBase::init;
    bool init(GameRun* run, ObjItem* record);
    void initType(ObjItem* record);

    // Takes, in order, the wave records whose FieldId is this field's FType.
    void loadObj(const engine::RefVector<ObjItem>& records);
    void createWave(ObjItem* record);

    void activateField();
    void deadlyField();
    void doNextWave();
    // Takes the field out of play at once: every wave is dropped and the
    // current wave's enemies leave the stage.
    void clearAllWaves();
    // A retained copy of the current wave's enemies; empty without a wave.
    engine::RefVector<SpriteBase> getFieldAllEnemy() const;
    bool logicUpdate(float dt) override;

    GameRun* getGameRun() const { return _run; }
    engine::Vec2 getPos() const { return _pos; }
    void setPos(engine::Vec2 pos) { _pos = pos; }
    int getFType() const { return _fType; }
    void setFType(int type) { _fType = type; }
    int getWaveCount() const { return _waveCount; }
    void setWaveCount(int count) { _waveCount = count; }
    SpriteWave* getCurWave() const { return _curWave; }
    engine::RefVector<SpriteWave>& getWaves() { return _waves; }
    // The field's rectangle in world points.
    engine::Rect getFieldRect() const;

protected:
    SpriteField();
    ~SpriteField() override;

    GameRun* _run = nullptr;
    engine::Vec2 _pos;
    int _fType = 0;
    int _waveCount = 0;
    SpriteWave* _curWave = nullptr;  // also in _waves
    engine::RefVector<SpriteWave> _waves;
    std::array<float, kProCount> _proData{};
};
