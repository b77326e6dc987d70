// The joystick and the keys: what reaches the battle controller's orders.

#include "battle/Joystick.h"

#include "../heroes_battle/heroes_env.h"
#include "engine/core/touch.h"
#include "engine/render/sprite.h"

namespace {

// Drives a real Joystick on the battle stage with made-up touches and key presses, then checks the
// direction it reports and the orders it leaves in the static fields of GameRun. SetUp places the
// stick in a HUD node and ties it to the fixture's hero; down, move and up then play one finger
// around the stick's centre. Touches and direction keys end in the same move order, seen here as 0
// for stop, 3 for left, 4 for right and 17 for jump. The last test leaves the stage out and works
// on the ControlKeys singleton alone.
class JoystickTest : public HeroEnvTest {
protected:
    void SetUp() override {
        HeroEnvTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so this one has to
        // leave as well before it uses the stage.
        if (IsSkipped()) return;
        hero = addHero(0, 600.f, true);
        ASSERT_NE(hero, nullptr);
        // The thumb sits in the HUD at (200, 200); the joystick takes its place.
        engine::Node* hud = engine::Node::create();
        scene_->addChild(hud);
        engine::Sprite* thumb = engine::Sprite::create();
        thumb->setPosition({200.f, 200.f});
        hud->addChild(thumb);
        stick = Joystick::create(scene_, thumb, nullptr);
        ASSERT_NE(stick, nullptr);
        // The offsets in the tests lean on these two radii: 310 from the centre is refused and 5
        // falls in the dead zone.
        stick->setDieRadius(300.f);
        stick->setFailRadius(10.f);
        // The lambda captures the fixture and reads the hero member at call time, so it must not
        // outlive the test.
        stick->currentHero = [this] { return static_cast<SpriteBase*>(hero); };
        hud->addChild(stick, 20);
    }
    void TearDown() override {
        touches.clear();
        // The hooks are static, and the tutorial test's lambdas capture its locals by reference,
        // so they have to go before another test could call them.
        Joystick::setTeachHooks({});
        HeroEnvTest::TearDown();
    }
    // Touch positions are screen points; the stick's centre is (200, 200).
    bool down(float dx, float dy) {
        touch = engine::RefPtr<engine::Touch>(new engine::Touch(1, {200.f + dx, 200.f + dy}));
        touch->release();
        // Keeps earlier touches alive when the next down() overwrites the touch member.
        touches.push_back(touch);
        return stick->onTouchBegan(touch.get(), nullptr);
    }
    void move(float dx, float dy) {
        // Offsets count from the stick's centre, not from the last point: move(2, 0) after
        // move(40, 0) is a drag back by 38.
        touch->moveTo({200.f + dx, 200.f + dy});
        stick->onTouchMoved(touch.get(), nullptr);
    }
    void up() { stick->onTouchEnded(touch.get(), nullptr); }
    // The dot is a child of the stick, so 0 is the stick's centre and not a screen position.
    float thumbX() const { return stick->getDot()->getPositionX(); }

    SpriteHero* hero = nullptr;
    Joystick* stick = nullptr;
    engine::RefPtr<engine::Touch> touch;
    std::vector<engine::RefPtr<engine::Touch>> touches;
};

TEST_F(JoystickTest, TakesTheThumbsPlace) {
    EXPECT_EQ(stick->getPosition(), engine::Vec2(200.f, 200.f));
    EXPECT_EQ(stick->getDot()->getParent(), stick);
    EXPECT_EQ(stick->getDot()->getPosition(), engine::Vec2(0.f, 0.f));
    EXPECT_TRUE(stick->getIsDieRadius());
}

TEST_F(JoystickTest, DeadZoneGivesNoDirectionThenSteers) {
    // 5 lies inside the fail radius of 10: the stick claims the touch but gives neither direction
    // nor order.
    ASSERT_TRUE(down(5.f, 0.f));
    EXPECT_EQ(stick->getDirection(), DEFAULT);
    EXPECT_EQ(GameRun::_heroMoveOrder, 0);
    move(40.f, 0.f);
    EXPECT_EQ(stick->getDirection(), D_RIGHT);
    EXPECT_EQ(GameRun::_heroMoveOrder, 4);
    // The finger is still down, yet 2 is under the fail radius again, so the order set at 40 has
    // to be cleared.
    move(2.f, 0.f);
    EXPECT_EQ(stick->getDirection(), DEFAULT) << "back in the dead zone";
    EXPECT_EQ(GameRun::_heroMoveOrder, 0);
    move(-40.f, 0.f);
    EXPECT_EQ(GameRun::_heroMoveOrder, 3);
    up();
    EXPECT_EQ(GameRun::_heroMoveOrder, 0);
    EXPECT_FLOAT_EQ(thumbX(), 0.f);
}

TEST_F(JoystickTest, RefusesTouchesAboveOrFarAway) {
    // Refused at 70 above and taken at 60 below, so the upward limit lies between them, far inside
    // the radius of 300.
    EXPECT_FALSE(down(0.f, 70.f));
    EXPECT_FALSE(down(310.f, 0.f));
    // Neither offset passes 300 by itself; the straight distance, sqrt(250 * 250 + 200 * 200), is
    // what counts.
    EXPECT_FALSE(down(-250.f, -200.f));  // 320 away
    EXPECT_TRUE(down(0.f, 60.f));
    EXPECT_EQ(GameRun::_heroMoveOrder, 0) << "straight up only stops";
}

TEST_F(JoystickTest, ThumbStaysOnItsSegment) {
    // A finger at 150 is within the radius and accepted, but the thumb stops 60 from the centre on
    // either side and keeps y at 0.
    ASSERT_TRUE(down(150.f, 0.f));
    EXPECT_FLOAT_EQ(thumbX(), 60.f);
    EXPECT_FLOAT_EQ(stick->getDot()->getPositionY(), 0.f);
    move(-200.f, 30.f);
    EXPECT_FLOAT_EQ(thumbX(), -60.f);
    EXPECT_FLOAT_EQ(stick->getDot()->getPositionY(), 0.f);
}

TEST_F(JoystickTest, DraggingPastTheRadiusStopsTheHeroUntilBack) {
    ASSERT_TRUE(down(40.f, 0.f));
    EXPECT_EQ(GameRun::_heroMoveOrder, 4);
    // 320 passes the radius of 300: the order drops to 0 and the thumb recentres, while the same
    // touch can still resume steering.
    move(320.f, 0.f);
    EXPECT_EQ(GameRun::_heroMoveOrder, 0);
    EXPECT_FLOAT_EQ(thumbX(), 0.f);
    EXPECT_TRUE(stick->getIsLeftArea());
    move(250.f, 0.f);
    EXPECT_FALSE(stick->getIsLeftArea());
    EXPECT_EQ(GameRun::_heroMoveOrder, 4);
    // Put under the finger, then moved by the drag since the last event.
    EXPECT_FLOAT_EQ(thumbX(), 60.f - 70.f);
}

TEST_F(JoystickTest, DirectionsFromTheAngle) {
    struct Case {
        float dx, dy;
        JoystickEnum dir;
        int order;
        int heroDir;
    };
    const Case cases[] = {
        {40.f, 0.f, D_RIGHT, 4, 1},      {40.f, 40.f, D_RIGHT_UP, 0, 1},    {0.f, 40.f, D_UP, 0, 1},
        {-40.f, 40.f, D_LEFT_UP, 0, -1}, {-40.f, 0.f, D_LEFT, 3, 1},        {-40.f, -40.f, D_LEFT_DOWN, 3, 1},
        {0.f, -40.f, D_DOWN, 0, 1},      {40.f, -40.f, D_RIGHT_DOWN, 4, 1},
    };
    for (const Case& c : cases) {
        // Facing and order carry over between cases: without the reset, the -1 from up-left would
        // still be there when left expects 1.
        hero->setDir(1);
        GameRun::_heroMoveOrder = 0;
        ASSERT_TRUE(down(c.dx, c.dy));
        EXPECT_EQ(stick->getDirection(), c.dir) << c.dx << "," << c.dy;
        EXPECT_EQ(GameRun::_heroMoveOrder, c.order) << c.dx << "," << c.dy;
        // Left gives order 3 while the hero still faces 1, because no frame runs here to carry the
        // order out. Up-left turns him at once.
        EXPECT_EQ(hero->getDir(), c.heroDir) << c.dx << "," << c.dy;
        up();
    }
}

TEST_F(JoystickTest, UpLeftTurnsWithoutMoving) {
    ASSERT_TRUE(down(-40.f, 40.f));
    frame(10);
    EXPECT_EQ(hero->getDir(), -1);
    EXPECT_FLOAT_EQ(hero->getPositionX(), 600.f);
    EXPECT_EQ(hero->getCurState(), SpriteHero::kStand);
    // The same finger slides from up-left to down-left without lifting, and that alone starts the
    // walk.
    move(-40.f, -40.f);
    frame(10);
    EXPECT_LT(hero->getPositionX(), 600.f) << "down-left walks";
}

TEST_F(JoystickTest, BoundaryAngleKeepsTheDirection) {
    ASSERT_TRUE(down(40.f, 0.f));
    ASSERT_EQ(stick->getDirection(), D_RIGHT);
    stick->changeAngle({0.f, -40.f});  // exactly -90: inside "down"
    EXPECT_EQ(stick->getDirection(), D_DOWN);
    // Angles wrap between 180 and -180 on this side, so the left sector has to hold across the
    // seam.
    stick->changeAngle({-40.f, 0.f});  // 180: left
    EXPECT_EQ(stick->getDirection(), D_LEFT);
}

TEST_F(JoystickTest, ScriptGateAndTutorialHooks) {
    Script::setInScriptRunning(true);
    EXPECT_FALSE(down(40.f, 0.f));
    float showTime = 1.f;
    int curBtn = 7;
    std::vector<bool> counts;
    Joystick::setTeachHooks(
        {[&] { return showTime; }, [&](bool on) { counts.push_back(on); }, [&] { return curBtn; }});
    // The script still runs, but with a show time of 1 and 7 as the current button the hooks let
    // the touch through.
    EXPECT_TRUE(down(40.f, 0.f));
    EXPECT_EQ(GameRun::_heroMoveOrder, 4);
    // Must stop the test when it fails, since size() - 2 would wrap around on a shorter list.
    ASSERT_GE(counts.size(), 2u);
    EXPECT_FALSE(counts[counts.size() - 2]);
    EXPECT_TRUE(counts.back()) << "pushing right is what the tutorial asked for";
    // Emptied so that back() below speaks of this drag and not of the first push.
    counts.clear();
    move(-40.f, 0.f);
    EXPECT_FALSE(counts.back()) << "pushing left is not";
    // With the show time at 0 the running script closes the gate again.
    showTime = 0.f;
    up();
    EXPECT_FALSE(down(40.f, 0.f));
}

TEST_F(JoystickTest, KeysSteerThroughTheStick) {
    using engine::KeyCode;
    stick->onKeyPressed(KeyCode::D);
    EXPECT_EQ(stick->getDirection(), D_RIGHT);
    EXPECT_EQ(GameRun::_heroMoveOrder, 4);
    stick->onKeyPressed(KeyCode::W);
    EXPECT_EQ(stick->getDirection(), D_RIGHT_UP);
    // Up-right leaves the move order as it was: 4 stays from the held D, whereas the touch table
    // gets 0 because it starts from 0.
    EXPECT_EQ(GameRun::_heroMoveOrder, 4) << "up-right only turns";
    stick->onKeyReleased(KeyCode::W);
    stick->onKeyReleased(KeyCode::D);
    EXPECT_EQ(GameRun::_heroMoveOrder, 0);
    stick->onKeyPressed(KeyCode::Left);
    EXPECT_EQ(GameRun::_heroMoveOrder, 3);
    stick->onKeyReleased(KeyCode::Left);
    EXPECT_EQ(stick->getDirection(), DEFAULT);
}

TEST_F(JoystickTest, KeysPressButtonsBehindTheScriptGate) {
    using engine::KeyCode;
    stick->onKeyPressed(KeyCode::J);
    EXPECT_EQ(GameRun::_heroAttOrder, 18);
    stick->onKeyReleased(KeyCode::J);
    EXPECT_EQ(GameRun::_heroAttOrder, 0);
    // Puts a running cooldown on skill 1, so its key Q must leave the attack order at 0.
    hero->setSkillTimeValue(1, 2.f);
    stick->onKeyPressed(KeyCode::Q);
    EXPECT_EQ(GameRun::_heroAttOrder, 0) << "skill 1 is cooling down";
    stick->onKeyPressed(KeyCode::K);
    EXPECT_EQ(GameRun::_heroAttOrder, 19);
    stick->onKeyReleased(KeyCode::K);
    // Jump keeps a held direction.
    stick->onKeyPressed(KeyCode::Right);
    stick->onKeyPressed(KeyCode::Space);
    EXPECT_EQ(GameRun::_heroMoveOrder, 17);
    stick->onKeyReleased(KeyCode::Space);
    // Right is still held, so releasing jump goes back to order 4 and not to 0.
    EXPECT_EQ(GameRun::_heroMoveOrder, 4);
    stick->onKeyReleased(KeyCode::Right);
    Script::setInScriptRunning(true);
    stick->onKeyPressed(KeyCode::J);
    EXPECT_EQ(GameRun::_heroAttOrder, 0);
    Script::setInScriptRunning(false);
    // With the HUD's receiver the key goes through its handler instead.
    std::vector<std::pair<int, bool>> pressed;
    stick->buttonReceiver = [&](int tag, bool on) { pressed.emplace_back(tag, on); };
    stick->onKeyPressed(KeyCode::Tab);
    stick->onKeyReleased(KeyCode::Tab);
    stick->onKeyPressed(KeyCode::Enter);
    // Enter is not released, so its tag 362 is recorded once, with true.
    EXPECT_EQ(pressed, (std::vector<std::pair<int, bool>>{{14, true}, {14, false}, {362, true}}));
}

TEST(ControlKeysTest, RebindingMovesAKey) {
    ControlKeys& keys = ControlKeys::instance();
    keys.setDefaults();
    HeroControl c;
    ASSERT_TRUE(keys.controlOf(engine::KeyCode::J, &c));
    EXPECT_EQ(c, HeroControl::Attack);
    // Binding replaces the control's whole key list and takes the key from its former owner: J
    // leaves Attack with no key, and Space, no longer in Jump's list, is unbound.
    keys.bind(HeroControl::Jump, {engine::KeyCode::J});
    ASSERT_TRUE(keys.controlOf(engine::KeyCode::J, &c));
    EXPECT_EQ(c, HeroControl::Jump);
    EXPECT_TRUE(keys.keysOf(HeroControl::Attack).empty());
    EXPECT_FALSE(keys.controlOf(engine::KeyCode::Space, &c)) << "jump's old key is free";
    // The singleton outlives this test, so the default keys are put back.
    keys.setDefaults();
    for (const char* name : {"left", "right", "up", "down", "jump", "attack", "skill1", "skill2", "skill3",
                             "skill4", "swap", "pause"}) {
        ASSERT_TRUE(ControlKeys::controlFromName(name, &c)) << name;
        EXPECT_STREQ(ControlKeys::controlName(c), name);
    }
    EXPECT_FALSE(ControlKeys::controlFromName("fly", &c));
}

}  // namespace
