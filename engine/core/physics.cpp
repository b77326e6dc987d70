/*
 * Keeps physics bodies posed by their nodes and moves those nodes under velocity and gravity.
 * Shape points stay relative to the node's anchor point and pass through its world transform at
 * each read, so no pose is cached. A world and its bodies point at each other without ownership,
 * and both links are set and cleared together. A step updates the body's velocity and the node's
 * position, and later shape reads pick the move up from the node.
 */
#include "engine/core/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace engine {

namespace {

// Every world alive, for the director's automatic step (few: one per scene
// made with physics).
std::vector<PhysicsWorld*>& liveWorlds() {
    // Built on first use, so a world can register whatever the order of static initialisation.
    // Entries are not owned: the world's constructor adds them and its destructor erases them.
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// ---------------------------------------------------------------- PhysicsBody

PhysicsBody* PhysicsBody::create() {
    auto* body = new PhysicsBody();
    body->autorelease();
    return body;
}

PhysicsBody* PhysicsBody::createBox(Size size, Vec2 offset) {
    PhysicsBody* body = create();
    // The body is already autoreleased, so dropping the pointer on failure leaks nothing.
    return body->addBox(size, offset) ? body : nullptr;
}

PhysicsBody* PhysicsBody::createPolygon(const std::vector<Vec2>& points) {
    PhysicsBody* body = create();
    return body->addPolygon(points) ? body : nullptr;
}

PhysicsBody* PhysicsBody::createEdgePolygon(const std::vector<Vec2>& points) {
    PhysicsBody* body = create();
    return body->addEdgePolygon(points) ? body : nullptr;
}

// The world holds a plain pointer, so the body must leave its list before the memory goes.
PhysicsBody::~PhysicsBody() { detachFromWorld(); }

bool PhysicsBody::addShape(PhysicsShape::Kind kind, std::vector<Vec2> points, int tag, size_t minPoints) {
    if (points.size() < minPoints) {
        logError("physics body: a shape needs at least %zu points, got %zu", minPoints, points.size());
        return false;
    }
    if (!std::all_of(points.begin(), points.end(), finite)) {
        logError("physics body: a shape point is not a finite number");
        return false;
    }
    shapes_.push_back({kind, tag, std::move(points)});
    return true;
}

bool PhysicsBody::addBox(Size size, Vec2 offset, int tag) {
    // Written as a negated test so that NaN fails too; infinity passes the comparison and needs
    // the isfinite checks.
    if (!(size.width > 0.f && size.height > 0.f) || !std::isfinite(size.width) ||
        !std::isfinite(size.height)) {
        logError("physics body: a box needs a positive size, got %gx%g", double(size.width),
                 double(size.height));
        return false;
    }
    // A 40x20 box at offset (5, 0) gets corners (-15, -10), (25, -10), (25, 10) and (-15, 10).
    const float hw = size.width * 0.5f, hh = size.height * 0.5f;
    return addShape(
        PhysicsShape::Kind::Box,
        {offset + Vec2(-hw, -hh), offset + Vec2(hw, -hh), offset + Vec2(hw, hh), offset + Vec2(-hw, hh)}, tag,
        4);
}

bool PhysicsBody::addPolygon(std::vector<Vec2> points, int tag) {
    return addShape(PhysicsShape::Kind::Polygon, std::move(points), tag, 3);
}

bool PhysicsBody::addEdgePolygon(std::vector<Vec2> points, int tag) {
    return addShape(PhysicsShape::Kind::EdgePolygon, std::move(points), tag, 2);
}

void PhysicsBody::removeShapesByTag(int tag) {
    // Shapes added without a tag carry 0, so passing 0 removes all of those.
    std::erase_if(shapes_, [tag](const PhysicsShape& s) { return s.tag == tag; });
}

size_t PhysicsBody::countShapes(int tag) const {
    return size_t(
        std::count_if(shapes_.begin(), shapes_.end(), [tag](const PhysicsShape& s) { return s.tag == tag; }));
}

Affine PhysicsBody::bodyToWorld() const {
    if (!node_) return Affine::identity();
    Vec2 anchor = node_->getAnchorPointInPoints();
    // Shifts body space to node space before the node's transform applies: with size 100x50 and
    // anchor (0.5, 0.5), body point (0, 0) becomes node point (50, 25).
    Affine toAnchor;
    toAnchor.tx = anchor.x;
    toAnchor.ty = anchor.y;
    return node_->getNodeToWorldTransform().concat(toAnchor);
}

std::vector<Vec2> PhysicsBody::getWorldPoints(const PhysicsShape& shape) const {
    const Affine t = bodyToWorld();
    std::vector<Vec2> out;
    out.reserve(shape.points.size());
    for (Vec2 p : shape.points) out.push_back(t.apply(p));
    return out;
}

Rect PhysicsBody::getWorldBounds() const {
    const Affine t = bodyToWorld();
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const PhysicsShape& s : shapes_)
        for (Vec2 p : s.points) {
            Vec2 q = t.apply(p);
            // The first point seeds both corners; starting from zero would stretch the box to the
            // origin. Points (10, 5) and (30, 9) give origin (10, 5) and size 20x4.
            if (!any) {
                x0 = x1 = q.x;
                y0 = y1 = q.y;
                any = true;
            }
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

Vec2 PhysicsBody::getPosition() const { return bodyToWorld().apply(Vec2()); }

void PhysicsBody::attachToScene(Scene* scene) {
    PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
    // Returning early keeps the body's place in the world's order and prevents a second entry. A
    // null scene, or one without a world, falls through to a plain detach.
    if (world == world_) return;
    detachFromWorld();
    if (world) world->addBody(this);
}

void PhysicsBody::detachFromWorld() {
    if (world_) world_->removeBody(this);
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Scene* scene) : scene_(scene) { liveWorlds().push_back(this); }

PhysicsWorld::~PhysicsWorld() {
    // Bodies can outlive the world, and their destructors would otherwise call into it.
    for (PhysicsBody* body : bodies_) body->world_ = nullptr;
    bodies_.clear();
    std::erase(liveWorlds(), this);
}

void PhysicsWorld::addBody(PhysicsBody* body) {
    // Does not look for duplicates or an earlier world; attachToScene detaches the body first.
    body->world_ = this;
    bodies_.push_back(body);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    std::erase(bodies_, body);
    body->world_ = nullptr;
}

PhysicsBody* PhysicsWorld::getBody(int tag) const {
    for (PhysicsBody* body : bodies_)
        if (body->getTag() == tag) return body;
    return nullptr;
}

void PhysicsWorld::step(float dt) {
    if (!(dt > 0.f) || !std::isfinite(dt)) return;
    // A moved node may leave the scene (and take its body along) from an
    // overridden setPosition; walk a retained copy.
    std::vector<RefPtr<PhysicsBody>> bodies(bodies_.begin(), bodies_.end());
    for (const RefPtr<PhysicsBody>& body : bodies) {
        Node* node = body->node_;
        // Tested at each body's turn, since moving an earlier node may have detached or disabled
        // this one.
        if (body->world_ != this || !node || !body->enabled_ || !body->dynamic_) continue;
        if (!node->isRunning() || node->isPaused()) continue;
        // Velocity changes before the move: from rest, gravity (0, -98) and dt 0.5 give velocity
        // (0, -49) and travel (0, -24.5).
        if (body->gravity_) body->velocity_ += gravity_ * dt;
        const Vec2 travel = body->velocity_ * dt;
        if (travel == Vec2()) continue;
        // The node's position lives in its parent's space, which may be
        // scaled or turned: move it by the parent-space image of the travel.
        Vec2 delta = travel;
        if (Node* parent = node->getParent()) {
            const Affine toParent = parent->getWorldToNodeTransform();
            const Vec2 from = body->getPosition();
            // Subtracting two mapped points cancels the parent's translation, leaving scale and
            // rotation. Under a parent scaled by 2, travel (10, 0) becomes (5, 0).
            delta = toParent.apply(from + travel) - toParent.apply(from);
        }
        node->setPosition(node->getPosition() + delta);
    }
}

void PhysicsWorld::stepRunningWorlds(float dt) {
    if (liveWorlds().empty()) return;
    // A step never creates or destroys worlds, but copy in case a node's
    // setPosition does.
    std::vector<PhysicsWorld*> worlds = liveWorlds();
    for (PhysicsWorld* world : worlds) {
        // Looks the address up before dereferencing it, as an earlier step may have destroyed this
        // world.
        if (std::find(liveWorlds().begin(), liveWorlds().end(), world) == liveWorlds().end()) continue;
        if (world->autoStep_ && world->scene_ && world->scene_->isRunning()) world->step(dt);
    }
}

}  // namespace engine
