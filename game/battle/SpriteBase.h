#pragma once
// Common base of everything on the battle field and of the owned items
// (equipment and goods). For now it carries what items need: identity
// (class id, object id), facing, the 20-float attribute block and the
// item-related virtual hooks. The actor machinery (armature, states, hit
// boxes, freezing, pausing) grows here with the battle code.

#include <string>

#include "app/NodeBase.h"
#include "engine/render/sprite.h"

class SpriteBase : public engine::Sprite, public NodeBase {
public:
    // Class ids.
    enum ClassKind {
        kClassHero = 0,
        kClassEnemy = 1,
        kClassField = 2,
        kClassWave = 3,
        kClassBoss = 4,
        kClassHeroSkill = 5,
        kClassBossSkill = 6,
        kClassDrop = 7,
        kClassEquip = 9,
        kClassGoods = 10,
    };
    // The attribute block: 20 floats, indices 0..18 used.
    static constexpr int kProCount = 20;
    enum ProIndex {
        kProLevel = 0,
        kProHP = 1,
        kProMaxHP = 2,
        kProMP = 3,
        kProMaxMP = 4,
        kProAtt = 5,
        kProFangYu = 6,
        kProDefRate = 7,
        kProBaoJi = 8,
        kProBaoJiRate = 9,
        kProNextExp = 10,
        kProShuXing = 11,
        kProJianShe = 12,
        kProQuanNeng = 13,
        kProJingTong = 14,
        kProBaoLi = 15,
        kProHuiFu = 16,
        kProHurt1 = 17,
        kProHurt2 = 18,
    };

    bool init() override { return engine::Sprite::init(); }
    // Calls initProperty(), then faces right.
    virtual void initData();
    virtual void initView() {}
    virtual void initProperty() {}
    // Item hooks; actors and goods leave them empty.
    virtual void IntensifyUpgrade(int level) {}
    virtual void GradeUpgrade(int grade) {}
    virtual void updataPro(int value) {}
    void refreshData() override {}
    void breakData() override {}

    int getClassId() const { return classId_; }
    void setClassId(int id) { classId_ = id; }
    int getObjId() const { return objId_; }
    void setObjId(int id) { objId_ = id; }
    int getDir() const { return dir_; }
    void setDir(int dir) { dir_ = dir; }

    // The attribute block; allocated and owned by the subclass (nullptr for
    // objects that have none, such as items).
    float* getPro() const { return pro_; }

protected:
    float* pro_ = nullptr;

private:
    int classId_ = 0;
    int objId_ = 0;
    int dir_ = 1;
};
