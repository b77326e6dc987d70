/*
 * Draws a scene in global-z order although the tree is walked recursively. render publishes a
 * VisitContext, collects and draws negative subtrees, then visits the tree; children queued by
 * defer wait in pending until that visit ends and are then drawn lowest first. Both routes go
 * through drawItem, which restores the clip an item was found under and sets the band that defer
 * compares against.
 */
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
    // Nothing is queued here, so a negative child that findNegatives already collected isn't drawn
    // a second time.
    if (gz < 0.f && negativesDrawn && band == 0.f) return true;
    Item item{child, parentWorld, nextSeq++, false, Rect()};
    if (!clips.empty()) {
        item.clipped = true;
        item.clip = clips.back();
    }
    pending.push_back(item);
    return true;
}

Rect intersectRects(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    // Disjoint inputs give a zero size, not a negative one: x spans 0..10 and 20..30 yield x0 =
    // 20, x1 = 10 and width 0, which drawItem skips.
    return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

namespace {

// Finds the visible subtrees with a negative global z in tree order, with
// their parents' world transforms and clips, without descending into any
// subtree that has its own global z. A node with several clips (inverted)
// hands each of them down, as its draw does.
void findNegatives(Node* node, const Affine& world, const Rect* clip, std::vector<VisitContext::Item>& out,
                   unsigned& seq) {
    // seq follows the walk, so the children must be in order before it numbers them.
    node->sortAllChildren();
    std::vector<Rect> clips;
    for (Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        float gz = child->getGlobalZOrder();
        if (gz < 0.f) {
            VisitContext::Item item{child, world, seq++, false, Rect()};
            if (clip) {
                item.clipped = true;
                item.clip = *clip;
            }
            out.push_back(item);
        } else if (gz == 0.f) {
            const Affine childWorld = world.concat(child->getNodeToParentTransform());
            clips.clear();
            child->collectChildClips(childWorld, clips);
            if (clips.empty()) {
                findNegatives(child, childWorld, clip, out, seq);
                continue;
            }
            // A subtree with two clips is walked twice, listing a negative node below it once per
            // clip.
            for (const Rect& r : clips) {
                const Rect inner = clip ? intersectRects(*clip, r) : r;
                findNegatives(child, childWorld, &inner, out, seq);
            }
        }
    }
}

// Draws a subtree in its global-z turn, inside the clip it was found in.
void drawItem(VisitContext& ctx, Renderer& renderer, const VisitContext::Item& item) {
    ctx.band = item.node->getGlobalZOrder();
    if (!item.clipped) {
        item.node->visit(renderer, item.parentWorld);
        return;
    }
    if (item.clip.size.width <= 0.f || item.clip.size.height <= 0.f) return;  // clipped away
    renderer.pushClipRect(item.clip);
    // Items deferred from inside this subtree copy their clip from this stack.
    ctx.clips.assign(1, item.clip);
    item.node->visit(renderer, item.parentWorld);
    ctx.clips.clear();
    renderer.popClipRect();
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
        // Not yet autoreleased, so this drops the initial reference from new.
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
    // The qualified call bypasses virtual dispatch; a derived init() that calls this method would
    // otherwise recurse without end.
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
        // findNegatives takes the scene's own transform, while visit below takes its parent's,
        // hence the identity there.
        findNegatives(this, getNodeToParentTransform(), nullptr, negatives, seq);
        std::stable_sort(negatives.begin(), negatives.end(), byBand);
        for (auto& item : negatives) drawItem(ctx, renderer, item);
    }
    ctx.negativesDrawn = true;
    ctx.band = getGlobalZOrder();
    visit(renderer, Affine::identity());
    // Drawing an item can queue more, so the lowest is looked up afresh each time: z 2, 1, 1 are
    // drawn as 1, 1, 2, with seq settling the tie.
    while (!ctx.pending.empty()) {
        auto it = std::min_element(ctx.pending.begin(), ctx.pending.end(), byBand);
        // Copied and erased before drawing, since queueing into pending may invalidate the
        // iterator.
        VisitContext::Item item = *it;
        ctx.pending.erase(it);
        drawItem(ctx, renderer, item);
    }
    VisitContext::current = previous;
}

}  // namespace engine
