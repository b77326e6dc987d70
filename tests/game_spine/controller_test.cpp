// The battle controller with fixture records and a stand-in hero: fields in
// order, waves by number, activation thresholds, the activation pan, the
// camera clamp, winning and losing.

#include <cmath>

#include "battle/SpriteField.h"
#include "battle/SpriteWave.h"
#include "engine/tilemap/tile_map.h"
#include "map/LayerMap.h"
#include "spine_env.h"

namespace {

// A map `width` points wide and 720 high holding the given object layers.
std::string mapXml(int widthTiles, const std::string& groups) {
    // Tiles are 40 by 40 points, so 150 tiles make a map 6000 wide and the 18 rows make 720.
    // `groups` is pasted in as it stands and must be complete objectgroup elements.
    return "<?xml version=\"1.0\"?><map version=\"1.8\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" width=\"" +
           std::to_string(widthTiles) +
           "\" height=\"18\" tilewidth=\"40\" tileheight=\"40\" infinite=\"0\">" + groups + "</map>";
}

// The property 0type carries the field's order number, which getFType() returns later. y and
// height are fixed so that a field spans the full 720 points.
std::string field(int type, float x, float w) {
    return "<object x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" + std::to_string(w) +
           "\" height=\"720\"><properties><property name=\"0type\" type=\"int\" value=\"" +
           std::to_string(type) + "\"/></properties></object>";
}

LayerMap* loadMap(const std::string& xml) {
    auto* tmx = engine::tilemap::TileMap::createWithXml(xml, "tg1/test.tmx");
    EXPECT_NE(tmx, nullptr);
    return LayerMap::createWithTileMap(tmx);
}

// Gives a field one wave that never activates, so it stays active.
void holdField(SpriteField* f) {
    // A wave activates when hero x - wave x is at most its activation value, so at -99999 the hero
    // would have to stand at x -99999. The record carries the field's own type because loadObj()
    // leaves out waves of other fields. Without a wave the field would finish as soon as it is
    // activated.
    engine::RefVector<ObjItem> records;
    records.pushBack(makeEmptyWave(f->getFType(), 0, 0, -99999));
    f->loadObj(records);
}

// Stands in for the scene, which sets both statics from the map size. Activating or finishing a
// field changes limitRect, so loops that activate a field in each case set them again each time.
void setWorld(float w, float h) {
    GameScene::_MapContenSize = {w, h};
    GameScene::limitRect = {0, 0, w, h};
}

}  // namespace

class ControllerTest : public SpineEnvTest {};

TEST_F(ControllerTest, FieldsAreTakenByOrderNumberNotMapOrder) {
    // The map lists field 1 first and the hero at 100 stands inside it, yet field 0 at 3000 has to
    // be taken. Going by map order or by the nearest field would give x 0 and fail.
    LayerMap* map = loadMap(mapXml(
        150, "<objectgroup name=\"field\">" + field(1, 0, 1280) + field(0, 3000, 1280) + "</objectgroup>"));
    ASSERT_NE(map, nullptr);
    setWorld(6000, 720);
    GameRun* run = makeRun();
    run->loadObj(map);
    run->addHero(FixtureHero::create(100), true);
    frame(run);
    ASSERT_NE(run->getCurField(), nullptr);
    EXPECT_EQ(run->getCurField()->getFType(), 0);
    EXPECT_EQ(run->getCurField()->getPos().x, 3000);
}

TEST_F(ControllerTest, AFieldNoWiderThanItsActivationInsetIsLeftOut) {
    // Its activation zone would be empty: it could never start and the level
    // would never end.
    setWorld(6000, 720);
    GameRun* run = makeRun();
    // The first 300 points of a field do not activate it. A width of 300 leaves a zone of 0 points
    // and is refused, 301 leaves 1 point and is accepted. A refusal is a null pointer together
    // with a logged error.
    struct Case {
        float width;
        bool made;
    } cases[] = {{0.f, false}, {-20.f, false}, {300.f, false}, {301.f, true}, {1280.f, true}};
    for (const Case& c : cases) {
        errors_.clear();
        SpriteField* f = SpriteField::create(run, makeRecord(2, 2000, 0, c.width, 720, 0));
        EXPECT_EQ(f != nullptr, c.made) << c.width;
        EXPECT_EQ(errors_.empty(), c.made) << c.width;
    }
}

TEST_F(ControllerTest, WavesRunByTheirNumberAndTheLastOneFinishesTheField) {
    setWorld(4000, 720);
    GameRun* run = makeRun();
    engine::RefVector<ObjItem> records;
    // The records come as 2, then another field's, then 1, so the later checks tell sorting by
    // number from keeping the list's order. No hero and no frame take part: doNextWave() is called
    // by hand.
    records.pushBack(makeEmptyWave(0, 2, 500, 5000));
    records.pushBack(makeEmptyWave(1, 0, 500, 5000));  // another field's
    records.pushBack(makeEmptyWave(0, 1, 500, 5000));
    SpriteField* f = SpriteField::create(run, makeRecord(2, 0, 0, 1280, 720, 0));
    ASSERT_NE(f, nullptr);
    run->addChild(f);
    run->getObjVector().pushBack(f);
    f->loadObj(records);
    ASSERT_EQ(f->getWaves().size(), 2u);
    run->setCurField(f);
    f->activateField();
    EXPECT_EQ(GameScene::limitRect, engine::Rect(0, 0, 1280, 720));
    f->doNextWave();
    ASSERT_NE(f->getCurWave(), nullptr);
    EXPECT_EQ(f->getCurWave()->getWaveTypeId(), 1);
    EXPECT_EQ(f->getWaveCount(), 1);
    f->doNextWave();
    ASSERT_NE(f->getCurWave(), nullptr);
    EXPECT_EQ(f->getCurWave()->getWaveTypeId(), 2);
    f->doNextWave();
    // Out of waves: the controller finished the field and looked for the next.
    EXPECT_EQ(f->getCurWave(), nullptr);
    EXPECT_EQ(f->getCurState(), SpriteField::kFinished);
    EXPECT_FALSE(f->getIsLogin());
    EXPECT_EQ(run->getCurField(), nullptr);
}

TEST_F(ControllerTest, WaveActivatesWhenTheHeroIsWithinItsThreshold) {
    struct Case {
        // Activation needs heroOffset <= activation. With the wave at 1000 and a value of -200,
        // the hero must be at 800 or further left: 900 is too far right, 800 and 750 start the
        // wave.
        float activation, heroOffset;  // hero x - wave x
        bool activates;
    } cases[] = {
        {0.f, -10.f, true},      {0.f, 0.f, true},       {0.f, 1.f, false},
        {-200.f, -100.f, false}, {-200.f, -200.f, true}, {-200.f, -250.f, true},
    };
    for (const Case& c : cases) {
        setWorld(4000, 720);
        GameRun* run = makeRun();
        const float waveX = 1000;
        run->addHero(FixtureHero::create(waveX + c.heroOffset), true);
        SpriteField* f = SpriteField::create(run, makeRecord(2, 0, 0, 4000, 720, 0));
        engine::RefVector<ObjItem> records;
        records.pushBack(makeEmptyWave(0, 0, waveX, c.activation));
        f->loadObj(records);
        run->addChild(f);
        run->getObjVector().pushBack(f);
        run->setCurField(f);
        f->activateField();
        f->doNextWave();
        // The field lets go of an activated wave without enemies in the same logicUpdate(), so a
        // reference is held to ask it afterwards.
        engine::RefPtr<SpriteWave> wave(f->getCurWave());
        ASSERT_TRUE(wave);
        f->logicUpdate(0.02f);
        EXPECT_EQ(wave->getIsActivate(), c.activates) << c.activation << " " << c.heroOffset;
        // An activated wave without enemies is done at once.
        EXPECT_EQ(f->getCurWave() == nullptr, c.activates);
        run->removeFromParent();
    }
}

TEST_F(ControllerTest, ActivationPanMovesTheCameraBeforeTheFieldStarts) {
    struct Case {
        float fieldX, fieldW, heroX;
        // With a 1280 wide screen a centred hero gives 640 - heroX. Third case: 640 - 2800 = -2160
        // would show ground beyond the field's end at 3000, so the pan stops at 1280 - 3000 =
        // -1720.
        float layerX;  // where the pan ends
    } cases[] = {
        {2000, 1280, 2400, -2000},  // exactly one screen wide: left edge to the screen's left
        {1000, 3000, 3000, -2360},  // wide, hero past the middle: hero centred
        {1000, 2000, 2800, -1720},  // hero near the right end: right edge to the screen's right
    };
    for (const Case& c : cases) {
        setWorld(6000, 720);
        GameRun* run = makeRun();
        run->addHero(FixtureHero::create(c.heroX), true);
        SpriteField* f = SpriteField::create(run, makeRecord(2, c.fieldX, 0, c.fieldW, 720, 0));
        // Keeps the field active after the pan; with no waves it would be finished at once and
        // limitRect would no longer be the field's rectangle.
        holdField(f);
        run->addChild(f);
        run->getObjVector().pushBack(f);
        frame(run);  // takes the field, centres the camera on the hero
        ASSERT_EQ(run->getCurField(), f);
        const float before = run->getPositionX();
        EXPECT_FLOAT_EQ(before, -(c.heroX - 640));
        frame(run);
        const float d = before - c.layerX;
        // The pan covers 1280 points in 2 seconds. First case: from -1760 to -2000 is 240 points,
        // 0.375 s, 18.75 frames, so 19. In the second case the hero is centred already and the
        // result is 0. The 1e-4 keeps a rounding error above a whole number from adding a frame.
        const int panFrames = int(std::ceil(2.f * std::fabs(d) / 1280.f / 0.02f - 1e-4f));
        if (panFrames > 1) {
            EXPECT_TRUE(run->getIsCameraMoving());
            EXPECT_EQ(f->getCurState(), SpriteField::kWaiting);  // no enemies while the camera moves
        }
        frame(run, panFrames + 1);
        EXPECT_FALSE(run->getIsCameraMoving()) << c.fieldX;
        EXPECT_EQ(f->getCurState(), SpriteField::kActive);
        EXPECT_NEAR(run->getPositionX(), c.layerX, 0.01f) << c.fieldX;
        EXPECT_EQ(GameScene::limitRect, engine::Rect(c.fieldX, 0, c.fieldW, 720));
        run->removeFromParent();
    }
}

TEST_F(ControllerTest, NothingHappensUntilTheHeroReachesTheActivationZone) {
    setWorld(6000, 720);
    GameRun* run = makeRun();
    FixtureHero* hero = FixtureHero::create(100);
    run->addHero(hero, true);
    SpriteField* f = SpriteField::create(run, makeRecord(2, 2000, 0, 1280, 720, 0));
    holdField(f);
    run->addChild(f);
    run->getObjVector().pushBack(f);
    frame(run, 5);
    EXPECT_EQ(f->getCurState(), SpriteField::kWaiting);
    EXPECT_FALSE(run->getIsCameraMoving());
    hero->setPositionX(2200);  // inside the field, not past its first 300 points
    frame(run, 3);
    EXPECT_EQ(f->getCurState(), SpriteField::kWaiting);
    hero->setPositionX(2500);
    // The pan runs at most from -1560, the hero centred at 2200, to -2000: 440 points or 35
    // frames. 60 frames cover it and the start of the field.
    frame(run, 60);
    EXPECT_EQ(f->getCurState(), SpriteField::kActive);
}

TEST_F(ControllerTest, CameraClampFollowsTheHeroInsideTheBounds) {
    struct Case {
        // The wanted x is 640 - heroX, held to at most -left and then to at least 1280 - right. In
        // the narrow case hero 600 wants 40, the left clamp makes it 0 and the right one 1280 -
        // 800 = 480.
        engine::Rect bounds;
        float heroX, layerX;
    } cases[] = {
        {{0, 0, 5000, 720}, 2000, -1360},     // centred
        {{0, 0, 5000, 720}, 100, 0},          // not left of the bounds
        {{0, 0, 5000, 720}, 4900, -3720},     // not right of the bounds
        {{1500, 0, 3500, 720}, 1000, -1500},  // a finished field's left edge holds
        // Narrower than the screen: the right clamp is applied last and wins.
        {{0, 0, 800, 720}, 600, 480},
        {{0, 0, 800, 720}, 0, 480},
    };
    for (const Case& c : cases) {
        GameRun* run = makeRun();
        run->addHero(FixtureHero::create(c.heroX), true);
        GameScene::limitRect = c.bounds;
        run->limitBound();
        EXPECT_FLOAT_EQ(run->getPositionX(), c.layerX) << c.heroX;
        EXPECT_FLOAT_EQ(run->getPositionY(), 0);
        run->removeFromParent();
    }
}

TEST_F(ControllerTest, FinishedFieldNeverLetsTheCameraBackLeft) {
    setWorld(6000, 720);
    GameRun* run = makeRun();
    FixtureHero* hero = FixtureHero::create(2500);
    run->addHero(hero, true);
    SpriteField* f = SpriteField::create(run, makeRecord(2, 2000, 0, 1280, 720, 0));
    run->addChild(f);
    run->getObjVector().pushBack(f);
    frame(run, 60);  // pan, activate, no waves: finished
    ASSERT_EQ(f->getCurState(), SpriteField::kFinished);
    // On finishing, the bounds run from the field's left edge to the end of the world: x 2000,
    // width 6000 - 2000 = 4000. With the hero at 0 the camera would want 640, but is held at
    // -2000.
    EXPECT_EQ(GameScene::limitRect, engine::Rect(2000, 0, 4000, 720));
    hero->setPositionX(0);
    frame(run, 3);
    EXPECT_FLOAT_EQ(run->getPositionX(), -2000);
}

TEST_F(ControllerTest, LevelIsWonWhenNoFieldAndNoBossIsLeft) {
    setWorld(6000, 720);
    GameRun* run = makeRun();
    run->addHero(FixtureHero::create(2500), true);
    SpriteField* f = SpriteField::create(run, makeRecord(2, 2000, 0, 1280, 720, 0));
    run->addChild(f);
    run->getObjVector().pushBack(f);
    // The boss goes into the objects list as well as the scene graph, because the list is what the
    // controller drives and searches for bosses. The field has no waves and finishes by itself
    // within the 80 frames.
    FixtureActor* boss = FixtureActor::create(SpriteBase::kClassBoss);
    run->addChild(boss);
    run->getObjVector().pushBack(boss);
    frame(run, 80);
    ASSERT_EQ(f->getCurState(), SpriteField::kFinished);
    EXPECT_FALSE(GameScene::_isWin);  // a boss on stage keeps the level going
    EXPECT_GT(boss->updates, 0);      // and the controller drives it
    boss->setIsLogin(false);
    frame(run);
    EXPECT_TRUE(GameScene::_isWin);
    EXPECT_FALSE(GameScene::_isFail);
    EXPECT_FLOAT_EQ(GameScene::_hpper, 1.f);
}

TEST_F(ControllerTest, LevelIsLostOnceWhenNoHeroIsOnStage) {
    setWorld(6000, 720);
    GameRun* run = makeRun();
    FixtureHero* a = FixtureHero::create(100);
    FixtureHero* b = FixtureHero::create(40);
    run->addHero(a, true);
    run->addHero(b, false);
    EXPECT_EQ(run->getCurHeroActor(), a);
    SpriteField* f = SpriteField::create(run, makeRecord(2, 2000, 0, 1280, 720, 0));
    run->addChild(f);
    run->getObjVector().pushBack(f);
    a->setIsLogin(false);
    frame(run, 2);
    EXPECT_FALSE(GameScene::_isFail);
    EXPECT_EQ(a->updates, 0);  // off stage: not driven
    b->setIsLogin(false);
    frame(run);
    EXPECT_TRUE(GameScene::_isFail);
    EXPECT_FALSE(GameScene::_isWin);
    // Losing does not let a later win through.
    run->clearAllField();
    frame(run, 3);
    EXPECT_FALSE(GameScene::_isWin);
}

TEST_F(ControllerTest, LevelWithoutHeroesIsLostAtTheFirstFrame) {
    setWorld(6000, 720);
    GameRun* run = makeRun();
    SpriteField* f = SpriteField::create(run, makeRecord(2, 2000, 0, 1280, 720, 0));
    run->addChild(f);
    run->getObjVector().pushBack(f);
    frame(run);
    EXPECT_TRUE(GameScene::_isFail);
    EXPECT_FALSE(GameScene::_isWin);
}

TEST_F(ControllerTest, LevelWithNeitherHeroNorFieldIsLostNotWon) {
    setWorld(6000, 720);
    GameRun* run = makeRun();
    // Both end conditions hold at once here: no hero on stage and no field or boss left. The loss
    // has to take precedence, and the second frame shows that it is not turned into a win
    // afterwards.
    frame(run);
    frame(run);
    EXPECT_FALSE(GameScene::_isWin);
    EXPECT_TRUE(GameScene::_isFail);
}

TEST_F(ControllerTest, ClearingAllFieldsTakesTheCurrentWaveOffStage) {
    setWorld(6000, 720);
    GameRun* run = makeRun();
    run->addHero(FixtureHero::create(2500), true);
    SpriteField* f = SpriteField::create(run, makeRecord(2, 2000, 0, 1280, 720, 0));
    engine::RefVector<ObjItem> records;
    records.pushBack(makeEmptyWave(0, 0, 2200, -5000));  // never activates here
    records.pushBack(makeEmptyWave(0, 1, 2200, -5000));
    f->loadObj(records);
    run->addChild(f);
    run->getObjVector().pushBack(f);
    frame(run, 60);
    ASSERT_EQ(f->getCurState(), SpriteField::kActive);
    ASSERT_NE(f->getCurWave(), nullptr);
    FixtureActor* enemy = FixtureActor::create(SpriteBase::kClassEnemy);
    // The enemy is put into the wave but not into the objects list, so clearAllField() has to
    // reach it through the wave.
    f->getCurWave()->getEnemies().pushBack(enemy);
    run->addChild(enemy);
    run->clearAllField();
    EXPECT_FALSE(enemy->getIsLogin());
    EXPECT_EQ(enemy->getParent(), nullptr);
    EXPECT_TRUE(f->getWaves().empty());
    EXPECT_FALSE(run->getObjVector().contains(f));
    EXPECT_EQ(f->getParent(), run);  // stays in the scene graph
    frame(run, 2);
    EXPECT_TRUE(GameScene::_isWin);
}

TEST_F(ControllerTest, RemovalListTakesObjectsOutAtTheNextFrame) {
    GameRun* run = makeRun();
    run->addHero(FixtureHero::create(100), true);
    FixtureActor* drop = FixtureActor::create(SpriteBase::kClassDrop);
    engine::RefPtr<FixtureActor> hold(drop);  // to look at it once it is out
    run->addChild(drop);
    run->getObjVector().pushBack(drop);
    run->addRemoveObj(drop);
    run->addRemoveObj(drop);  // twice: the second does nothing
    FixtureActor* stranger = FixtureActor::create(SpriteBase::kClassDrop);
    engine::RefPtr<FixtureActor> holdStranger(stranger);
    run->addRemoveObj(stranger);  // not in the objects list: nothing happens
    frame(run);
    EXPECT_EQ(drop->getParent(), nullptr);
    EXPECT_FALSE(run->getObjVector().contains(drop));
    EXPECT_TRUE(run->getRemoveVector().empty());
}

TEST_F(ControllerTest, SwitchingNeedsASecondHeroOnStage) {
    GameRun* run = makeRun();
    FixtureHero* a = FixtureHero::create(100);
    run->addHero(a, true);
    run->exchangeHero();
    EXPECT_EQ(run->getCurHeroActor(), a);
    FixtureHero* b = FixtureHero::create(40);
    // Set before addHero(), so the second hero is in the party but off stage. Switching must then
    // neither change the current hero nor start a camera pan.
    b->setIsLogin(false);
    run->addHero(b, false);
    run->exchangeHero();
    EXPECT_EQ(run->getCurHeroActor(), a);
    EXPECT_FALSE(run->getIsCameraMoving());
}

TEST_F(ControllerTest, SwitchPanBringsTheNewHeroToTheCentreWithinTheBounds) {
    struct Case {
        // The pan wants the new hero at screen x 640, so the layer moves by 640 - (heroX +
        // layerX). First case: 640 - 200 = 440, and -1000 becomes -560. In the last one 640 - 1300
        // = -660 would give -4260, and the right bound holds it at 1280 - 5000 = -3720.
        float layerX, heroX, endX;
    } cases[] = {
        {-1000, 1200, -560},   // on screen at 200: pan right by 440
        {-100, 300, 0},        // right pan stops at the left bound
        {-1000, 2300, -1660},  // on screen at 1300: pan left by 660
        {-3600, 4900, -3720},  // left pan stops at the right bound
    };
    for (const Case& c : cases) {
        GameRun* run = makeRun();
        GameScene::limitRect = {0, 0, 5000, 720};
        run->addHero(FixtureHero::create(c.heroX), true);
        run->setPositionX(c.layerX);
        run->exchangeHeroFocus();
        EXPECT_TRUE(run->getIsCameraMoving());
        // The director's steps drive this pan. Distances from 100 to 660 points must all be
        // covered after 26 steps of 0.02 s, which is 0.52 s.
        for (int i = 0; i < 26; ++i) engine::Director::instance().mainLoopStep(0.02f);
        EXPECT_FALSE(run->getIsCameraMoving());
        EXPECT_NEAR(run->getPositionX(), c.endX, 0.01f) << c.heroX;
        run->removeFromParent();
    }
}

TEST_F(ControllerTest, OrdersAreProcessWide) {
    GameRun::setMoveOrder(4);
    GameRun::setAttOrder(19);
    EXPECT_EQ(GameRun::_heroMoveOrder, 4);
    EXPECT_EQ(GameRun::getAttOrder(), 19);
    // The orders are static and outlive the controller and the test, so they go back to 0 for the
    // tests that follow.
    GameRun::setMoveOrder(0);
    GameRun::setAttOrder(0);
}
