/*
 * Grows a template's base numbers into an owned item's nine attributes and derives power, enhance
 * cost, text and icon from the result. Both factories run initType before initData, which reaches
 * initProperty, so the attributes are ready when the item is handed out. The three upgrade methods
 * change one factor and run initProperty again. Power, cost and text read the grown values, not
 * the template's.
 */
#include "data/SpriteEquip.h"

#include <cmath>
#include <limits>

#include "data/GameData.h"
#include "data/Tools.h"
#include "engine/armature/armature.h"

namespace {

// Truncation toward zero; values outside the int range (only reachable with
// absurd table values) saturate instead of being undefined.
int truncToInt(float v) {
    // NaN needs its own test: both comparisons below are false for it, and the cast would be
    // undefined.
    if (std::isnan(v)) return 0;
    // 2147483520 is the largest float below 2^31; the next one up no longer fits an int.
    if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// separator + label + ":" + value (appends, avoiding temporaries).
std::string attributeLine(const char* sep, const char* labelKey, int value) {
    std::string line(sep);
    line += Tools::getUTF8String(labelKey);
    line += ':';
    line += Tools::intToString(value);
    return line;
}

}  // namespace

// Entry i labels slot i of attributes(), so the two orders must change together.
const char* const SpriteEquip::kLabelKeys[9] = {"naili",    "gongji",    "fangyu", "baoji", "jianshe",
                                                "quanneng", "zhuanjing", "baoli",  "huifu"};

SpriteEquip* SpriteEquip::create(Equip* templ) {
    if (!templ) return nullptr;
    auto* item = new SpriteEquip();
    if (!item->init(templ)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

// Does not go through init(templ), because initData would then run before the caller's levels are
// in place.
SpriteEquip* SpriteEquip::create(Equip* templ, int intensifyLevel, int gradeLevel, float jinglian) {
    if (!templ) return nullptr;
    auto* item = new SpriteEquip();
    item->initType(templ);
    // These assignments must follow initType, which resets both levels, and precede initData,
    // which multiplies by them.
    item->intensifyLevel_ = intensifyLevel;
    item->gradeLevel_ = gradeLevel;
    item->jinglian_ = jinglian;
    if (!item->SpriteBase::init()) {
        item->release();
        return nullptr;
    }
    item->initData();
    item->initView();
    item->autorelease();
    return item;
}

bool SpriteEquip::init(Equip* templ) {
    if (!templ || !SpriteBase::init()) return false;
    initType(templ);
    initData();
    initView();
    return true;
}

// Keeps the template pointer as well as copying from it: initProperty reads the base values
// through it on each recompute, so the template must outlive the item. The refinement is left as
// it was.
void SpriteEquip::initType(Equip* templ) {
    templ_ = templ;
    setClassId(kClassEquip);
    setObjId(templ->id);
    gradeLevel_ = templ->gradelevel;
    pipei_ = templ->pipei;
    name_ = templ->name;
    bujian_ = templ->bujian;
    shuxing_ = templ->shuxing;
    intensifyLevel_ = 0;
    a_ = templ->a;
    aNum_ = templ->a_num;
    b_ = templ->b;
    bNum_ = templ->b_num;
    c_ = templ->c;
    cNum_ = templ->c_num;
    zhanli_ = templ->zhanli;
    shoujia_ = templ->shoujia;
}

void SpriteEquip::initData() { initProperty(); }

// Starts from the template's base values each time, so repeated calls do not compound, but numbers
// stored through the attribute setters are overwritten. Without a template the attributes stay
// unchanged.
void SpriteEquip::initProperty() {
    if (!templ_) return;
    float c, d;
    if (bujian_ == 0) {
        c = 0.2f;
        d = 0.5f;
    } else if (bujian_ == 1) {
        // With both rates 0, level and grade have no effect on this kind; only the refinement
        // scales it.
        c = 0.0f;
        d = 0.0f;
    } else {
        c = 0.25f;
        d = 0.3f;
    }
    // For bujian 0 at level 5 and grade 2, e is 2 and f is 2, so a base of 10 at refinement 1
    // grows to 40.
    const float e = 1.0f + static_cast<float>(intensifyLevel_) * c;
    const float f = 1.0f + static_cast<float>(gradeLevel_) * d;
    const float j = jinglian_;
    // One multiplication per step, each rounded to float, in this order.
    auto grow = [&](int base) {
        float v = static_cast<float>(base);
        v = v * e;
        v = v * f;
        v = v * j;
        return truncToInt(v);
    };
    naili_ = grow(templ_->naili);
    att_ = grow(templ_->att);
    fangyu_ = grow(templ_->fangyu);
    baoji_ = grow(templ_->baoji);
    jianshe_ = grow(templ_->jianshe);
    quanneng_ = grow(templ_->quanneng);
    jingtong_ = grow(templ_->jingtong);
    baoli_ = grow(templ_->baoli);
    huifu_ = grow(templ_->huifu);
}

// Recomputes before calling equipUpgrade, so GameData receives the item with its new attributes.
void SpriteEquip::IntensifyUpgrade(int level) {
    intensifyLevel_ = level;
    initProperty();
    GameData::getInstance()->equipUpgrade(this);
}

void SpriteEquip::GradeUpgrade(int grade) {
    gradeLevel_ = grade;
    initProperty();
    GameData::getInstance()->equipUpgrade(this);
}

// Both slopes mirror each other around 50: 25 and 75 each give 0.3 + 25 * 0.7 / 50 = 0.65.
float SpriteEquip::jinglianForPercent(float p) {
    if (p < 50.f) return 0.3f + p * 0.7f / 50.f;
    if (p > 50.f) return 0.3f + (100.f - p) * 0.7f / 50.f;
    return 1.0f;
}

void SpriteEquip::jinglianUpgrade(float value) {
    jinglian_ = value;
    initProperty();
}

// Naili 10, att 5, fangyu 4 and baoji 3 give 8 + 5 + 4 + 4.5 = 21.5, returned as 21.
int SpriteEquip::getZhanLi() const {
    float p = static_cast<float>(naili_) * 0.8f;
    p = p + static_cast<float>(att_);
    p = p + static_cast<float>(fangyu_);
    p = p + static_cast<float>(baoji_) * 1.5f;
    if (bujian_ == 1) {
        // The first cast widens the whole sum to 64 bits, so adding five large ints cannot
        // overflow.
        long long specials =
            10LL * (static_cast<long long>(jianshe_) + jingtong_ + baoli_ + huifu_ + quanneng_);
        p = p + static_cast<float>(specials);
    }
    return truncToInt(p);
}

// The price is 2.5 times the power, cut to an integer, then raised by half of that per level.
// Power 101 at level 3 gives 252, times 2.5, so 630.
int SpriteEquip::getNextIntSifyMoeny() const {
    if (intensifyLevel_ > 9) return 0;
    const int q = static_cast<int>((10LL * getZhanLi()) / 4);
    float cost = 1.0f + 0.5f * static_cast<float>(intensifyLevel_);
    cost = cost * static_cast<float>(q);
    return truncToInt(cost);
}

void SpriteEquip::attributes(int out[9]) const {
    out[0] = naili_;
    out[1] = att_;
    out[2] = fangyu_;
    out[3] = baoji_;
    out[4] = jianshe_;
    out[5] = quanneng_;
    out[6] = jingtong_;
    out[7] = baoli_;
    out[8] = huifu_;
}

// The counter advances only for values of 1 or more, because && skips ++seen otherwise. With 0, 7,
// 0, 3 in the first slots, n = 2 returns 3; n below 1 matches nothing and gives 0.
int SpriteEquip::getAttributeInt(bool, int n) const {
    int v[9];
    attributes(v);
    int seen = 0;
    for (int i = 0; i < 9; ++i)
        if (v[i] >= 1 && ++seen == n) return v[i];
    return 0;
}

std::string SpriteEquip::getAttributeText() const {
    int v[9];
    attributes(v);
    std::string text = name_;
    for (int i = 0; i < 9; ++i)
        if (v[i] >= 1) text += attributeLine("\n", kLabelKeys[i], v[i]);
    return text;
}

// The separator precedes each entry, so a non-empty result starts with a space even before the
// first attribute.
std::string SpriteEquip::getAttributeText2(bool newline) const {
    int v[9];
    attributes(v);
    const char* sep = newline ? " \n" : " ";
    std::string text;
    for (int i = 0; i < 9; ++i)
        if (v[i] >= 1) text += attributeLine(sep, kLabelKeys[i], v[i]);
    return text;
}

std::string SpriteEquip::getAttributeText3(bool newline, int n) const {
    int v[9];
    attributes(v);
    const char* sep = newline ? " \n" : " ";
    int seen = 0;
    for (int i = 0; i < 9; ++i)
        if (v[i] >= 1 && ++seen == n) return attributeLine(sep, kLabelKeys[i], v[i]);
    return "";
}

// Builds a new icon on each call and replaces the previous one. If the frame cannot be created,
// the old icon stays; if only the picture is missing, the bare frame is used.
engine::Node* SpriteEquip::getIcon() {
    engine::Armature* frame = engine::Armature::create("uianmation");
    if (!frame) return nullptr;
    // Clamped to 0..4, so the movement name stays within ui-1 to ui-5.
    const int grade = gradeLevel_ < 0 ? 0 : gradeLevel_ > 4 ? 4 : gradeLevel_;
    frame->play("ui-" + std::to_string(grade + 1));
    if (engine::Armature* picture = engine::Armature::create("iconAnimation")) {
        picture->play(getObjId());
        frame->addChild(picture, 20);
    }
    if (icon_) icon_->removeFromParent();
    icon_ = engine::RefPtr<engine::Node>(frame);
    addChild(frame);
    return frame;
}
