/*
 * Checks how widgets react to touches and how they work out their layout. The touch tests put
 * widgets in a running scene, send began, moved, ended or cancelled through the director's
 * dispatcher, and compare the events a listener logged. A touch id ties the steps of one touch
 * together, so each new touch in a test takes a new id. The layout tests set sizes and percentages
 * and read positions and polygons back, with no renderer involved. Coordinates have their origin
 * at the lower left and y pointing up.
 */
#include "engine/ui/widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/widgets.h"
#include "ui_test_support.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The listener set by record() and some of the tests' own lambdas write to events_, so a test
// clears it before each sequence it wants to compare by itself.
class WidgetTouch : public uitest::UiTest {
protected:
    // A 100 x 50 button centred at (200, 200) in a running scene.
    Button* addButton(Scene* scene, Vec2 at = {200, 200}) {
        Button* b = Button::create("image/btn_normal.png", "image/btn_pressed.png", "image/btn_disabled.png");
        // Centred on its position, the default button takes touches from x 150 to 250 and y 175 to
        // 225.
        b->setPosition(at);
        scene->addChild(b);
        return b;
    }
    // Empties the log and points the widget's listener at it. It takes the place of a listener set
    // earlier, and the outcome is read from events_.
    std::vector<TouchEventType> record(Widget* w) {
        events_.clear();
        w->addTouchEventListener([this](Ref*, TouchEventType t) { events_.push_back(t); });
        return {};
    }
    std::vector<TouchEventType> events_;
};

using T = TouchEventType;

// For widgets checked by their numbers alone; these tests run no scene and send no touches.
class WidgetLook : public uitest::UiTest {};

}  // namespace

TEST_F(WidgetTouch, ButtonHearsTheFourTouchTypes) {
    Scene* scene = runScene();
    Button* b = addButton(scene);
    ASSERT_EQ(b->getContentSize(), Size(100, 50));
    Ref* sender = nullptr;
    b->addTouchEventListener([&](Ref* s, TouchEventType t) {
        sender = s;
        events_.push_back(t);
    });
    dispatcher().dispatchTouchBegan(1, {210, 205});
    EXPECT_TRUE(b->isHighlighted());
    // Look 1 is the pressed one, shown while the touch is held; 2, further down, is the disabled
    // one.
    EXPECT_EQ(b->getShownLook(), 1);
    dispatcher().dispatchTouchMoved(1, {215, 210});
    dispatcher().dispatchTouchEnded(1, {215, 210});
    EXPECT_EQ(events_, (std::vector<T>{T::Began, T::Moved, T::Ended}));
    EXPECT_EQ(sender, b);
    EXPECT_FALSE(b->isHighlighted());

    // Cancelled by the system, and let go outside the button: both cancel.
    events_.clear();
    dispatcher().dispatchTouchBegan(2, {200, 200});
    dispatcher().dispatchTouchCancelled(2, {200, 200});
    dispatcher().dispatchTouchBegan(3, {200, 200});
    // Sliding off drops the highlight, yet the widget still owns the touch and gets Moved. Only
    // the release point decides between Ended and Cancelled.
    dispatcher().dispatchTouchMoved(3, {400, 400});
    EXPECT_FALSE(b->isHighlighted());
    dispatcher().dispatchTouchEnded(3, {400, 400});
    EXPECT_EQ(events_, (std::vector<T>{T::Began, T::Cancelled, T::Began, T::Moved, T::Cancelled}));

    // A touch that begins outside is not taken.
    events_.clear();
    // One unit beyond the right edge at 250. The button did not take this touch when it began, so
    // the release over its centre with the same id means nothing to it.
    dispatcher().dispatchTouchBegan(4, {251, 200});
    dispatcher().dispatchTouchEnded(4, {200, 200});
    EXPECT_TRUE(events_.empty());
}

TEST_F(WidgetTouch, DisabledHiddenOrUntouchableWidgetsIgnoreTouches) {
    Scene* scene = runScene();
    Button* b = addButton(scene);
    record(b);
    // Each case switches the widget off in one way and back on, so the same touch shows both that
    // it was ignored and that nothing stays broken afterwards.
    struct Case {
        const char* what;
        std::function<void()> apply, undo;
    } cases[] = {
        {"disabled", [&] { b->setEnabled(false); }, [&] { b->setEnabled(true); }},
        {"touch off", [&] { b->setTouchEnabled(false); }, [&] { b->setTouchEnabled(true); }},
        {"hidden", [&] { b->setVisible(false); }, [&] { b->setVisible(true); }},
        {"parent hidden",
         [&] {
             Node* holder = Node::create();
             scene->addChild(holder);
             // The scene may hold the last reference, so the button is retained across the move
             // and released once the holder owns it. Removing without cleanup makes this a move,
             // not a teardown.
             b->retain();
             b->removeFromParentAndCleanup(false);
             holder->addChild(b);
             b->release();
             // Only the parent is hidden; the button's own flag stays visible, so the whole chain
             // of parents has to count.
             holder->setVisible(false);
         },
         [&] { b->getParent()->setVisible(true); }},
    };
    for (auto& c : cases) {
        c.apply();
        // Cleared once per case: the first touch must add nothing, so after the undo the log holds
        // just the second touch.
        events_.clear();
        dispatcher().dispatchTouchBegan(7, {200, 200});
        dispatcher().dispatchTouchEnded(7, {200, 200});
        EXPECT_TRUE(events_.empty()) << c.what;
        c.undo();
        dispatcher().dispatchTouchBegan(8, {200, 200});
        dispatcher().dispatchTouchEnded(8, {200, 200});
        EXPECT_EQ(events_, (std::vector<T>{T::Began, T::Ended})) << c.what << " undone";
    }
    // Not bright: the disabled look, but still touchable.
    b->setBright(false);
    EXPECT_EQ(b->getShownLook(), 2);
    events_.clear();
    dispatcher().dispatchTouchBegan(9, {200, 200});
    EXPECT_EQ(events_, (std::vector<T>{T::Began}));
}

TEST_F(WidgetTouch, LastHandlerSetWins) {
    Scene* scene = runScene();
    Button* b = addButton(scene);
    int first = 0, second = 0;
    b->addTouchEventListener([&](Ref*, TouchEventType) { ++first; });
    b->addTouchEventListener([&](Ref*, TouchEventType) { ++second; });
    dispatcher().dispatchTouchBegan(1, {200, 200});
    dispatcher().dispatchTouchEnded(1, {200, 200});
    EXPECT_EQ(first, 0);
    // Two events, Began and Ended, both go to the second listener; the first is replaced, not
    // chained.
    EXPECT_EQ(second, 2);
}

TEST_F(WidgetTouch, SwallowingHidesTheTouchFromWidgetsBelow) {
    Scene* scene = runScene();
    Button* below = addButton(scene);
    Button* above = addButton(scene);  // added later: drawn on top, hears first
    int belowCount = 0, aboveCount = 0;
    // The comparison adds 1 for Began and 0 for other types, so a whole touch counts once.
    below->addTouchEventListener([&](Ref*, TouchEventType t) { belowCount += t == T::Began; });
    above->addTouchEventListener([&](Ref*, TouchEventType t) { aboveCount += t == T::Began; });
    dispatcher().dispatchTouchBegan(1, {200, 200});
    dispatcher().dispatchTouchEnded(1, {200, 200});
    EXPECT_EQ(aboveCount, 1);
    // Widgets swallow by default: the upper button takes the touch and the lower one hears nothing
    // until swallowing is turned off.
    EXPECT_EQ(belowCount, 0);
    above->setSwallowTouches(false);
    dispatcher().dispatchTouchBegan(2, {200, 200});
    dispatcher().dispatchTouchEnded(2, {200, 200});
    EXPECT_EQ(aboveCount, 2);
    EXPECT_EQ(belowCount, 1);
}

TEST_F(WidgetTouch, HandlerMayRemoveItsOwnWidget) {
    Scene* scene = runScene();
    Button* b = addButton(scene);
    // Removing the widget inside its own callback can drop its last reference while the dispatcher
    // is still calling it.
    b->addTouchEventListener([](Ref* sender, TouchEventType t) {
        if (t == T::Began) static_cast<Node*>(sender)->removeFromParent();
    });
    // Without this drain the pool would keep the button alive and the dangerous case would not be
    // reached.
    AutoreleasePool::instance().drain();  // the scene is the only owner now
    dispatcher().dispatchTouchBegan(1, {200, 200});
    // The touch goes on after its widget has gone, so the dispatcher must cope with an Ended that
    // has no receiver. `b` may not be used from here on.
    dispatcher().dispatchTouchEnded(1, {200, 200});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(WidgetTouch, ClippingPanelLimitsTheHitArea) {
    Scene* scene = runScene();
    Layout* panel = Layout::create();
    panel->setContentSize(Size(100, 100));
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    Button* b = Button::create("image/btn_normal.png");
    b->setPosition(Vec2(90, 50));  // spans x 40..140, half outside the panel
    panel->addChild(b);
    record(b);
    // x = 120 is on the button but beyond the panel's right edge at 100; x = 60 below lies inside
    // both.
    dispatcher().dispatchTouchBegan(1, {120, 50});
    EXPECT_TRUE(events_.empty());
    dispatcher().dispatchTouchBegan(2, {60, 50});
    EXPECT_EQ(events_, (std::vector<T>{T::Began}));
}

TEST_F(WidgetTouch, ScrollViewDragsWithinItsEdges) {
    Scene* scene = runScene();
    ScrollView* sv = ScrollView::create();
    sv->setContentSize(Size(400, 300));
    sv->setInnerContainerSize(Size(400, 900));
    scene->addChild(sv);
    Layout* inner = sv->getInnerContainer();
    // Starts at the top: inner y = 300 - 900.
    EXPECT_FLOAT_EQ(inner->getPositionY(), -600.f);
    dispatcher().dispatchTouchBegan(1, {100, 100});
    dispatcher().dispatchTouchMoved(1, {130, 250});  // drag up by 150; x ignored
    // The finger went from y 100 to 250, so the container follows by 150: -600 + 150 = -450.
    EXPECT_FLOAT_EQ(inner->getPositionY(), -450.f);
    EXPECT_FLOAT_EQ(inner->getPositionX(), 0.f);
    // A further 1000 would put the container at 550, but it stops at 0, where its bottom meets the
    // bottom of the view.
    dispatcher().dispatchTouchMoved(1, {130, 1250});  // far beyond the bottom edge
    EXPECT_FLOAT_EQ(inner->getPositionY(), 0.f);
    dispatcher().dispatchTouchEnded(1, {130, 1250});

    // Percent runs from the top (-600) to the bottom (0), so y = -600 + 6 * percent; 50 gives
    // -300. Values outside 0 to 100 are clamped.
    struct Jump {
        float percent, y;
    } jumps[] = {{0, -600}, {50, -300}, {100, 0}, {-5, -600}, {150, 0}};
    for (auto j : jumps) {
        sv->jumpToPercentVertical(j.percent);
        EXPECT_FLOAT_EQ(inner->getPositionY(), j.y) << j.percent;
    }
    // The container is now wider than the view by 600. Going fully right moves it left, so x ends
    // at 400 - 1000 = -600.
    sv->setInnerContainerSize(Size(1000, 900));
    sv->jumpToPercentHorizontal(100);
    EXPECT_FLOAT_EQ(inner->getPositionX(), -600.f);
    // Children added to the view land in the inner container.
    Node* n = Node::create();
    sv->addChild(n, 0, 77);
    EXPECT_EQ(n->getParent(), inner);
    // The child's direct parent is the inner container, so a search from the view has to go down
    // through it.
    EXPECT_EQ(findNodeByTag(sv, 77), n);
}

TEST_F(WidgetTouch, ListViewStacksItemsFromTheTop) {
    ListView* list = ListView::create();
    list->setContentSize(Size(200, 300));
    list->setItemsMargin(10);
    for (int i = 0; i < 5; ++i) {
        ImageView* item = ImageView::create("image/icon.png");  // 64 x 64, anchor 0.5
        item->setTag(100 + i);
        list->pushBackCustomItem(item);
    }
    Size inner = list->getInnerContainerSize();
    // Five icons and the four gaps between them: 320 + 40 = 360. No margin is added above the
    // first or below the last.
    EXPECT_FLOAT_EQ(inner.height, 5 * 64 + 4 * 10);
    // Item centres start half an icon below the top and step by 64 + 10 = 74: 328, 254, 180, 106,
    // 32.
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(list->getItem(size_t(i))->getPositionY(), inner.height - 32.f - float(i) * 74.f) << i;
    // Removing shifts the indexes and lays the rest out again, so item 0 is now the one tagged
    // 101.
    list->removeItem(0);
    ASSERT_EQ(list->getItems().size(), 4u);
    EXPECT_EQ(list->getItem(0)->getTag(), 101);
    // Four items need only 4 * 64 + 3 * 10 = 286, so the view height of 300 is used instead. The
    // first item still hangs from the top, at 268.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 300.f);  // never below the view
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionY(), 300.f - 32.f);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    // The item list and the container's children must be emptied together, or removed items would
    // still be drawn.
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(WidgetLook, RadialSectorRunsClockwiseFromTwelve) {
    RefPtr<RadialProgress> r(RadialProgress::create());
    r->setContentSize(Size(100, 100));
    using P = std::vector<Vec2>;
    // The polygon starts at the centre, goes to the top middle, then takes each corner of the box
    // the hand has passed and ends where the hand meets the edge. 25 percent passes one corner and
    // ends at (100, 50); 50 percent passes two and ends at (50, 0). A full turn passes all four
    // and comes back to (50, 100), while 0 has no points.
    struct Case {
        float percent;
        P expected;
    } cases[] = {
        {0, {}},
        {25, {{50, 50}, {50, 100}, {100, 100}, {100, 50}}},
        {50, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {50, 0}}},
        {100, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}, {50, 100}}},
        {150, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}, {50, 100}}},  // clamped
    };
    for (const auto& c : cases) {
        r->setPercentage(c.percent);
        P got = r->sectorPolygon();
        // A fatal check, since the loop below indexes both lists by the same number.
        ASSERT_EQ(got.size(), c.expected.size()) << c.percent;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-3) << c.percent << " #" << i;
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-3) << c.percent << " #" << i;
        }
    }
    // Reversed, the quarter turn passes the top left corner instead and ends on the left edge, at
    // x = 0.
    r->setReverseDirection(true);
    r->setPercentage(25);
    P ccw = r->sectorPolygon();
    ASSERT_EQ(ccw.size(), 4u);
    EXPECT_NEAR(ccw[3].x, 0.f, 1e-3);  // towards 9 o'clock
    // Comparisons with NaN are false, so a plain range clamp could let it through; it has to
    // become 0.
    r->setPercentage(std::nanf(""));
    EXPECT_EQ(r->getPercentage(), 0.f);
}

TEST_F(WidgetLook, LoadingBarPercentIsClamped) {
    RefPtr<LoadingBar> bar(LoadingBar::create());
    // One value below the range, one inside it that must come back unchanged, and one above.
    for (auto [in, out] : std::vector<std::pair<float, float>>{{-3, 0}, {42.5f, 42.5f}, {250, 100}}) {
        bar->setPercent(in);
        EXPECT_FLOAT_EQ(bar->getPercent(), out);
    }
}

TEST_F(WidgetTouch, WidgetHearsAgainAfterBeingMovedOrReAdded) {
    Scene* scene = runScene();
    Button* b = addButton(scene);
    record(b);
    // Removal drops the scene's reference, so this one keeps the button alive until it is added
    // again.
    RefPtr<Button> keep(b);
    b->removeFromParent();  // with cleanup: the dispatcher drops its listener
    dispatcher().dispatchTouchBegan(1, {200, 200});
    dispatcher().dispatchTouchEnded(1, {200, 200});
    EXPECT_TRUE(events_.empty());
    // Adding it again has to register it with the dispatcher anew. The listener set by record()
    // stays on the widget through removal, so the log fills without setting it again.
    scene->addChild(b);
    dispatcher().dispatchTouchBegan(2, {200, 200});
    dispatcher().dispatchTouchEnded(2, {200, 200});
    EXPECT_EQ(events_, (std::vector<T>{T::Began, T::Ended}));
    // A copy in the scene hears on its own, with its own handler.
    Widget* copy = b->clone();
    // Moved well clear of the original, so a touch can hit only one of the two.
    copy->setPosition(Vec2(600, 200));
    scene->addChild(copy);
    int copyCount = 0;
    copy->addTouchEventListener([&](Ref*, TouchEventType) { ++copyCount; });
    events_.clear();
    dispatcher().dispatchTouchBegan(3, {600, 200});
    dispatcher().dispatchTouchEnded(3, {600, 200});
    EXPECT_EQ(copyCount, 2);
    // The original's log stays empty, which shows the copy does not report through the original's
    // listener.
    EXPECT_TRUE(events_.empty());
}
