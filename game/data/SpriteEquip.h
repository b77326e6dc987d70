#pragma once
// A piece of equipment the player owns, wears, finds or is shown: the
// template from the design tables plus its own enhance level, grade and
// refinement, from which it computes its attributes, power and prices.
// All arithmetic is single precision, in the order written, so the numbers
// match what the players have always seen.

#include <string>

#include "battle/SpriteBase.h"
#include "data/ReadData.h"

class SpriteEquip : public SpriteBase {
public:
    // Enhance level 0, the template's grade, refinement 1. nullptr when the
    // template is null.
    static SpriteEquip* create(Equip* templ);
    static SpriteEquip* create(Equip* templ, int intensifyLevel, int gradeLevel, float jinglian);

    void initData() override;
    void initView() override {}
    void initProperty() override;
    void IntensifyUpgrade(int level) override;
    void GradeUpgrade(int grade) override;
    void updataPro(int value) override {}

    int getIntensifyLevel() const { return intensifyLevel_; }
    virtual void setIntensifyLevel(int v) { intensifyLevel_ = v; }
    int getGradeLevel() const { return gradeLevel_; }
    virtual void setGradeLevel(int v) { gradeLevel_ = v; }
    int getPiPei() const { return pipei_; }
    virtual void setPiPei(int v) { pipei_ = v; }
    // Hides the node's own name: an item's name is its display name.
    const std::string& getName() const { return name_; }
    virtual void setName(const std::string& v) { name_ = v; }
    int getBuJian() const { return bujian_; }
    virtual void setBuJian(int v) { bujian_ = v; }
    int getNaiLi() const { return naili_; }
    virtual void setNaiLi(int v) { naili_ = v; }
    int getAtt() const { return att_; }
    virtual void setAtt(int v) { att_ = v; }
    int getFangYu() const { return fangyu_; }
    virtual void setFangYu(int v) { fangyu_ = v; }
    int getBaoJi() const { return baoji_; }
    virtual void setBaoJi(int v) { baoji_ = v; }
    int getShuXing() const { return shuxing_; }
    virtual void setShuXing(int v) { shuxing_ = v; }
    int getJianShe() const { return jianshe_; }
    virtual void setJianShe(int v) { jianshe_ = v; }
    int getQuanNeng() const { return quanneng_; }
    virtual void setQuanNeng(int v) { quanneng_ = v; }
    int getJingTong() const { return jingtong_; }
    virtual void setJingTong(int v) { jingtong_ = v; }
    int getBaoLi() const { return baoli_; }
    virtual void setBaoLi(int v) { baoli_ = v; }
    int getHuiFu() const { return huifu_; }
    virtual void setHuiFu(int v) { huifu_ = v; }
    int getA() const { return a_; }
    virtual void setA(int v) { a_ = v; }
    int getANum() const { return aNum_; }
    virtual void setANum(int v) { aNum_ = v; }
    int getB() const { return b_; }
    virtual void setB(int v) { b_ = v; }
    int getBNum() const { return bNum_; }
    virtual void setBNum(int v) { bNum_ = v; }
    int getC() const { return c_; }
    virtual void setC(int v) { c_ = v; }
    int getCNum() const { return cNum_; }
    virtual void setCNum(int v) { cNum_ = v; }
    // The power rating and sell price the game uses are computed from the
    // attributes; the template's own figures stay readable here.
    int getStoredZhanLi() const { return zhanli_; }
    virtual void setZhanLi(int v) { zhanli_ = v; }
    int getStoredShouJia() const { return shoujia_; }
    virtual void setShouJia(int v) { shoujia_ = v; }
    float getJingLian() const { return jinglian_; }
    virtual void setJingLian(float v) { jinglian_ = v; }
    using SpriteBase::init;
    virtual bool init(Equip* templ);
    virtual void initType(Equip* templ);

    // The refinement won on the refining bar stopped at `percent` (0..100):
    // 1 at exactly 50, falling linearly to 0.3 at both ends.
    static float jinglianForPercent(float percent);
    // Refinement changes recompute the attributes; nothing is written.
    void jinglianUpgrade(float value);

    // naili * 0.8 + att + fangyu + baoji * 1.5 (+ 10 x the specials for
    // bujian 1), truncated.
    int getZhanLi() const;
    int getShouJia() const { return 2 * getZhanLi(); }
    // Gold for the next enhance level; 0 once the level is above 9.
    int getNextIntSifyMoeny() const;
    int getCurIntensifyMoeny() const { return 0; }

    // The n-th (from 1) attribute that is 1 or more, in display order; 0 if none.
    int getAttributeInt(bool unused, int n) const;
    // Name, then "\n" + label + ":" + value per listed attribute.
    std::string getAttributeText() const;
    // " " (or " \n" with newline) + label + ":" + value per listed attribute.
    std::string getAttributeText2(bool newline) const;
    // Only the n-th listed attribute, as getAttributeText2; "" when none.
    std::string getAttributeText3(bool newline, int n) const;

    // The icon: the grade frame armature with the item's picture on top.
    // nullptr when the icon armatures are not available.
    engine::Node* getIcon();
    engine::Node* getIconNode() const { return icon_.get(); }

    Equip* getTemplate() const { return templ_; }

    // Text-table keys of the attribute labels, in display order.
    static const char* const kLabelKeys[9];

private:
    // The nine attributes in display order.
    void attributes(int out[9]) const;

    int intensifyLevel_ = 0;
    int gradeLevel_ = 0;
    int pipei_ = 0;
    std::string name_;
    int bujian_ = 0;
    int naili_ = 0, att_ = 0, fangyu_ = 0, baoji_ = 0;
    int shuxing_ = 0;
    int jianshe_ = 0, quanneng_ = 0, jingtong_ = 0, baoli_ = 0, huifu_ = 0;
    int a_ = 0, aNum_ = 0, b_ = 0, bNum_ = 0, c_ = 0, cNum_ = 0;
    int zhanli_ = 0, shoujia_ = 0;
    float jinglian_ = 1.0f;
    Equip* templ_ = nullptr;
    engine::RefPtr<engine::Node> icon_;
};
