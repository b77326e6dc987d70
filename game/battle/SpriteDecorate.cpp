/*
 * Turns a map record into a scenery actor and takes a breakable one through damage to its
 * disappearance. Building has a fixed order: initType copies the record, then initData and
 * initView work from that copy to set the hit points and to load a texture or an armature. A blow
 * enters at hurtBy, which gets its strength from blowDamage and calls doDie once the hit points
 * run out. The name of the breaking movement doubles as the dying flag that logicUpdate watches.
 */
#include "battle/SpriteDecorate.h"

#include "battle/SpriteHero.h"
#include "battle/SpriteHeroSkill.h"
#include "engine/armature/armature.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/texture.h"
#include "map/ObjType.h"

SpriteDecorate* SpriteDecorate::create(ObjType* record) {
    auto* piece = new SpriteDecorate();
    if (!piece->init(record)) {
        piece->release();
        return nullptr;
    }
    piece->autorelease();
    return piece;
}

bool SpriteDecorate::init(ObjType* record) {
    if (!record || !SpriteBase::init()) return false;
    initType(record);
    initData();
    initView();
    return true;
}

void SpriteDecorate::initType(ObjType* record) {
    setPosition({record->getPX(), record->getPY()});
    setContentSize({record->getPWidth(), record->getPHeight()});
    _decImgName = record->getImgName();
    _decType = record->getType();
    _decLay = record->getLay();
    _decClearing = record->getClearing();
    _decAnimName = record->getAnimName();
    _decListName = record->getListName();
    _decFanXiang = record->getFanXiang();
    _decSuoFang = record->getSuoFang();
    _decHP = record->getHP();
    _decMoney = record->getMoney();
    _decGoods = record->getGoods();
    setScriptType(record->getScriptType());
    setScriptId(record->getScriptId());
}

void SpriteDecorate::initData() {
    _proData.fill(0.f);
    // Points into this object's own array, so it must not be freed.
    pro_ = _proData.data();
    if (_decType == kBreakable) pro_[kProHP] = pro_[kProMaxHP] = float(_decHP);
    SpriteBase::initData();
}

void SpriteDecorate::initView() {
    if (_decType == kImage) {
        setAnchorPoint({0.f, 0.f});
        engine::Texture* texture = engine::TextureCache::instance().addImage(_decImgName);
        if (!texture) {
            engine::logError("decoration picture %s could not be loaded", _decImgName.c_str());
            return;
        }
        engine::Size size = texture->getContentSize();
        initWithTexture(texture, {0.f, 0.f, size.width, size.height}, false);
        setAnchorPoint({0.f, 0.f});
        if (_decFanXiang == 1) {
            // Mirrored about its own left edge, then moved back into place.
            setScaleX(-1.f);
            // At x 100 with a picture 64 wide, the flip alone would cover 36 to 100; moving to 164
            // puts it back over 100 to 164.
            setPositionX(getPositionX() + size.width);
        }
        return;
    }
    if (!addArmature(_decAnimName)) return;
    getArmature()->play(_decListName);
    const float s = _decSuoFang;
    getArmature()->setScaleX(_decFanXiang == 1 ? -s : s);
    getArmature()->setScaleY(s);
}

// A hero in states 18 to 21 strikes with skills 0 to 3, so state 20 reads skill 2; other states
// use the plain attack value. A skill effect is charged with its owner's figures. Any other
// attacker, or null, yields 0 for both results.
float SpriteDecorate::blowDamage(SpriteBase* attacker, float* critRate) {
    float damage = 0.f;
    *critRate = 0.f;
    if (!attacker) return 0.f;
    if (attacker->getClassId() == kClassHero) {
        auto* hero = static_cast<SpriteHero*>(attacker);
        const int state = hero->getCurState();
        if (state >= 18 && state <= 21)
            damage = hero->getSkillAttCount(state - 18);
        else if (hero->getPro())
            damage = hero->getPro()[kProAtt];
        if (hero->getPro()) *critRate = hero->getPro()[kProBaoJiRate];
    }
    if (attacker->getClassId() == kClassHeroSkill) {
        auto* skill = static_cast<SpriteHeroSkill*>(attacker);
        if (auto* hero = static_cast<SpriteHero*>(skill->getOwner())) {
            damage += hero->getSkillAttCount(skill->getSkillIndex());
            if (hero->getPro()) *critRate = hero->getPro()[kProBaoJiRate];
        }
    }
    return damage;
}

void SpriteDecorate::hurtBy(SpriteBase* attacker) {
    float critRate = 0.f;
    float damage = blowDamage(attacker, &critRate);
    // The rate is a fraction: 0.25 doubles the damage on draws below 25.
    if (float(engine::Random::next() % 100) < critRate * 100.f) damage *= 2.f;
    pro_[kProHP] -= damage;
    if (pro_[kProHP] <= 0.f) doDie();
    setTintValue(kHurtTintFrames);
}

void SpriteDecorate::doDie() {
    // Further blows during the breaking movement stop here; otherwise a second "a" would be added
    // to the name.
    if (isDying()) return;
    engine::Armature* arm = getArmature();
    if (!arm) {
        setVisible(false);
        setIsLogin(false);
        return;
    }
    _dieMovement = arm->getCurrentMovementName() + "a";
    if (!arm->play(_dieMovement, 0)) {
        // No breaking movement: gone at once.
        setVisible(false);
        setIsLogin(false);
    }
}

bool SpriteDecorate::logicUpdate(float dt) {
    SpriteBase::logicUpdate(dt);
    if (isDying() && getIsLogin()) {
        engine::Armature* arm = getArmature();
        // The login flag limits this to one pass, and the name check makes sure it is the breaking
        // movement that has finished.
        if (!arm || (arm->getCurrentMovementName() == _dieMovement && arm->isComplete())) {
            setVisible(false);
            setIsLogin(false);
        }
    }
    return true;
}
