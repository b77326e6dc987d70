#pragma once
// Something a defeated enemy dropped: an equipment box, a goods item or a
// coin. It pops out along an arc, lands on the ground line and waits until a
// hero of the party passes within 30 points of it (the height does not
// matter, so a drop still in the air is collected too).

#include "battle/SpriteBase.h"
#include "engine/core/math.h"

class GameRun;
class SpriteEquip;
class SpriteGoods;

class SpriteDropGoods : public SpriteBase {
public:
    enum Type { kTypeBox = 0, kTypeGoods = 1, kTypeMoney = 2 };
    // Horizontal distance below which a hero collects a drop.
    static constexpr float kPickupDistance = 30.f;

    static SpriteDropGoods* create(GameRun* controller, int type, int idOrVal, engine::Vec2 pos);
    using SpriteBase::init;
    bool init(GameRun* controller, int type, int idOrVal, engine::Vec2 pos);
    ~SpriteDropGoods() override;

    // Class id 7 and an all-zero attribute record.
    void initData() override;
    void initView() override;
    void initEquipBox();
    void initGoods();
    void initMoney();
    // Starts the arc: up 200..399 points, then down to the ground line, with
    // a sideways drift of -200..199 points over the whole flight.
    void popOut();
    bool logicUpdate(float dt) override;
    void pickup();
    // Drops cannot be hurt.
    void hurtBy(SpriteBase* attacker, float multiplier, int kind) override {
        (void)attacker, (void)multiplier, (void)kind;
    }
    using SpriteBase::hurtBy;

    int getType() const { return Type; }
    void setType(int v) { Type = v; }
    int getIdOrVal() const { return IdOrVal; }
    void setIdOrVal(int v) { IdOrVal = v; }
    SpriteEquip* getEquipItem() const { return equip; }
    SpriteGoods* getGoodsItem() const { return goods; }
    GameRun* getController() const { return controller; }

protected:
    SpriteDropGoods() = default;

    GameRun* controller = nullptr;  // not retained: it owns the drop
    int Type = 0;
    int IdOrVal = 0;
    SpriteEquip* equip = nullptr;  // child
    SpriteGoods* goods = nullptr;  // child
};
