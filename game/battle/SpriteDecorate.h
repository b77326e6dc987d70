#pragma once
// A scenery piece of the background or foreground layer, made from a map
// decoration record: a static picture (type 0), an animated piece (1) or a
// breakable piece (2) that takes hits and plays its breaking movement (the
// current movement's name followed by "a") before it disappears.

#include <array>
#include <string>

#include "battle/SpriteBase.h"

class ObjType;

class SpriteDecorate : public SpriteBase {
public:
    enum DecKind { kImage = 0, kAnimation = 1, kBreakable = 2 };

    static SpriteDecorate* create(ObjType* record);
    using SpriteBase::init;
    bool init(ObjType* record);
    void initType(ObjType* record);
    void initData() override;
    void initView() override;

    // Damage from an attacker's blow (breakable pieces).
    using SpriteBase::hurtBy;
    void hurtBy(SpriteBase* attacker) override;
    void doDie();
    bool logicUpdate(float dt) override;
    // The damage a blow of `attacker` does before the critical roll, and the
    // critical rate that goes with it.
    static float blowDamage(SpriteBase* attacker, float* critRate);

    const std::string& getDecImgName() const { return _decImgName; }
    void setDecImgName(const std::string& v) { _decImgName = v; }
    int getDecType() const { return _decType; }
    void setDecType(int v) { _decType = v; }
    int getDecLay() const { return _decLay; }
    void setDecLay(int v) { _decLay = v; }
    int getDecClearing() const { return _decClearing; }
    void setDecClearing(int v) { _decClearing = v; }
    const std::string& getDecAnimName() const { return _decAnimName; }
    void setDecAnimName(const std::string& v) { _decAnimName = v; }
    const std::string& getDecListName() const { return _decListName; }
    void setDecListName(const std::string& v) { _decListName = v; }
    int getDecFanXiang() const { return _decFanXiang; }
    void setDecFanXiang(int v) { _decFanXiang = v; }
    float getDecSuoFang() const { return _decSuoFang; }
    void setDecSuoFang(float v) { _decSuoFang = v; }
    int getDecHP() const { return _decHP; }
    void setDecHP(int v) { _decHP = v; }
    int getDecMoney() const { return _decMoney; }
    void setDecMoney(int v) { _decMoney = v; }
    int getDecGoods() const { return _decGoods; }
    void setDecGoods(int v) { _decGoods = v; }
    bool isDying() const { return !_dieMovement.empty(); }

protected:
    SpriteDecorate() = default;

    std::string _decImgName;
    int _decType = 0;
    int _decLay = 0;
    int _decClearing = 0;
    std::string _decAnimName;
    std::string _decListName;
    int _decFanXiang = 0;
    float _decSuoFang = 1.f;
    int _decHP = 0;
    int _decMoney = 0;
    int _decGoods = 0;
    std::string _dieMovement;  // the breaking movement while it plays
    std::array<float, kProCount> _proData{};
};
