#pragma once
// The root of a node tree that the director runs. Its content size is the
// design size; its content starts at its position (the anchor is ignored).

#include <memory>

#include "engine/core/node.h"

namespace engine {

class PhysicsWorld;
class Renderer;

class Scene : public Node {
public:
    static Scene* create();
    // A scene with a physics world (engine/core/physics.h), stepped once per
    // frame while the scene runs.
    static Scene* createWithPhysics();
    Scene();
    ~Scene() override;
    bool init() override;
    // For scenes derived from Scene that want a physics world: call instead
    // of Scene::init() from their own init().
    bool initWithPhysics();
    // The scene's physics world; nullptr for a scene made without one.
    PhysicsWorld* getPhysicsWorld() const { return physicsWorld_.get(); }

    // Draws the whole tree, honouring global z: subtrees whose root has a
    // non-zero global z are drawn after (positive) or before (negative) the
    // rest, ordered by global z and then by tree order.
    virtual void render(Renderer& renderer);

private:
    std::unique_ptr<PhysicsWorld> physicsWorld_;
};

}  // namespace engine
