/*
 * Checks how nodes behave in a tree: coordinate conversion, inherited opacity and colour, draw
 * order, lookup, ownership, and entering or leaving a running scene. The geometry tests convert
 * known points and compare the results within a small tolerance. The drawing tests build trees of
 * Markers that append their labels to one log, visit the tree with a recording renderer and
 * compare the log with the expected order. Nodes hold a bare pointer to that log, so it has to
 * outlive every visit.
 */
#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "test_support.h"

using namespace engine;
using enginetest::CoreTest;
using enginetest::Marker;

namespace {

// The tolerance absorbs the float error of sines, cosines and chained matrices, which would make
// exact comparison fail.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

class NodeTest : public CoreTest {};

TEST_F(NodeTest, TransformPlacesAnchorAtPositionAndPivotsAboutIt) {
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 100);
    // With the anchor at half of 100 x 50, the content point (50, 25) is the anchor itself and so
    // lands on the position. The content's origin lies half a size away, at (200 - 50, 100 - 25).
    expectNear(n->convertToWorldSpace({50, 25}), {200, 100});
    expectNear(n->convertToWorldSpace({0, 0}), {150, 75});

    // Clockwise: the right edge's midpoint turns to below the centre.
    n->setRotation(90);
    // Relative to the anchor the point is (50, 0). A quarter turn clockwise with y pointing up
    // makes it (0, -50), hence (200, 50).
    expectNear(n->convertToWorldSpace({100, 25}), {200, 50});
    n->setRotation(0);
    n->setScale(2.f, 3.f);
    // The origin's offset from the anchor, (-50, -25), is scaled per axis to (-100, -75), giving
    // (100, 25). The bounding box starts there too and measures 100 * 2 by 50 * 3.
    expectNear(n->convertToWorldSpace({0, 0}), {100, 25});
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.size.width, 200, 1e-3f);
    EXPECT_NEAR(box.size.height, 150, 1e-3f);
    expectNear(box.origin, {100, 25});

    // Ignoring the anchor puts the content's origin on the position, also
    // when scaled; rotation still turns about the anchor.
    n->setIgnoreAnchorPointForPosition(true);
    expectNear(n->convertToWorldSpace({0, 0}), {200, 100});
    n->setScale(1.f);
    n->setRotation(180);
    // With the origin on (200, 100), the anchor sits at (250, 125) and is the fixed point of the
    // turn. The origin, at (-50, -25) from it, swings to (+50, +25), which is (300, 150).
    expectNear(n->convertToWorldSpace({50, 25}), {250, 125});
    expectNear(n->convertToWorldSpace({0, 0}), {300, 150});
}

TEST_F(NodeTest, NestedConversionRoundTrips) {
    Node* parent = Node::create();
    parent->setPosition(10, 20);
    parent->setRotation(30);
    parent->setScale(1.5f);
    Node* child = Node::create();
    child->setPosition(40, -5);
    child->setRotation(-75);
    // A negative scale mirrors the child, so the combined matrix has a negative determinant; it
    // must still be invertible for the round trip.
    child->setScaleX(-1);
    parent->addChild(child);
    Vec2 world{123, 456};
    expectNear(child->convertToWorldSpace(child->convertToNodeSpace(world)), world);
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    // The AR variants measure from the anchor point instead of the content's origin. The size and
    // anchor are set first because with a zero size both points coincide and the two variants
    // could not differ.
    expectNear(child->convertToNodeSpaceAR(child->convertToWorldSpaceAR({0, 0})), {0, 0});
}

TEST_F(NodeTest, RotationYSquashesHorizontally) {
    Node* n = Node::create();
    n->setContentSize({100, 100});
    n->setRotationY(60);  // cos 60 = 0.5
    EXPECT_NEAR(n->getBoundingBox().size.width, 50.f, 1e-3f);
    EXPECT_NEAR(n->getBoundingBox().size.height, 100.f, 1e-3f);
    n->setRotationY(180);  // the back: mirrored, full width
    EXPECT_NEAR(n->getBoundingBox().size.width, 100.f, 1e-3f);
    // The anchor lies on the left edge here, so the mirrored right edge ends up 100 to the left of
    // the position.
    expectNear(n->convertToWorldSpace({100, 0}), {-100, 0});
}

TEST_F(NodeTest, OpacityAndColourCascade) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    leaf->setOpacity(128);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, stored as 64. mid
    // has no opacity of its own set, so it passes on the root's 128 unchanged.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    root->setColor({255, 0, 128});
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(255, 0, 128));
    // A node added later takes the parent's displayed values.
    Node* late = Node::create();
    mid->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    mid->setCascadeOpacityEnabled(false);
    // With the cascade off at mid, its children fall back to their own values: 128 set on leaf,
    // and the full 255 on late. The change must reach existing children at once, without a new
    // setOpacity call.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
}

TEST_F(NodeTest, EqualZKeepsArrivalOrderAndReorderGoesLast) {
    std::vector<std::string> log;
    RefPtr<Node> root(Node::create());
    root->addChild(Marker::create("a", &log), 1);
    root->addChild(Marker::create("b", &log), 0);
    Marker* c = Marker::create("c", &log);
    root->addChild(c, 1);
    root->addChild(Marker::create("d", &log), -1);
    root->addChild(Marker::create("e", &log), 0);
    enginetest::RecordingRenderer r;
    root->visit(r, Affine::identity());
    // The root is a plain Node and leaves no entry in the log. Local z sorts the children into -1,
    // 0, 1, and within 0 and 1 the order of addChild decides.
    EXPECT_EQ(log, (std::vector<std::string>{"d", "b", "e", "a", "c"}));
    // Many equal z values stay in arrival order (the sort is stable).
    log.clear();
    RefPtr<Node> many(Node::create());
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        // Alternating z values interleave the two groups, so the sort really has to move nodes;
        // the expected list is all even numbers, then all odd ones.
        many->addChild(Marker::create(std::to_string(i), &log), i % 2);
    }
    for (int z = 0; z < 2; ++z)
        for (int i = z; i < 40; i += 2) expected.push_back(std::to_string(i));
    many->visit(r, Affine::identity());
    EXPECT_EQ(log, expected);
    // Setting z anew puts the node behind its new equals.
    log.clear();
    c->setLocalZOrder(0);
    c->setLocalZOrder(1);
    root->visit(r, Affine::identity());
    EXPECT_EQ(log, (std::vector<std::string>{"d", "b", "e", "a", "c"}));
    // Only the call itself is exercised; the result is deliberately not checked.
    root->getChildByTag(Node::kInvalidTag);  // lookup of untagged nodes does not crash
}

TEST_F(NodeTest, InvisibleSubtreeIsNotDrawnAndNegativeZGoesFirst) {
    std::vector<std::string> log;
    RefPtr<Node> root(Marker::create("root", &log));
    Marker* hidden = Marker::create("hidden", &log);
    hidden->addChild(Marker::create("under-hidden", &log));
    hidden->setVisible(false);
    root->addChild(hidden);
    root->addChild(Marker::create("back", &log), -5);
    root->addChild(Marker::create("front", &log), 5);
    enginetest::RecordingRenderer r;
    root->visit(r, Affine::identity());
    // Children with negative z are drawn before their parent's own content, the others after it.
    // The hidden node takes its child out of the drawing with it, although that child is itself
    // visible.
    EXPECT_EQ(log, (std::vector<std::string>{"back", "root", "front"}));
}

TEST_F(NodeTest, GlobalZDrawsSubtreesAcrossTheScene) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    Marker* a = Marker::create("a", &log);
    Marker* b = Marker::create("b", &log);
    Marker* top = Marker::create("top", &log);
    top->addChild(Marker::create("top-child", &log));
    top->setGlobalZOrder(10);
    a->addChild(top);
    Marker* bottom = Marker::create("bottom", &log);
    bottom->setGlobalZOrder(-1);
    b->addChild(bottom);
    scene->addChild(a);
    scene->addChild(b);
    enginetest::RecordingRenderer r;
    scene->render(r);
    // Global z ranks across parents: bottom (-1) precedes even a, which is not its parent, and top
    // (10) follows b although it hangs under a. top-child sets no global z and moves along with
    // top.
    EXPECT_EQ(log, (std::vector<std::string>{"bottom", "a", "b", "top", "top-child"}));
    // Drawing a subtree into its own target keeps it whole, in tree order.
    struct OwnTarget : Marker {
        void visit(Renderer& r, const Affine& parent) override {
            // The scope object must be a named local so that it lasts through the visit below;
            // while it lives, global z is disregarded.
            Node::TreeOrderScope plain;
            Node::visit(r, parent);
        }
    };
    log.clear();
    auto* own = createAutoreleased<OwnTarget>();
    own->label = "own";
    own->log = &log;
    Marker* lifted = Marker::create("lifted", &log);
    lifted->setGlobalZOrder(50);
    own->addChild(lifted);
    scene->addChild(own);
    scene->render(r);
    // lifted has global z 50, yet it stays directly behind own and before top (10), because own
    // draws its subtree as one unit.
    EXPECT_EQ(log, (std::vector<std::string>{"bottom", "a", "b", "own", "lifted", "top", "top-child"}));
    own->removeFromParent();

    std::vector<Node*> order;
    Node::collectDrawOrder(scene, order);
    // The six are the scene, a, b, top, top-child and bottom. own was removed above so that it
    // does not count here.
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order.front(), bottom);
    EXPECT_EQ(order.back(), top->getChildren()[0]);
}

TEST_F(NodeTest, ChildLookupAndRemoval) {
    RefPtr<Node> root(Node::create());
    Node* a = Node::create();
    root->addChild(a, 0, 7);
    Node* b = Node::create();
    root->addChild(b, 0, std::string("bee"));
    EXPECT_EQ(root->getChildByTag(7), a);
    EXPECT_EQ(root->getChildByName("bee"), b);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    // A node with a parent cannot be added twice, nor an ancestor below itself.
    root->addChild(a);
    // Both rejected calls must leave the tree as it was. a also keeps its tag 7, otherwise the
    // removal by tag below would miss it and the final count would not be 0.
    EXPECT_EQ(root->getChildrenCount(), 2u);
    a->addChild(root.get());
    EXPECT_EQ(a->getChildrenCount(), 0u);
    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildByTag(7), nullptr);
    root->removeChildByName("bee");
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(NodeTest, DestroyingParentReleasesChildren) {
    struct Counted : Node {
        int* alive;
        explicit Counted(int* a) : alive(a) { ++*alive; }
        ~Counted() override { --*alive; }
    };
    int alive = 0;
    {
        RefPtr<Node> root(new Counted(&alive));
        // new starts with one reference and the RefPtr adds another, so the first must be given
        // back. The children are handled likewise: addChild takes a reference, then release leaves
        // the parent as sole owner.
        root->release();  // the RefPtr owns it
        auto* child = new Counted(&alive);
        root->addChild(child);
        child->release();
        auto* grandchild = new Counted(&alive);
        child->addChild(grandchild);
        grandchild->release();
        EXPECT_EQ(alive, 3);
    }
    EXPECT_EQ(alive, 0);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    struct Probe : Node {
        std::vector<std::string>* log;
        std::string name;
        Probe(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
        void onEnter() override {
            // The base call comes first and passes the event to the children, so a child logs
            // before its parent. Without this call the subtree would never enter; onExit follows
            // the same pattern.
            Node::onEnter();
            log->push_back("enter " + name);
        }
        void onExit() override {
            Node::onExit();
            log->push_back("exit " + name);
        }
    };
    std::vector<std::string> log;
    Scene* scene = runScene();
    auto* parent = new Probe(&log, "parent");
    parent->autorelease();
    auto* child = new Probe(&log, "child");
    child->autorelease();
    parent->addChild(child);
    // Joining a parent that is not running does not trigger onEnter; both nodes enter only when
    // the parent joins the running scene.
    EXPECT_TRUE(log.empty());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"enter child", "enter parent", "exit child", "exit parent"}));
    EXPECT_EQ(child->getScene(), nullptr);
}

TEST_F(NodeTest, SceneAndLayerFillTheDesignArea) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1280, 720));
    layer->setPosition(0, 0);
    expectNear(layer->convertToWorldSpace({0, 0}), {0, 0});
    Scene* scene = runScene();
    scene->addChild(layer);
    EXPECT_EQ(layer->getScene(), scene);
}

}  // namespace
