#pragma once
// A small physics layer: bodies with shapes attached to nodes, and the world
// of a physics scene that moves its dynamic bodies once per frame.
//
// A body follows its node: its shapes are given in the node's space with the
// origin at the node's anchor point, and are posed through the node's world
// transform whenever they are read. Stepping integrates velocity under the
// world's gravity and moves the node by the distance travelled. Bodies do not
// collide with one another; callers test the posed shapes themselves.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Node;
class PhysicsWorld;
class Scene;

struct PhysicsShape {
    enum class Kind {
        Box,          // a filled rectangle (four points)
        Polygon,      // a filled polygon
        EdgePolygon,  // a closed outline
    };
    Kind kind = Kind::Polygon;
    int tag = 0;
    // Vertices in the body's space (the node's anchor point is the origin).
    std::vector<Vec2> points;
};

class PhysicsBody : public Ref {
public:
    // A dynamic body without shapes.
    static PhysicsBody* create();
    // A body with one shape; nullptr (logged) when the shape is invalid.
    static PhysicsBody* createBox(Size size, Vec2 offset = Vec2());
    static PhysicsBody* createPolygon(const std::vector<Vec2>& points);
    static PhysicsBody* createEdgePolygon(const std::vector<Vec2>& points);
    ~PhysicsBody() override;

    // ---- shapes ----
    // Each returns false (logged) and adds nothing when the shape is invalid:
    // a box needs a positive size, a polygon three points, an edge polygon
    // two; every number must be finite.
    bool addBox(Size size, Vec2 offset = Vec2(), int tag = 0);
    bool addPolygon(std::vector<Vec2> points, int tag = 0);
    bool addEdgePolygon(std::vector<Vec2> points, int tag = 0);
    void removeShapesByTag(int tag);
    void removeAllShapes() { shapes_.clear(); }
    const std::vector<PhysicsShape>& getShapes() const { return shapes_; }
    size_t countShapes(int tag) const;

    // The shape's vertices in world points (the node's transform applied);
    // the shape as it is when the node has no parent chain.
    std::vector<Vec2> getWorldPoints(const PhysicsShape& shape) const;
    // Bounding box of every shape in world points (empty without shapes).
    Rect getWorldBounds() const;

    // ---- motion ----
    // Dynamic bodies are moved by the world (default); static ones stay.
    void setDynamic(bool dynamic) { dynamic_ = dynamic; }
    bool isDynamic() const { return dynamic_; }
    // Whether the world's gravity accelerates this body (default true).
    void setGravityEnable(bool on) { gravity_ = on; }
    bool isGravityEnabled() const { return gravity_; }
    // A disabled body is left alone by the world (its shapes stay readable).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // World points per second.
    void setVelocity(Vec2 v) { velocity_ = v; }
    Vec2 getVelocity() const { return velocity_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // The node it is attached to (Node::setPhysicsBody), nullptr when none.
    Node* getNode() const { return node_; }
    // The world it belongs to: that of its node's scene while the node is in
    // a running physics scene, else nullptr.
    PhysicsWorld* getWorld() const { return world_; }
    // The node's anchor point in world points.
    Vec2 getPosition() const;

private:
    friend class Node;
    friend class PhysicsWorld;
    PhysicsBody() = default;
    bool addShape(PhysicsShape::Kind kind, std::vector<Vec2> points, int tag, size_t minPoints);
    Affine bodyToWorld() const;
    // Called by the node when it enters or leaves the running tree.
    void attachToScene(Scene* scene);
    void detachFromWorld();

    std::vector<PhysicsShape> shapes_;
    Node* node_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    Vec2 velocity_;
    int tag_ = 0;
    bool dynamic_ = true;
    bool gravity_ = true;
    bool enabled_ = true;
};

class PhysicsWorld {
public:
    // Owned by its scene (Scene::initWithPhysics).
    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // World points per second squared; (0, -98) by default.
    void setGravity(Vec2 g) { gravity_ = g; }
    Vec2 getGravity() const { return gravity_; }
    // With automatic stepping (the default) the director steps the world
    // once per frame while its scene runs; without it only step() moves it.
    void setAutoStep(bool on) { autoStep_ = on; }
    bool isAutoStep() const { return autoStep_; }

    // Moves every enabled dynamic body whose node runs and is not paused:
    // velocity += gravity * dt (when the body takes gravity), then the node
    // moves by velocity * dt in world points.
    void step(float dt);

    // Bodies of nodes in the scene, in the order they joined.
    const std::vector<PhysicsBody*>& getAllBodies() const { return bodies_; }
    // The first body with the tag, nullptr when none.
    PhysicsBody* getBody(int tag) const;
    Scene* getScene() const { return scene_; }

    // The director's frame step: steps the automatic worlds of running scenes.
    static void stepRunningWorlds(float dt);

private:
    friend class PhysicsBody;
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);

    Scene* scene_;
    std::vector<PhysicsBody*> bodies_;
    Vec2 gravity_{0.f, -98.f};
    bool autoStep_ = true;
};

}  // namespace engine
