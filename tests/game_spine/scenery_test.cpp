// Far, background and foreground layers; decorations; the transfer gate;
// the endless level pick.

#include <map>

#include "app/GameScene.h"
#include "battle/SpriteDecorate.h"
#include "battle/SpriteTransfer.h"
#include "engine/core/random.h"
#include "engine/render/layer_color.h"
#include "engine/render/sprite.h"
#include "map/LayerBg.h"
#include "map/LayerFar.h"
#include "map/LayerFg.h"
#include "map/ObjType.h"
#include "spine_env.h"

namespace {

// Covers the scenery around a battle: the scrolling layers, the decorations placed on them, the
// transfer gate and the pick of an endless level. Layers are moved by passing the battle layer's x
// to limitBound, and decorations are built from ObjType records like the one made here. Fades and
// armature movements advance only when the director is stepped, while actors also need
// logicUpdate, which the tests call by hand. The gate tests build a GameRun in the running scene
// and take it out again after each case.
ObjType* decoration(int type, int lay) {
    ObjType* d = ObjType::create();
    d->setType(type);
    d->setLay(lay);
    d->setPX(100);
    d->setPY(160);
    // Type 0 needs only a picture name; the other types used here wear an armature, so they need
    // its name, a starting movement and a scale.
    if (type == 0) {
        d->setImgName("tg1/c0_pine.png");
    } else {
        d->setAnimName("jar");
        d->setListName("idle");
        d->setSuoFang(1.f);
    }
    return d;
}

}  // namespace

class SceneryTest : public SpineEnvTest {};

// Copy i stands at i * 1280 + s, and one that has gone far enough off the left edge jumps ahead by
// three widths, 3840. At s = -1920 copy 0 would be at -1920 and moves to 1920, while copies 1 and
// 2 stay at -640 and 640. At -3840 all three have jumped and the starting row is back.
TEST_F(SceneryTest, FarCopiesLeapFrogAtHalfSpeed) {
    struct Case {
        float s, x0, x1, x2;
    } cases[] = {
        {0, 0, 1280, 2560},
        {-1920, 1920, -640, 640},
        {-3200, 640, 1920, -640},
        {-3840, 0, 1280, 2560},
    };
    for (const Case& c : cases) {
        float xs[3];
        LayerFar::copyPositions(c.s, 1280, xs);
        EXPECT_FLOAT_EQ(xs[0], c.x0) << c.s;
        EXPECT_FLOAT_EQ(xs[1], c.x1) << c.s;
        EXPECT_FLOAT_EQ(xs[2], c.x2) << c.s;
    }
    GameVariable::getInstance()->setBjName("far2.png");
    LayerFar* far = LayerFar::create(nullptr);
    ASSERT_NE(far, nullptr);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(far->getCopy(i), nullptr);
        // Anchored at the top left corner and placed at y 720, the design height, so the pictures
        // hang from the top of the screen.
        EXPECT_EQ(far->getCopy(i)->getPosition(), engine::Vec2(float(i) * 1280, 720));
        EXPECT_EQ(far->getCopy(i)->getAnchorPoint(), engine::Vec2(0, 1));
    }
    EXPECT_TRUE(errors_.empty());
    // The battle layer at -1000: copies placed for s = -500; the layer stays.
    far->limitBound(-1000);
    EXPECT_FLOAT_EQ(far->getCopy(0)->getPositionX(), -500);
    EXPECT_FLOAT_EQ(far->getCopy(1)->getPositionX(), 780);
    EXPECT_FLOAT_EQ(far->getCopy(2)->getPositionX(), 2060);
    EXPECT_FLOAT_EQ(far->getPositionX(), 0);
}

TEST_F(SceneryTest, BackgroundAndForegroundScrollWithTheBattleLayerAndTheOverlayStaysOnScreen) {
    LayerBg* bg = LayerBg::create(nullptr);
    LayerFg* fg = LayerFg::create(nullptr);
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(fg, nullptr);
    engine::LayerColor* blank = bg->getBlankScreen();
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->getContentSize(), engine::Size(1380, 820));
    EXPECT_EQ(blank->getOpacity(), 0);
    bg->limitBound(-1000);
    fg->limitBound(-1000);
    EXPECT_FLOAT_EQ(bg->getPositionX(), -1000);
    EXPECT_FLOAT_EQ(fg->getPositionX(), -1000);
    // The overlay is a child of the moving layer, so it is shifted the other way: 950 - 1000
    // leaves it at -50 on screen. Being 100 larger than the 1280 by 720 screen each way, it
    // reaches 50 past every edge.
    EXPECT_FLOAT_EQ(blank->getPositionX(), 950);
    EXPECT_FLOAT_EQ(blank->getPositionY(), -50);
}

TEST_F(SceneryTest, BlankScreenFadesOutOncePerBlackout) {
    LayerBg* bg = LayerBg::create(nullptr);
    scene_->addChild(bg);
    engine::LayerColor* blank = bg->getBlankScreen();
    // False blacks the screen out at once; true starts the fade back to clear.
    bg->setBlankSrceen(false);
    EXPECT_EQ(blank->getOpacity(), 255);
    EXPECT_FALSE(bg->isBlankFading());
    bg->setBlankSrceen(true);
    EXPECT_TRUE(bg->isBlankFading());
    auto& director = engine::Director::instance();
    for (int i = 0; i < 5; ++i) director.mainLoopStep(0.02f);
    const int mid = blank->getOpacity();
    EXPECT_LT(mid, 255);
    EXPECT_GT(mid, 0);
    // A second "true" does not restart the fade.
    bg->setBlankSrceen(true);
    // A restarted fade would be back near 255 here, so a value below mid shows that the first one
    // went on.
    director.mainLoopStep(0.02f);
    EXPECT_LT(blank->getOpacity(), mid);
    for (int i = 0; i < 15; ++i) director.mainLoopStep(0.02f);
    EXPECT_EQ(blank->getOpacity(), 0);
    // After a new blackout, "true" fades again.
    bg->setBlankSrceen(false);
    EXPECT_EQ(blank->getOpacity(), 255);
    bg->setBlankSrceen(true);
    // Sixteen steps of 0.02 s, so a whole fade has to fit into 0.32 s.
    for (int i = 0; i < 16; ++i) director.mainLoopStep(0.02f);
    EXPECT_EQ(blank->getOpacity(), 0);
}

TEST_F(SceneryTest, EachDecorationGoesToTheLayerOfItsDrawingLayer) {
    ASSERT_TRUE(engine::ArmatureLibrary::instance().loadResources("decoanim/jar/jar"));
    LayerBg* bg = LayerBg::create(nullptr);
    LayerFg* fg = LayerFg::create(nullptr);
    // Every record is offered to both layers, and each takes only its own: 0 goes to the
    // background, 1 to the foreground, and 2 to neither. This is why each list ends with one
    // entry.
    for (int lay : {0, 1, 2}) {
        ObjType* d = decoration(0, lay);
        bg->loadObj(d);
        fg->loadObj(d);
    }
    // A null record must be passed over without adding an entry or logging an error.
    bg->loadObj(nullptr);
    fg->loadObj(nullptr);
    ASSERT_EQ(bg->getDecorations().size(), 1u);
    ASSERT_EQ(fg->getDecorations().size(), 1u);
    EXPECT_EQ(bg->getDecorations().at(0)->getDecLay(), 0);
    EXPECT_EQ(bg->getDecorations().at(0)->getTag(), LayerBg::kTagDecoration);
    EXPECT_EQ(bg->getDecorations().at(0)->getLocalZOrder(), LayerBg::kZDecoration);
    EXPECT_EQ(fg->getDecorations().at(0)->getDecLay(), 1);
    EXPECT_EQ(fg->getDecorations().at(0)->getTag(), LayerFg::kTagDecoration);
    EXPECT_EQ(fg->getDecorations().at(0)->getLocalZOrder(), LayerFg::kZDecoration);
    // Calling front() is fine here because the message is built only when the check fails, and
    // then the list has an entry.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(SceneryTest, StaticPictureSitsOnItsCornerAndMirrorsInPlace) {
    ObjType* d = decoration(0, 0);
    SpriteDecorate* plain = SpriteDecorate::create(d);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(plain->getPosition(), engine::Vec2(100, 160));
    const float w = plain->getContentSize().width;
    EXPECT_GT(w, 0);
    // Flipping around the left corner would throw the picture to the left of x 100, so the
    // mirrored piece is moved right by its width and covers the same ground.
    d->setFanXiang(1);
    SpriteDecorate* mirrored = SpriteDecorate::create(d);
    EXPECT_FLOAT_EQ(mirrored->getScaleX(), -1);
    EXPECT_FLOAT_EQ(mirrored->getPositionX(), 100 + w);
}

TEST_F(SceneryTest, BreakablePieceTakesDamageAndPlaysItsBreakingMovement) {
    ASSERT_TRUE(engine::ArmatureLibrary::instance().loadResources("decoanim/jar/jar"));
    engine::RefPtr<ObjType> d(decoration(2, 0));  // used again after frames
    d->setFanXiang(1);
    d->setSuoFang(1.5f);
    d->setHP(0);
    SpriteDecorate* jar = SpriteDecorate::create(d.get());
    ASSERT_NE(jar, nullptr);
    ASSERT_NE(jar->getArmature(), nullptr);
    // Mirroring changes the sign of the x scale only; the size of 1.5 applies to both axes.
    EXPECT_FLOAT_EQ(jar->getArmature()->getScaleX(), -1.5f);
    EXPECT_FLOAT_EQ(jar->getArmature()->getScaleY(), 1.5f);
    EXPECT_EQ(jar->getArmature()->getCurrentMovementName(), "idle");
    EXPECT_FLOAT_EQ(jar->getPro()[SpriteBase::kProHP], 0);
    scene_->addChild(jar);
    // Hit points 0: the first blow breaks it, even one of no damage.
    jar->hurtBy(nullptr);
    EXPECT_EQ(jar->getTintValue(), SpriteBase::kHurtTintFrames);
    // The breaking movement is the idle one's name with an "a" added. The piece stays logged in
    // until that movement has played to its end.
    EXPECT_EQ(jar->getArmature()->getCurrentMovementName(), "idlea");
    EXPECT_TRUE(jar->getIsLogin());
    auto& director = engine::Director::instance();
    // Both steps are needed: the director advances the armature, and logicUpdate lets the piece
    // notice the end and leave. The cap of 300 frames keeps a piece that never breaks from hanging
    // the test.
    for (int i = 0; i < 300 && jar->getIsLogin(); ++i) {
        jar->logicUpdate(0.02f);
        director.mainLoopStep(0.02f);
    }
    EXPECT_FALSE(jar->getIsLogin());
    EXPECT_FALSE(jar->isVisible());

    // With 10 hit points the same blow without an attacker leaves the piece standing and still
    // idle.
    d->setHP(10);
    SpriteDecorate* sturdy = SpriteDecorate::create(d.get());
    sturdy->hurtBy(nullptr);
    EXPECT_EQ(sturdy->getArmature()->getCurrentMovementName(), "idle");
    EXPECT_TRUE(sturdy->getIsLogin());
}

TEST_F(SceneryTest, TransferGateTriggersUnderThirtyPoints) {
    // The distance counts on either side of the hero and has to be strictly below 30: 29.9 and
    // -29.5 trigger the gate, exactly 30 does not.
    for (auto [distance, used] : {std::pair{29.9f, true}, std::pair{30.f, false}, std::pair{-29.5f, true}}) {
        GameRun* run = makeRun();
        FixtureHero* hero = FixtureHero::create(1000);
        run->addHero(hero, true);
        SpriteTransfer* gate = SpriteTransfer::create(run);
        ASSERT_NE(gate, nullptr);
        EXPECT_FALSE(gate->isVisible());
        run->addChild(gate, GameRun::kZTransfer);
        gate->setPositionX(1000 + distance);
        gate->setState(1);
        EXPECT_TRUE(gate->isVisible());
        EXPECT_TRUE(gate->getIsActivate());
        // The trigger is tested from state 2; a hero in reach moves the gate on to state 3,
        // otherwise it stays in 2.
        gate->setState(2);
        gate->logicUpdate(0.02f);
        EXPECT_EQ(gate->getCurState(), used ? 3 : 2) << distance;
        run->removeFromParent();
    }
}

TEST_F(SceneryTest, GateAppearsAheadOfTheHeroOrBehindItNearTheEnd) {
    // Set before makeRun, because the controller has a gate only in this fighting type; with type
    // 0 at the end getTransfer gives null.
    GlobalsData::_curFightingType = 2;
    GameScene::limitRect = {0, 0, 3000, 720};
    // The gate goes 120 ahead of the hero, or 120 behind if that would leave the 3000 wide field.
    // From 2960 facing right, 3080 is outside, so it lands at 2840; from 30 facing left, -90 is
    // outside, so it lands at 150.
    struct Case {
        float x;
        int dir;
        float gateX;
    } cases[] = {{1000, 1, 1120}, {1000, -1, 880}, {2960, 1, 2840}, {30, -1, 150}};
    for (const Case& c : cases) {
        GameRun* run = makeRun();
        ASSERT_NE(run->getTransfer(), nullptr);
        EXPECT_EQ(run->getTransfer()->getLocalZOrder(), GameRun::kZTransfer);
        FixtureHero* hero = FixtureHero::create(c.x);
        hero->setDir(c.dir);
        run->addHero(hero, true);
        run->showTransfer();
        EXPECT_FLOAT_EQ(run->getTransfer()->getPositionX(), c.gateX) << c.x;
        EXPECT_FLOAT_EQ(run->getTransfer()->getPositionY(), 280);
        // The gate faces against the hero's direction, even when it was put behind.
        EXPECT_EQ(run->getTransfer()->getDir(), -c.dir);
        EXPECT_EQ(run->getTransfer()->getCurState(), 1);
        run->removeFromParent();
    }
    GlobalsData::_curFightingType = 0;
    EXPECT_EQ(makeRun()->getTransfer(), nullptr);
}

TEST_F(SceneryTest, EndlessPickNeverGivesFiveOrElevenAndZeroTwiceAsOften) {
    // A fixed seed makes the draws repeat, so the tolerance below cannot fail by chance from run
    // to run.
    engine::Random::seed(20261230);
    std::map<int, int> counts;
    const int draws = 150000;
    for (int i = 0; i < draws; ++i) ++counts[GameScene::endlessLevelFor(engine::Random::next())];
    EXPECT_EQ(counts.count(5), 0u);
    EXPECT_EQ(counts.count(11), 0u);
    // Levels 0 to 15 are sixteen, less 5 and 11.
    EXPECT_EQ(counts.size(), 14u);
    // Thirteen levels take one share and level 0 takes two, fifteen in all. With 150000 draws a
    // share is 10000, so level 0 should come near 20000 and the others near 10000, each within
    // 800.
    const double each = draws / 15.0;
    for (auto [level, n] : counts) {
        EXPECT_GE(level, 0);
        EXPECT_LE(level, 15);
        EXPECT_NEAR(n, level == 0 ? 2 * each : each, each * 0.08) << level;
    }
}
