/*
 * Builds a goods item from its template and shows its picture. Unlike equipment, nothing is
 * computed: initType copies the template's values as they are.
 */
#include "data/SpriteGoods.h"

#include "engine/armature/armature.h"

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

// Resets the stack to one piece, so a different count must be set afterwards. The template pointer
// is kept, not owned.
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

engine::Node* SpriteGoods::getIcon() {
    engine::Armature* picture = engine::Armature::create("goodsAnimation");
    if (!picture) return nullptr;
    // The object id set by initType doubles as the movement name.
    picture->play(getObjId());
    if (icon_) icon_->removeFromParent();
    icon_ = engine::RefPtr<engine::Node>(picture);
    addChild(picture);
    return picture;
}
