// Physics scenes: the world steps its bodies once per frame, bodies follow
// their nodes and carry tagged shapes.

#include "engine/core/physics.h"

#include <cmath>

#include "engine/core/log.h"
#include "test_support.h"

using namespace engine;

namespace {

// Supplies a running physics scene and ready-made body nodes. The expected numbers in these tests
// rest on frames of 0.02 s, so a velocity of 50 moves a body one point per frame.
class PhysicsTest : public enginetest::CoreTest {
protected:
    Scene* runPhysicsScene(Vec2 gravity) {
        Scene* s = Scene::createWithPhysics();
        s->getPhysicsWorld()->setGravity(gravity);
        director().runWithScene(s);
        return s;
    }
    // A node with a fresh body, added to `parent`.
    Node* bodyNode(Node* parent, Vec2 position) {
        Node* n = Node::create();
        n->setPosition(position);
        // The body is attached before the node has a parent, so it joins a world only through
        // addChild, and only if the scene has one.
        n->setPhysicsBody(PhysicsBody::create());
        parent->addChild(n);
        return n;
    }
};

void expectNear(Vec2 got, Vec2 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

TEST_F(PhysicsTest, SceneWithPhysicsHasAWorldAndAPlainSceneNone) {
    Scene* plain = Scene::create();
    EXPECT_EQ(plain->getPhysicsWorld(), nullptr);
    Scene* physics = Scene::createWithPhysics();
    ASSERT_NE(physics->getPhysicsWorld(), nullptr);
    EXPECT_EQ(physics->getPhysicsWorld()->getScene(), physics);
    EXPECT_EQ(physics->getContentSize(), Size(1280, 720));
    EXPECT_TRUE(physics->getPhysicsWorld()->isAutoStep());
}

TEST_F(PhysicsTest, GravityIsIntegratedOncePerFrame) {
    Scene* scene = runPhysicsScene(Vec2(0, -100));
    Node* n = bodyNode(scene, Vec2(100, 500));
    PhysicsBody* body = n->getPhysicsBody();
    EXPECT_EQ(body->getWorld(), scene->getPhysicsWorld());
    step(10);
    // v_k = -2k; y = 500 - 0.04 * (1 + ... + 10).
    expectNear(body->getVelocity(), Vec2(0, -20));
    // Velocity is updated before position: each frame adds -100 * 0.02 = -2 to the velocity, then
    // moves by the new value times 0.02. Ten frames fall 0.04 * 55 = 2.2, to 497.8. Moving first
    // would give 0.04 * 45 = 1.8 instead.
    expectNear(n->getPosition(), Vec2(100, 500 - 0.04f * 55));
}

TEST_F(PhysicsTest, ZeroGravityKeepsVelocityAndEachFlagHoldsABodyStill) {
    Scene* scene = runPhysicsScene(Vec2(0, 0));
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas in the table capture nothing.
        void (*setup)(Node*);
        bool moves;
    };
    const Case cases[] = {
        {"dynamic", [](Node*) {}, true},
        {"static", [](Node* n) { n->getPhysicsBody()->setDynamic(false); }, false},
        {"disabled", [](Node* n) { n->getPhysicsBody()->setEnabled(false); }, false},
        {"paused node", [](Node* n) { n->pause(); }, false},
    };
    std::vector<Node*> nodes;
    for (const Case& c : cases) {
        Node* n = bodyNode(scene, Vec2(0, 100));
        n->getPhysicsBody()->setVelocity(Vec2(50, 0));
        // Runs after the velocity is set, so each held body does have a velocity it could move by.
        c.setup(n);
        nodes.push_back(n);
    }
    step(5);
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The moving body covers 50 * 0.02 * 5 = 5 points. nodes was filled in the order of cases,
        // so one index serves both. All four start on the same spot and do not push each other
        // apart.
        expectNear(nodes[i]->getPosition(), cases[i].moves ? Vec2(5, 100) : Vec2(0, 100));
        // Holding a body still does not clear its velocity, whichever flag does it.
        expectNear(nodes[i]->getPhysicsBody()->getVelocity(), Vec2(50, 0));
    }
}

TEST_F(PhysicsTest, GravityOffBodiesAndManualStepping) {
    Scene* scene = runPhysicsScene(Vec2(0, -100));
    Node* floating = bodyNode(scene, Vec2(0, 0));
    floating->getPhysicsBody()->setGravityEnable(false);
    Node* falling = bodyNode(scene, Vec2(0, 0));
    step(1);
    expectNear(floating->getPosition(), Vec2(0, 0));
    expectNear(falling->getPosition(), Vec2(0, -0.04f));

    scene->getPhysicsWorld()->setAutoStep(false);
    step(3);
    // With auto step off, frames neither move the body nor change its velocity, which stays at -2.
    expectNear(falling->getPosition(), Vec2(0, -0.04f));
    scene->getPhysicsWorld()->step(0.02f);
    // The manual step resumes from that -2: velocity becomes -4 and the body falls 4 * 0.02 =
    // 0.08, for -0.12 in total.
    expectNear(falling->getPosition(), Vec2(0, -0.04f - 0.08f));
    // A NaN time step would otherwise spread into velocity and position and never leave them, so
    // the position is checked again afterwards.
    scene->getPhysicsWorld()->step(std::nanf(""));  // ignored
    expectNear(falling->getPosition(), Vec2(0, -0.12f));
}

TEST_F(PhysicsTest, TravelIsInWorldPointsWhateverTheParentsScale) {
    Scene* scene = runPhysicsScene(Vec2(0, 0));
    Node* parent = Node::create();
    parent->setScale(2.f);
    parent->setPosition(300, 300);
    scene->addChild(parent);
    Node* n = bodyNode(parent, Vec2(10, 10));
    n->getPhysicsBody()->setVelocity(Vec2(100, 0));  // 2 world points per frame
    const Vec2 before = n->getPhysicsBody()->getPosition();
    step(5);
    expectNear(n->getPhysicsBody()->getPosition(), before + Vec2(10, 0));
    // Ten world points are five in the space of a parent scaled by 2, so the node's local x goes
    // from 10 to 15 while the body's world position moves by the full 10.
    expectNear(n->getPosition(), Vec2(15, 10));
}

TEST_F(PhysicsTest, CoveredScenesAreNotStepped) {
    Scene* below = runPhysicsScene(Vec2(0, 0));
    Node* n = bodyNode(below, Vec2(0, 0));
    n->getPhysicsBody()->setVelocity(Vec2(50, 0));
    step(1);
    // Scene changes apply after the frame's physics: the push frame still
    // moves the scene below, the pop frame does not yet.
    director().pushScene(Scene::createWithPhysics());
    step(4);
    // One point per frame: the first step reaches 1 and the push frame reaches 2; the other three
    // frames run with the scene covered and add nothing.
    expectNear(n->getPosition(), Vec2(2, 0));
    director().popScene();
    step(2);
    // Of these two frames only the second steps the uncovered scene, so x becomes 3.
    expectNear(n->getPosition(), Vec2(3, 0));
}

TEST_F(PhysicsTest, BodiesJoinAndLeaveTheirScenesWorld) {
    Scene* scene = runPhysicsScene(Vec2(0, 0));
    PhysicsWorld* world = scene->getPhysicsWorld();
    // Node and body are held by RefPtr because the test detaches both from their owners and goes
    // on using them.
    RefPtr<Node> n(Node::create());
    RefPtr<PhysicsBody> body(PhysicsBody::create());
    body->setTag(7);
    n->setPhysicsBody(body.get());
    EXPECT_EQ(body->getNode(), n.get());
    EXPECT_EQ(body->getWorld(), nullptr);  // not in a scene yet
    scene->addChild(n.get());
    // The body joins as soon as its node enters the tree; no frame has to pass. Leaving takes
    // effect at once as well.
    EXPECT_EQ(body->getWorld(), world);
    EXPECT_EQ(world->getBody(7), body.get());
    n->removeFromParent();
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_TRUE(world->getAllBodies().empty());

    // A body given to another node leaves the first one.
    scene->addChild(n.get());
    Node* other = Node::create();
    scene->addChild(other);
    other->setPhysicsBody(body.get());
    EXPECT_EQ(n->getPhysicsBody(), nullptr);
    EXPECT_EQ(body->getNode(), other);
    // The world must list the moved body once, not once for each node that has carried it.
    EXPECT_EQ(world->getAllBodies().size(), 1u);
    // Replacing a node's body lets the old one go.
    other->setPhysicsBody(PhysicsBody::create());
    EXPECT_EQ(body->getNode(), nullptr);
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_EQ(world->getAllBodies().size(), 1u);

    // A plain scene has no world: the body only holds its shapes.
    Scene* plain = Scene::create();
    director().replaceScene(plain);
    // The replacement takes effect during a frame, so one has to run before the plain scene is
    // used as the current one.
    step(1);
    Node* inPlain = bodyNode(plain, Vec2());
    EXPECT_EQ(inPlain->getPhysicsBody()->getWorld(), nullptr);
}

TEST_F(PhysicsTest, BodiesOutliveTheirNodesAndWorldsSafely) {
    RefPtr<PhysicsBody> body(PhysicsBody::create());
    {
        RefPtr<Scene> scene(Scene::createWithPhysics());
        director().runWithScene(scene.get());
        RefPtr<Node> n(bodyNode(scene.get(), Vec2()));
        // Replaces the body that bodyNode attached, so that the outer reference can watch what
        // happens to this one after the node is gone.
        n->setPhysicsBody(body.get());
        EXPECT_NE(body->getWorld(), nullptr);
        director().reset();  // the scene and its world go away
        scene.reset();
        // The body must drop its pointer to the world when the world dies. Its node is still alive
        // in n, so that link stays.
        EXPECT_EQ(body->getWorld(), nullptr);
        EXPECT_EQ(body->getNode(), n.get());
    }
    // Nodes from create() are autoreleased, so the pool may still own a reference after n ends.
    // Draining gives it up, the node dies, and the body must then forget it.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(body->getNode(), nullptr);
    step(2);  // no world left to step, nothing dangling
}

TEST_F(PhysicsTest, ShapesAreTaggedAndFollowTheNodesTransform) {
    Scene* scene = runPhysicsScene(Vec2(0, 0));
    Node* n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.f));
    n->setPosition(200, 100);
    scene->addChild(n);
    // The second argument is the offset of the box's centre from the anchor point, which puts its
    // lower edge on the node's position.
    PhysicsBody* body = PhysicsBody::createBox(Size(20, 10), Vec2(0, 5));
    ASSERT_NE(body, nullptr);
    n->setPhysicsBody(body);
    EXPECT_TRUE(body->addEdgePolygon({{0, 0}, {30, 0}, {30, 40}}, 10001));
    EXPECT_TRUE(body->addPolygon({{-5, 0}, {5, 0}, {0, 8}}, 10000));
    ASSERT_EQ(body->getShapes().size(), 3u);
    EXPECT_EQ(body->getShapes()[0].kind, PhysicsShape::Kind::Box);
    EXPECT_EQ(body->countShapes(10000), 1u);
    EXPECT_EQ(body->countShapes(10001), 1u);

    // Shapes are posed about the anchor point: at the position, then flipped.
    expectNear(body->getPosition(), Vec2(200, 100));
    std::vector<Vec2> edge = body->getWorldPoints(body->getShapes()[1]);
    ASSERT_EQ(edge.size(), 3u);
    // The shape's point (30, 0) is added to the node's position (200, 100). The content size plays
    // no part, since points count from the anchor.
    expectNear(edge[1], Vec2(230, 100));
    expectNear(edge[2], Vec2(230, 140));
    n->setScaleX(-1.f);
    // The returned points are a snapshot, so they have to be fetched again after the node changes.
    edge = body->getWorldPoints(body->getShapes()[1]);
    expectNear(edge[1], Vec2(170, 100));
    expectNear(edge[2], Vec2(170, 140));
    // The bounds cover all shapes: the flipped edge reaches left to 170 and up to 140, while the
    // box, 20 wide about x = 200, reaches right to 210. That gives 40 by 40.
    EXPECT_EQ(body->getWorldBounds(), Rect(170, 100, 40, 40));

    body->removeShapesByTag(10001);
    EXPECT_EQ(body->countShapes(10001), 0u);
    // Only the edge carried tag 10001; the box and the polygon remain.
    EXPECT_EQ(body->getShapes().size(), 2u);
    body->removeAllShapes();
    EXPECT_TRUE(body->getShapes().empty());
    EXPECT_EQ(body->getWorldBounds(), Rect());
}

TEST_F(PhysicsTest, InvalidShapesAreRejectedWithALogLine) {
    std::vector<std::string> errors;
    // The sink refers to the local errors list, so the previous sink must be put back before this
    // test returns.
    LogSink previous = setLogSink([&](LogLevel level, const std::string& text) {
        if (level >= LogLevel::Error) errors.push_back(text);
    });
    RefPtr<PhysicsBody> body(PhysicsBody::create());
    const float inf = INFINITY;
    EXPECT_FALSE(body->addBox(Size(0, 10)));
    EXPECT_FALSE(body->addBox(Size(10, std::nanf(""))));
    // A polygon needs at least three points, an edge at least two, and each coordinate has to be
    // finite.
    EXPECT_FALSE(body->addPolygon({{0, 0}, {1, 1}}));
    EXPECT_FALSE(body->addEdgePolygon({{0, 0}}));
    EXPECT_FALSE(body->addPolygon({{0, 0}, {1, 0}, {inf, 1}}));
    // The factories report a bad shape by returning null instead of a body without shapes.
    EXPECT_EQ(PhysicsBody::createBox(Size(-1, 1)), nullptr);
    EXPECT_EQ(PhysicsBody::createPolygon({}), nullptr);
    EXPECT_TRUE(body->getShapes().empty());
    // One error line for each of the seven rejected calls: five add calls and two factories.
    EXPECT_EQ(errors.size(), 7u);
    EXPECT_TRUE(body->addEdgePolygon({{0, 0}, {1, 0}}));  // a two-point edge is a line
    setLogSink(previous);
}

}  // namespace
