#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/node_visit.h"
#include "engine/core/physics.h"
#include "engine/core/renderer.h"

namespace engine {

VisitContext* VisitContext::current = nullptr;

bool VisitContext::defer(Node* child, const Affine& parentWorld) {
    float gz = child->getGlobalZOrder();
    if (gz == band) return false;
    if (gz < 0.f && negativesDrawn && band == 0.f) return true;
    pending.push_back({child, parentWorld, nextSeq++});
    return true;
}

namespace {

// Finds the visible subtrees with a negative global z in tree order, with
// their parents' world transforms, without descending into any subtree that
// has its own global z.
void findNegatives(Node* node, const Affine& world, std::vector<VisitContext::Item>& out, unsigned& seq) {
    node->sortAllChildren();
    for (Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        float gz = child->getGlobalZOrder();
        if (gz < 0.f) {
            out.push_back({child, world, seq++});
        } else if (gz == 0.f) {
            findNegatives(child, world.concat(child->getNodeToParentTransform()), out, seq);
        }
    }
}

}  // namespace

Scene* Scene::create() { return createAutoreleased<Scene>(); }

Scene::Scene() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
}

Scene* Scene::createWithPhysics() {
    auto* scene = new Scene();
    if (!scene->initWithPhysics()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// Out of line: the world's type is complete here.
Scene::~Scene() = default;

bool Scene::init() {
    setContentSize(Director::instance().getDesignSize());
    return true;
}

bool Scene::initWithPhysics() {
    if (!Scene::init()) return false;
    if (!physicsWorld_) physicsWorld_ = std::make_unique<PhysicsWorld>(this);
    return true;
}

void Scene::render(Renderer& renderer) {
    VisitContext ctx;
    VisitContext* previous = VisitContext::current;
    VisitContext::current = &ctx;
    auto byBand = [](const VisitContext::Item& a, const VisitContext::Item& b) {
        float za = a.node->getGlobalZOrder(), zb = b.node->getGlobalZOrder();
        if (za != zb) return za < zb;
        return a.seq < b.seq;
    };
    if (Node::negativeGlobalZCount() > 0 && isVisible()) {
        std::vector<VisitContext::Item> negatives;
        unsigned seq = 0;
        findNegatives(this, getNodeToParentTransform(), negatives, seq);
        std::stable_sort(negatives.begin(), negatives.end(), byBand);
        for (auto& item : negatives) {
            ctx.band = item.node->getGlobalZOrder();
            item.node->visit(renderer, item.parentWorld);
        }
    }
    ctx.negativesDrawn = true;
    ctx.band = getGlobalZOrder();
    visit(renderer, Affine::identity());
    while (!ctx.pending.empty()) {
        auto it = std::min_element(ctx.pending.begin(), ctx.pending.end(), byBand);
        VisitContext::Item item = *it;
        ctx.pending.erase(it);
        ctx.band = item.node->getGlobalZOrder();
        item.node->visit(renderer, item.parentWorld);
    }
    VisitContext::current = previous;
}

}  // namespace engine
