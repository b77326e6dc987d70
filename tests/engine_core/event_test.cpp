/*
 * Checks which listeners hear a touch or key, in what order, and what happens when the tree
 * changes in between. The listen() helper attaches a listener that writes each call to a shared
 * log, and most tests compare that log with an expected list. Events are usually dispatched
 * directly and reach listeners at once; posted ones wait for a frame. Touch order is the reverse
 * of draw order, and a listener gets the later events of a touch only if it claimed the start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event_dispatcher.h"
#include "engine/core/layer.h"
#include "test_support.h"

using namespace engine;
using enginetest::CoreTest;

namespace {

class EventTest : public CoreTest {
protected:
    EventDispatcher& events() { return director().getEventDispatcher(); }
    Scene* scene = nullptr;
    // Filled by the listeners across a whole test; clear it between phases that are compared
    // separately.
    std::vector<std::string> log;

    void SetUp() override {
        CoreTest::SetUp();
        scene = runScene();
    }
    // A node with a touch listener that claims touches inside `area` (all
    // touches when the area is empty) and logs every call.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool swallow, Rect area = {}) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // name and area are copied, since the listener outlives this call.
        l->onTouchBegan = [this, name, area](Touch* t, Event*) {
            // A width of 0 marks the default area, which accepts every touch.
            bool mine = area.size.width == 0 || area.containsPoint(t->getLocation());
            log.push_back(name + (mine ? " began" : " passed"));
            // Returning false declines the touch: this listener gets no move or end for it, and
            // the next one is asked.
            return mine;
        };
        l->onTouchMoved = [this, name](Touch* t, Event*) {
            log.push_back(name + " moved " + std::to_string(t->getId()));
        };
        l->onTouchEnded = [this, name](Touch* t, Event*) {
            log.push_back(name + " ended " + std::to_string(t->getId()));
        };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        // With a null node the listener comes back unregistered, for the caller to add with a
        // fixed priority.
        if (node) {
            events().addEventListenerWithSceneGraphPriority(l, node);
        }
        return l;
    }
    Node* child(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // Begins and ends a touch at one point without running a frame, so nothing has to be stepped
    // before reading the log.
    void tap(int id = 1, Vec2 at = {10, 10}) {
        events().dispatchTouchBegan(id, at);
        events().dispatchTouchEnded(id, at);
    }
    using Log = std::vector<std::string>;
};

TEST_F(EventTest, SwallowingHidesTheTouchFromListenersBelow) {
    // Both siblings have z 0; the one added later is drawn on top and is asked first.
    Node* below = child(scene);
    Node* above = child(scene);
    listen(below, "below", true);
    auto* top = listen(above, "above", true);
    tap();
    EXPECT_EQ(log, (Log{"above began", "above ended 1"}));
    log.clear();
    // Takes effect on the listener already registered; now both claim the touch and both get its
    // end.
    top->setSwallowTouches(false);
    tap();
    EXPECT_EQ(log, (Log{"above began", "below began", "above ended 1", "below ended 1"}));
}

TEST_F(EventTest, PriorityFollowsReverseDrawOrderIncludingGlobalZ) {
    Node* a = child(scene, 0);
    Node* b = child(scene, 5);
    Node* bChild = child(b, -1);  // drawn before b itself
    Node* c = child(scene, 1);
    for (auto [n, name] : {std::pair{a, "a"}, {b, "b"}, {bChild, "bChild"}, {c, "c"}}) listen(n, name, false);
    events().dispatchTouchBegan(1, {0, 0});
    // Drawing runs a (0), c (1), then b's subtree (5) with bChild ahead of b; touches go through
    // that list backwards.
    EXPECT_EQ(log, (Log{"b began", "bChild began", "c began", "a began"}));
    // Releases the touch all four claimed. This logs cancellations, so the log is cleared after it
    // and not before.
    events().dispatchTouchCancelled(1, {0, 0});
    log.clear();
    // A global z lifts a over everything drawn in tree order.
    a->setGlobalZOrder(3);
    events().dispatchTouchBegan(2, {0, 0});
    EXPECT_EQ(log, (Log{"a began", "b began", "bChild began", "c began"}));
    EXPECT_EQ(events().sceneGraphOrder().front(), a);
}

// The order is kept between events: every change that can alter it must be
// seen by the next event.
TEST_F(EventTest, OrderFollowsEveryTreeAndListenerChange) {
    Node* a = child(scene, 0);
    Node* b = child(scene, 1);
    listen(a, "a", false);
    auto* lb = listen(b, "b", false);
    using Order = std::vector<Node*>;
    EXPECT_EQ(events().sceneGraphOrder(), (Order{b, a}));
    a->setLocalZOrder(2);
    EXPECT_EQ(events().sceneGraphOrder(), (Order{a, b}));
    // The holder has no listener and so never shows up in the order, but its z of 3 puts its child
    // in front of a and b.
    Node* holder = child(scene, 3);
    Node* c = child(holder);
    listen(c, "c", false);
    EXPECT_EQ(events().sceneGraphOrder(), (Order{c, a, b}));
    // Leaving the parent would drop the last reference to c; this one carries it over to its new
    // parent.
    c->retain();
    c->removeFromParentAndCleanup(false);  // keeps its listener
    EXPECT_EQ(events().sceneGraphOrder(), (Order{a, b}));
    b->addChild(c);  // moved under b: drawn after b, before a
    c->release();
    EXPECT_EQ(events().sceneGraphOrder(), (Order{a, c, b}));
    events().removeEventListener(lb);
    EXPECT_EQ(events().sceneGraphOrder(), (Order{a, c}));
    // c has no global z of its own but rises with b and passes a, whose local z of 2 had kept it
    // in front.
    b->setGlobalZOrder(1);  // lifts b's subtree over tree order
    EXPECT_EQ(events().sceneGraphOrder(), (Order{c, a}));
    tap();
    EXPECT_EQ(log, (Log{"c began", "a began", "c ended 1", "a ended 1"}));
    // The old scene still exists until the step; after it, a and c must be out of the order
    // although nobody removed their listeners.
    Scene* next = runScene();  // replaces the scene at the next frame
    director().mainLoopStep(0.02f);
    ASSERT_EQ(director().getRunningScene(), next);
    Node* d = child(next);
    listen(d, "d", false);
    EXPECT_EQ(events().sceneGraphOrder(), (Order{d}));
}

TEST_F(EventTest, FixedPrioritiesGoAroundTheSceneGraph) {
    listen(child(scene), "graph", false);
    auto* late = listen(nullptr, "after", false);
    // Negative priorities are asked before the scene graph and positive ones after it, whatever
    // the order of registration.
    events().addEventListenerWithFixedPriority(late, 1);
    auto* early = listen(nullptr, "before", false);
    events().addEventListenerWithFixedPriority(early, -10);
    auto* zero = listen(nullptr, "zero", false);
    events().addEventListenerWithFixedPriority(zero, 0);  // refused: 0 is the scene-graph band
    events().dispatchTouchBegan(1, {0, 0});
    EXPECT_EQ(log, (Log{"before began", "graph began", "after began"}));
}

TEST_F(EventTest, TwoFingersAreHeldByTwoListenersAtOnce) {
    // A joystick on the left half and a button on the right, both swallowing.
    listen(child(scene), "stick", true, Rect(0, 0, 640, 720));
    listen(child(scene), "button", true, Rect(640, 0, 640, 720));
    // The button is on top and asked first, but declines a touch outside its area. Swallowing
    // applies only to claimed touches, so the stick still gets this one.
    events().dispatchTouchBegan(1, {100, 100});
    // The button claims and swallows this touch, so the stick is never asked about it.
    events().dispatchTouchBegan(2, {1000, 100});
    events().dispatchTouchMoved(1, {120, 100});
    events().dispatchTouchMoved(2, {1010, 100});
    // Ending one finger must leave the other with its listener, as the move that follows shows.
    events().dispatchTouchEnded(2, {1010, 100});
    events().dispatchTouchMoved(1, {130, 100});
    events().dispatchTouchEnded(1, {130, 100});
    EXPECT_EQ(log, (Log{"button passed", "stick began", "button began", "stick moved 1", "button moved 2",
                        "button ended 2", "stick moved 1", "stick ended 1"}));
    EXPECT_EQ(events().getActiveTouchCount(), 0u);
}

TEST_F(EventTest, TouchRemembersWhereItStartedAndWas) {
    auto* l = listen(child(scene), "n", true);
    Vec2 start, previous, now;
    // Replaces only the move handler; the one from listen() still claims the touch, without which
    // no move would arrive.
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        now = t->getLocation();
    };
    events().dispatchTouchBegan(4, {1, 2});
    events().dispatchTouchMoved(4, {3, 4});
    events().dispatchTouchMoved(4, {6, 8});
    EXPECT_EQ(start, Vec2(1, 2));
    // The start stays at the first point, while the previous location is always one event behind:
    // (3,4) once the touch is at (6,8).
    EXPECT_EQ(previous, Vec2(3, 4));
    EXPECT_EQ(now, Vec2(6, 8));
}

TEST_F(EventTest, HiddenNodesHearButPausedAndDetachedOnesDoNot) {
    Node* hiddenParent = child(scene);
    // Visibility isn't checked for touches, not even on a parent; a listener that should ignore
    // hidden nodes has to test that itself.
    hiddenParent->setVisible(false);
    Node* hidden = child(hiddenParent);
    listen(hidden, "hidden", false);
    Node* paused = child(scene);
    listen(paused, "paused", false);
    paused->pause();
    // Never added to the scene, so its listener stays registered but is not asked.
    RefPtr<Node> loose(Node::create());
    listen(loose.get(), "loose", false);
    tap();
    EXPECT_EQ(log, (Log{"hidden began", "hidden ended 1"}));
}

TEST_F(EventTest, RemovingANodeRemovesItsListenersAndRemovalInsideACallbackIsSafe) {
    Node* gone = child(scene);
    listen(gone, "gone", false);
    gone->removeFromParent();
    EXPECT_EQ(events().getListenerCount(), 0u);

    Node* a = child(scene);
    Node* b = child(scene);
    auto* la = listen(a, "a", false);
    auto* lb = listen(b, "b", false);
    // b (on top) removes a's listener and its own node while the touch is dispatched.
    lb->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("b began");
        events().removeEventListener(la);
        // This also removes the listener whose callback is running, so the dispatcher has to keep
        // it alive until the call returns.
        b->removeFromParent();
        return true;
    };
    tap();
    // a was still due for this touch but is skipped, and b's claim brings no end because its
    // listener is gone.
    EXPECT_EQ(log, (Log{"b began"}));
    EXPECT_EQ(events().getListenerCount(), 0u);
}

TEST_F(EventTest, KeysReachListenersAndPostedEventsWaitForTheFrame) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode k, Event*) { log.push_back("down " + std::to_string(int(k))); };
    keys->onKeyReleased = [&](KeyCode k, Event*) { log.push_back("up " + std::to_string(int(k))); };
    events().addEventListenerWithSceneGraphPriority(keys, layer);
    // Both events are queued before any frame runs; one step must deliver the two in the order
    // they were posted.
    events().postKeyPressed(KeyCode::Back);
    events().postKeyReleased(KeyCode::Back);
    EXPECT_TRUE(log.empty());
    step();
    std::string back = std::to_string(int(KeyCode::Back));
    EXPECT_EQ(log, (Log{"down " + back, "up " + back}));
}

TEST_F(EventTest, ClaimedTouchesEndOnceAndABeganForAHeldIdCancelsTheOld) {
    listen(child(scene), "n", true);
    events().dispatchTouchBegan(1, {0, 0});
    // An id can be held only once, so the old touch is cancelled before the new one is offered.
    events().dispatchTouchBegan(1, {5, 5});  // the end of the first got lost
    events().dispatchTouchEnded(1, {5, 5});
    // The end before this one released the touch, so a second end finds no owner and logs nothing.
    events().dispatchTouchEnded(1, {5, 5});  // nothing held any more
    EXPECT_EQ(log, (Log{"n began", "n cancelled", "n began", "n ended 1"}));
}

}  // namespace
