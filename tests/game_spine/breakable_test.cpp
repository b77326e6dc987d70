// Blows against the breakable scenery through the background and foreground
// layers, with a real hero in the middle of its first attack movement.

#include <cmath>

#include "battle/SpriteDecorate.h"
#include "battle/SpriteHero.h"
#include "map/LayerBg.h"
#include "map/LayerFg.h"
#include "map/ObjType.h"
#include "spine_env.h"

namespace {

ObjType* piece(int type, float x, int hp) {
    ObjType* d = ObjType::create();
    d->setType(type);
    d->setPX(x);
    d->setPY(160);
    d->setHP(hp);
    d->setSuoFang(1.f);
    if (type == 0) {
        d->setImgName("tg1/c0_pine.png");
    } else {
        d->setAnimName("jar");
        d->setListName("idle");
    }
    return d;
}

}  // namespace

class BreakableTest : public SpineEnvTest {
protected:
    void SetUp() override {
        SpineEnvTest::SetUp();
        ASSERT_TRUE(engine::ArmatureLibrary::instance().loadResources("decoanim/jar/jar"));
        hero_ = SpriteHero::create(0);
        ASSERT_NE(hero_, nullptr);
        hero_->setPosition({1000, 160});
        hero_->setDir(1);
        // Into the first attack movement until its attack box shows.
        engine::Armature* arm = hero_->getArmature();
        ASSERT_NE(arm, nullptr);
        arm->play("attack1", 0);
        for (int i = 0; i < 40 && hero_->getContactRects(true).empty(); ++i) arm->update(0.02f);
        ASSERT_FALSE(hero_->getContactRects(true).empty());
        attack_ = hero_->getContactRects(true).front();
    }
    void TearDown() override {
        hero_ = nullptr;
        SpineEnvTest::TearDown();
    }
    // x of a piece standing inside the attack box.
    float inside() const { return attack_.getMidX() - 10; }

    SpriteHero* hero_ = nullptr;
    engine::Rect attack_;
};

TEST_F(BreakableTest, OnlyVisibleBreakablePiecesInReachAreHit) {
    LayerBg* bg = LayerBg::create(nullptr);
    const float hp = 1000;
    bg->loadObj(piece(2, inside(), int(hp)));         // hit
    bg->loadObj(piece(1, inside(), int(hp)));         // animated: never tested
    bg->loadObj(piece(2, inside() + 3000, int(hp)));  // out of reach
    bg->loadObj(piece(2, inside(), int(hp)));         // hidden below
    auto& decs = bg->getDecorations();
    ASSERT_EQ(decs.size(), 4u);
    decs.at(3)->setVisible(false);
    ASSERT_TRUE(hero_->isAttContact(decs.at(0)));
    bg->attCollision(hero_);
    const float att = hero_->getPro()[SpriteBase::kProAtt];
    ASSERT_GT(att, 0);
    const float lost = hp - decs.at(0)->getPro()[SpriteBase::kProHP];
    // A critical blow doubles.
    EXPECT_TRUE(std::fabs(lost - att) < 0.01f || std::fabs(lost - 2 * att) < 0.01f) << lost << " " << att;
    EXPECT_EQ(decs.at(0)->getTintValue(), SpriteBase::kHurtTintFrames);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(decs.at(i)->getTintValue(), 0) << i;
    bg->attCollision(nullptr);  // nothing
}

TEST_F(BreakableTest, BrokenPiecesTakeHitsInTheForegroundUntilTheyLeaveTheStage) {
    LayerBg* bg = LayerBg::create(nullptr);
    LayerFg* fg = LayerFg::create(nullptr);
    ObjType* back = piece(2, inside(), 1);
    ObjType* front = piece(2, inside(), 1);
    front->setLay(1);
    bg->loadObj(back);
    fg->loadObj(front);
    SpriteDecorate* b = bg->getDecorations().at(0);
    SpriteDecorate* f = fg->getDecorations().at(0);
    bg->attCollision(hero_);
    fg->attCollision(hero_);
    EXPECT_TRUE(b->isDying());
    EXPECT_TRUE(f->isDying());
    b->setTintValue(0);
    f->setTintValue(0);
    // Breaking: the background piece is dead and is skipped, the foreground
    // one is still on stage and still flashes.
    bg->attCollision(hero_);
    fg->attCollision(hero_);
    EXPECT_EQ(b->getTintValue(), 0);
    EXPECT_EQ(f->getTintValue(), SpriteBase::kHurtTintFrames);
    f->setIsLogin(false);
    f->setTintValue(0);
    fg->attCollision(hero_);
    EXPECT_EQ(f->getTintValue(), 0);
}
