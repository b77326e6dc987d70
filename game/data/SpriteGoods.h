#pragma once
// A stack of goods (materials and consumables): the template from the
// design tables and the number of pieces in the stack.

#include <string>

#include "battle/SpriteBase.h"
#include "data/ReadData.h"

class SpriteGoods : public SpriteBase {
public:
    // One piece; nullptr when the template is null.
    static SpriteGoods* create(Goods* templ);

    void IntensifyUpgrade(int level) override {}
    void GradeUpgrade(int grade) override {}
    void updataPro(int value) override {}

    const std::string& getName() const { return name_; }
    virtual void setName(const std::string& v) { name_ = v; }
    const std::string& getShuoMing() const { return shuoming_; }
    virtual void setShuoMing(const std::string& v) { shuoming_ = v; }
    int getBuJian() const { return bujian_; }
    virtual void setBuJian(int v) { bujian_ = v; }
    int getShouJia() const { return shoujia_; }
    virtual void setShouJia(int v) { shoujia_ = v; }
    int getNum() const { return num_; }
    virtual void setNum(int v) { num_ = v; }
    using SpriteBase::init;
    virtual bool init(Goods* templ);
    virtual void initType(Goods* templ);

    // The description.
    std::string getAttributeText() const { return shuoming_; }
    // The goods armature playing the movement of this goods id; nullptr when
    // the armature is not available.
    engine::Node* getIcon();
    engine::Node* getIconNode() const { return icon_.get(); }

    Goods* getTemplate() const { return templ_; }

private:
    std::string name_;
    std::string shuoming_;
    int bujian_ = 0;
    int shoujia_ = 0;
    int num_ = 1;
    Goods* templ_ = nullptr;
    engine::RefPtr<engine::Node> icon_;
};
