#include "data/SpriteGoods.h"

SpriteGoods* SpriteGoods::create(Goods* templ) {
    if (!templ) return nullptr;
    auto* item = new SpriteGoods();
    if (!item->init(templ)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool SpriteGoods::init(Goods* templ) {
    if (!templ || !SpriteBase::init()) return false;
    initType(templ);
    return true;
}

void SpriteGoods::initType(Goods* templ) {
    templ_ = templ;
    setClassId(kClassGoods);
    setObjId(templ->id);
    name_ = templ->name;
    shuoming_ = templ->shuoming;
    bujian_ = templ->bujian;
    shoujia_ = templ->shoujia;
    num_ = 1;
}
