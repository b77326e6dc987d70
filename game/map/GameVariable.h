#pragma once
// The level variables: the settings object ("all") of the current level's
// map. One instance for the life of the process; the values stay until the
// next level's map overwrites them.

#include <string>

class GameVariable {
public:
    static GameVariable* getInstance();
    virtual ~GameVariable() = default;

    virtual float getExp() const { return exp_; }
    virtual void setExp(float v) { exp_ = v; }
    // Far background: the picture "bg/" + this name.
    virtual std::string getBjName() const { return bjName_; }
    virtual void setBjName(const std::string& v) { bjName_ = v; }
    // Gold drop: amount and chance 0..1.
    virtual int getMoneyNum() const { return moneyNum_; }
    virtual void setMoneyNum(int v) { moneyNum_ = v; }
    virtual float getMoneyPro() const { return moneyPro_; }
    virtual void setMoneyPro(float v) { moneyPro_ = v; }
    // Stored from the map but read by nothing: the equipment and goods drops
    // take their values from the drop table.
    virtual int getEqBoxId() const { return eqBoxId_; }
    virtual void setEqBoxId(int v) { eqBoxId_ = v; }
    virtual float getEqBoxPro() const { return eqBoxPro_; }
    virtual void setEqBoxPro(float v) { eqBoxPro_ = v; }
    virtual int getEqMaxNum() const { return eqMaxNum_; }
    virtual void setEqMaxNum(int v) { eqMaxNum_ = v; }
    virtual int getGoodsBoxId() const { return goodsBoxId_; }
    virtual void setGoodsBoxId(int v) { goodsBoxId_ = v; }
    virtual float getGoodsBoxPro() const { return goodsBoxPro_; }
    virtual void setGoodsBoxPro(float v) { goodsBoxPro_ = v; }

    // Back to the values at process start (tests).
    void reset() { *this = GameVariable(); }

private:
    GameVariable() = default;
    GameVariable(const GameVariable&) = default;
    GameVariable& operator=(const GameVariable&) = default;

    float exp_ = 0.f;
    std::string bjName_;
    int moneyNum_ = 0;
    float moneyPro_ = 0.f;
    int eqBoxId_ = -1;
    float eqBoxPro_ = 0.f;
    int eqMaxNum_ = 0;
    int goodsBoxId_ = -1;
    float goodsBoxPro_ = 0.f;
};
