/*
 * Drives the director frame by frame and checks scene changes, the order of work inside a frame,
 * object lifetime, pausing and the mapping between window and design coordinates. Scene changes
 * are requested first and take effect within the next step, so the tests step once before looking
 * at the result. ProbeScene supplies the evidence: it counts its own updates, enters and exits,
 * can report its lifetime, and moves a marker that logs its name when drawn. Two small tests at
 * the end cover the random generator and the clock without a director.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene_fade.h"
#include "test_support.h"

using namespace engine;
using enginetest::CoreTest;
using enginetest::Marker;
using enginetest::RecordingRenderer;

namespace {

// A scene that counts its updates and life-cycle calls and draws a marker.
class ProbeScene : public Scene {
public:
    // The marker moves 500 units in 10 s, which is 1 unit per 0.02 s frame, so its x tells for how
    // many frames the scene's actions have run. With a null alive the scene's lifetime isn't
    // counted.
    static ProbeScene* create(std::string name, std::vector<std::string>* drawLog, int* alive = nullptr) {
        auto* s = createAutoreleased<ProbeScene>();
        s->name = name;
        s->alive = alive;
        // Counted here and not in a constructor, because the counter is only known after creation;
        // the destructor does the matching decrement.
        if (alive) ++*alive;
        s->mover = Marker::create(name, drawLog);
        s->addChild(s->mover);
        s->scheduleUpdate();
        s->mover->runAction(MoveBy::create(10.f, {500, 0}));
        return s;
    }
    ~ProbeScene() override {
        if (alive) --*alive;
    }
    void update(float) override { ++updates; }
    void onEnter() override {
        // The base call does the real entering and must stay; the counter only records that it
        // happened.
        Scene::onEnter();
        ++enters;
    }
    void onExit() override {
        Scene::onExit();
        ++exits;
    }
    std::string name;
    int updates = 0, enters = 0, exits = 0;
    int* alive = nullptr;
    // Owned by the scene as its child, so it is valid as long as the scene is.
    Marker* mover = nullptr;
};

// The director is given the address of renderer, and the markers write into drawn, so both live in
// the fixture and outlast the body of a test.
class DirectorTest : public CoreTest {
protected:
    std::vector<std::string> drawn;
    RecordingRenderer renderer;
    void SetUp() override {
        CoreTest::SetUp();
        director().setRenderer(&renderer);
    }
};

TEST_F(DirectorTest, PushedSceneSuspendsTheOneBelowAndPopResumesIt) {
    ProbeScene* base = ProbeScene::create("base", &drawn);
    director().runWithScene(base);
    int baseTouches = 0;
    auto* l = EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then claims it by returning true.
    l->onTouchBegan = [&](Touch*, Event*) { return ++baseTouches, true; };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, base->mover);
    step(5);
    float x = base->mover->getPositionX();
    EXPECT_EQ(base->updates, 5);

    ProbeScene* pause = ProbeScene::create("pause", &drawn);
    director().pushScene(pause);
    step();  // the push applies at the end of this frame
    // Log and counter are read after the pushing frame, so the base scene's last active frame
    // doesn't blur the comparison.
    drawn.clear();
    int updatesBefore = base->updates;
    step(10);
    EXPECT_EQ(director().getRunningScene(), pause);
    EXPECT_EQ(director().getSceneStackSize(), 2u);
    EXPECT_EQ(base->updates, updatesBefore);
    // One frame of movement is 1 unit; the tolerance of 1 allows for either zero or two such
    // frames.
    EXPECT_NEAR(base->mover->getPositionX(), x + 1, 1.f);  // moved on only during the pushing frame
    float held = base->mover->getPositionX();
    EXPECT_EQ(pause->updates, 10);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "base"), 0);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "pause"), 10);
    // Dispatched straight away without a frame; a suspended scene's listener must not hear it.
    director().getEventDispatcher().dispatchTouchBegan(1, {1, 1});
    director().getEventDispatcher().dispatchTouchEnded(1, {1, 1});
    EXPECT_EQ(baseTouches, 0);

    director().popScene();
    step();
    EXPECT_EQ(director().getRunningScene(), base);
    // The first enter came from runWithScene, the second from the pop.
    EXPECT_EQ(base->enters, 2);
    step(5);
    EXPECT_GT(base->mover->getPositionX(), held);  // resumed where it was
    // Exactly five more: the popping frame itself still belonged to the upper scene.
    EXPECT_EQ(base->updates, updatesBefore + 5);
    director().getEventDispatcher().dispatchTouchBegan(1, {1, 1});
    EXPECT_EQ(baseTouches, 1);
}

TEST_F(DirectorTest, ReplaceThroughAFadeLeavesOnlyTheNewScene) {
    int alive = 0;
    director().runWithScene(ProbeScene::create("old", &drawn, &alive));
    step();
    ProbeScene* next = ProbeScene::create("new", &drawn, &alive);
    director().replaceScene(next, 1.f, Color3B::black());
    // The request is carried out in this step, so the 1 s fade has its full 50 frames left: 49 in
    // the loop and one after it.
    step();  // applied: the fade runs from here on
    EXPECT_TRUE(director().isInTransition());
    EXPECT_FALSE(director().getEventDispatcher().isEnabled());
    // During the fade the running scene is the transition itself, not the old or the new scene.
    auto* fade = dynamic_cast<SceneFade*>(director().getRunningScene());
    ASSERT_NE(fade, nullptr);
    std::vector<uint8_t> alphas;
    std::vector<std::string> shown;
    for (int i = 0; i < 49; ++i) {
        // Emptied before each frame, so the last entry is what this frame drew on top.
        drawn.clear();
        step();
        alphas.push_back(renderer.fills.empty() ? 0 : renderer.fills.back().a);
        shown.push_back(drawn.empty() ? "" : drawn.back());
    }
    // Old scene under a darkening cover, then the new one as it clears.
    EXPECT_EQ(shown.front(), "old");
    EXPECT_EQ(shown.back(), "new");
    // Full cover has to be reached at some point, as that is what hides the change of scenes.
    EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()), 255);
    // Rising evenly over 25 frames, the cover would gain about 10 per frame, so its first and last
    // values stay under 20.
    EXPECT_LT(alphas.front(), 20);
    EXPECT_LT(alphas.back(), 20);
    step();  // the fade's 50th frame
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    EXPECT_TRUE(director().getEventDispatcher().isEnabled());
    EXPECT_EQ(alive, 1);  // the old scene is gone
    // The new scene enters once, during the fade; when the fade hands over, it must neither exit
    // nor enter again.
    EXPECT_EQ(next->enters, 1);
    EXPECT_EQ(next->exits, 0);
    drawn.clear();
    // Both records are emptied, so the next frame shows that the new scene is drawn alone and
    // without a cover.
    renderer.fills.clear();
    step();
    EXPECT_EQ(drawn, (std::vector<std::string>{"new"}));
    EXPECT_TRUE(renderer.fills.empty());
}

TEST_F(DirectorTest, ReplacingDuringAFadeOrFromAnUpdateIsSafe) {
    int alive = 0;
    director().runWithScene(ProbeScene::create("first", &drawn, &alive));
    director().replaceScene(ProbeScene::create("second", &drawn, &alive), 1.f);
    step(10);
    ASSERT_TRUE(director().isInTransition());
    // Both scenes of the fade end; the third takes over at once.
    ProbeScene* third = ProbeScene::create("third", &drawn, &alive);
    // No fade time is given, so this cuts the running fade short.
    director().replaceScene(third);
    step();
    EXPECT_EQ(director().getRunningScene(), third);
    // Only the third is left: the interrupted fade must release both of its scenes.
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(director().getEventDispatcher().isEnabled());
    // Longer than the 50 frames of the abandoned fade, so a timer left behind would have fired by
    // now.
    step(60);  // the old fade's timer is gone with it
    EXPECT_EQ(director().getRunningScene(), third);

    // A scene that replaces itself from its own update.
    third->schedule(
        [&](float) { director().replaceScene(ProbeScene::create("fourth", &drawn, &alive), 0.2f); }, "leave");
    // The timer fires in this frame, but the change waits until the callback has returned, so
    // third isn't destroyed while its own code is running.
    step();
    // The fade still holds third, so its timer can be taken off here; otherwise it might ask for
    // another replacement.
    third->unschedule("leave");
    // The 0.2 s fade takes 10 frames, plus one to spare.
    step(11);
    auto* fourth = dynamic_cast<ProbeScene*>(director().getRunningScene());
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->name, "fourth");
    EXPECT_EQ(alive, 1);
}

TEST_F(DirectorTest, ZeroSecondFadeIsImmediate) {
    int alive = 0;
    director().runWithScene(ProbeScene::create("old", &drawn, &alive));
    ProbeScene* next = ProbeScene::create("new", &drawn, &alive);
    // With no time to fade, no transition scene may appear, and a single step must also free the
    // old scene.
    director().replaceScene(next, 0.f, Color3B::black());
    step();
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(alive, 1);
}

TEST_F(DirectorTest, PopToRootAndPoppingTheLastSceneEnds) {
    ProbeScene* root = ProbeScene::create("root", &drawn);
    director().runWithScene(root);
    director().pushScene(ProbeScene::create("a", &drawn));
    director().pushScene(ProbeScene::create("b", &drawn));
    // Both pushes are still pending here and are carried out together: 1 + 2 = 3 scenes.
    step();
    EXPECT_EQ(director().getSceneStackSize(), 3u);
    director().popToRootScene();
    step();
    EXPECT_EQ(director().getRunningScene(), root);
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    EXPECT_FALSE(director().isEnded());
    // Taking the last scene off the stack ends the director instead of leaving it without a scene.
    director().popScene();
    step();
    EXPECT_TRUE(director().isEnded());
}

TEST_F(DirectorTest, FrameStepsRunInTheDocumentedOrder) {
    std::vector<std::string> order;
    Scene* scene = runScene();
    struct Drawn : Node {
        std::vector<std::string>* order;
        void draw(Renderer&, const Affine&) override { order->push_back("draw"); }
    };
    auto* n = createAutoreleased<Drawn>();
    // Assigned after creation because the node is made without arguments; it has to be set before
    // the first draw.
    n->order = &order;
    scene->addChild(n);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { return order.push_back("input"), true; };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, n);
    n->schedule([&](float) { order.push_back("timer"); }, "t");
    n->runAction(CallFunc::create([&] { order.push_back("action"); }));
    director().addFrameHook(FramePhase::Armatures, [&](float) { order.push_back("armatures"); });
    director().addFrameHook(FramePhase::AfterDraw, [&](float) { order.push_back("after draw"); });
    // Posted, not dispatched, so the touch waits for the frame and shows where input sits in it.
    director().getEventDispatcher().postTouchBegan(1, {0, 0});
    // A single step, so each stage is recorded once.
    step();
    EXPECT_EQ(order,
              (std::vector<std::string>{"input", "timer", "action", "armatures", "draw", "after draw"}));
}

TEST_F(DirectorTest, AutoreleasePoolDrainsOncePerFrame) {
    struct Counted : Ref {
        int* alive;
        explicit Counted(int* a) : alive(a) { ++*alive; }
        ~Counted() override { --*alive; }
    };
    int alive = 0;
    Scene* scene = runScene();
    bool aliveAtHook = false;
    // With a delay of 0 this runs in the timer stage of the next frame, adding a third object
    // ahead of the Armatures hook.
    scene->scheduleOnce([&](float) { (new Counted(&alive))->autorelease(); }, 0.f, "make");
    // Until the drain in step 5, everything autoreleased so far still lives.
    director().addFrameHook(FramePhase::Armatures, [&](float) { aliveAtHook = alive == 3; });
    (new Counted(&alive))->autorelease();
    // The RefPtr adds a second reference, so the drain takes away the pool's and the object
    // survives.
    RefPtr<Ref> kept((new Counted(&alive))->autorelease());
    EXPECT_EQ(alive, 2);
    step();
    EXPECT_TRUE(aliveAtHook);
    EXPECT_EQ(alive, 1);  // only the retained one is left
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST_F(DirectorTest, StoppedAnimationDoesNotStep) {
    ProbeScene* s = ProbeScene::create("s", &drawn);
    director().runWithScene(s);
    director().stopAnimation();
    step(5);
    EXPECT_EQ(s->updates, 0);
    EXPECT_EQ(director().getTotalFrames(), 0u);
    EXPECT_EQ(renderer.frames, 0);
    director().startAnimation();
    step(2);
    EXPECT_EQ(s->updates, 2);
    EXPECT_EQ(director().getTotalFrames(), 2u);
    // 2 x 0.02 = 0.04: the five stopped steps add no game time.
    EXPECT_NEAR(director().getGameTime(), 0.04, 1e-6);
    EXPECT_FLOAT_EQ(director().getAnimationInterval(), 0.02f);
}

TEST_F(DirectorTest, ShowAllKeepsTheWholeDesignAreaVisible) {
    director().setDesignResolutionSize(1280, 720, ResolutionPolicy::ShowAll);
    struct Case {
        float w, h, scale;
        Rect viewport;
    };
    // The scale is the smaller of w / 1280 and h / 720, with the rest split into equal bars. For
    // 1000 x 1000 it is min(0.78125, 1.389), so the picture is 720 x 0.78125 = 562.5 high with
    // bars of (1000 - 562.5) / 2 = 218.75.
    for (const Case& c :
         {Case{1920, 1080, 1.5f, {0, 0, 1920, 1080}}, Case{1000, 1000, 0.78125f, {0, 218.75f, 1000, 562.5f}},
          Case{2000, 720, 1.f, {360, 0, 1280, 720}}}) {
        director().setFrameSize(c.w, c.h);
        EXPECT_FLOAT_EQ(director().getFrameScale(), c.scale);
        EXPECT_EQ(director().getViewportInPixels(), c.viewport);
        EXPECT_EQ(director().getVisibleSize(), Size(1280, 720));
        EXPECT_EQ(director().getVisibleOrigin(), Vec2(0, 0));
        // The letterbox's top-left pixel is the design area's top-left corner.
        Vec2 topLeft = director().frameToDesign(c.viewport.origin);
        // Frame y grows downwards and design y upwards, so the top edge maps to 720, not 0.
        EXPECT_NEAR(topLeft.x, 0.f, 1e-3f);
        EXPECT_NEAR(topLeft.y, 720.f, 1e-3f);
        // A point away from the vertical middle, because at the middle a flipped y would go
        // unnoticed.
        Vec2 back = director().designToFrame(director().frameToDesign({c.w / 2, c.h / 3}));
        EXPECT_NEAR(back.x, c.w / 2, 1e-3f);
        EXPECT_NEAR(back.y, c.h / 3, 1e-3f);
    }
}

TEST(RandomTest, MatchesThePosixGenerator) {
    for (long seed : {0L, 1L, 42L, 123456789L, -7L}) {
        // Both generators get the same seed and must then be drawn in step, one call each.
        srand48(seed);
        Random::seed(seed);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(Random::next(), lrand48()) << "seed " << seed << " draw " << i;
        // Comes after 200 integer draws, so it also shows that both kinds of draw advance the same
        // state.
        ASSERT_EQ(Random::nextDouble(), drand48());
    }
    // An unseeded generator starts where POSIX does.
    Lcg48 fresh;
    EXPECT_EQ(fresh.state(), 0x1234ABCD330Eull);
}

TEST(ClockTest, FixedClockIsReproducible) {
    EXPECT_GT(Clock::now(), 1600000000);
    Clock::setFixed(1700000000);
    EXPECT_EQ(Clock::now(), 1700000000);
    Clock::advanceFixed(86400.5);
    // The extra half second is dropped: now() gives whole seconds.
    EXPECT_EQ(Clock::now(), 1700086400);
    // The fixed time is shared static state; left set, it would leak into later tests.
    Clock::clearFixed();
    EXPECT_FALSE(Clock::isFixed());
}

}  // namespace
