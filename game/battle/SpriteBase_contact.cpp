// Hit boxes: contact rectangles from the bone contours, the group test the
// attack collision uses, physics shapes and the debug outlines.

#include <algorithm>

#include "app/globals_data.h"
#include "battle/SpriteBase.h"
#include "engine/armature/armature.h"
#include "engine/core/physics.h"
#include "engine/render/draw_node.h"

namespace {

// A contour's bounding rectangle from armature offsets (armature transform
// without its position) to the actor's parent space: scaled by the actor's
// ScaleSize and moved by the armature's and the actor's positions.
engine::Rect toWorld(const engine::Rect& r, float scale, engine::Vec2 offset) {
    // Only the origin takes the offset; the size is just scaled. With scale 2 and offset x 100, a
    // box at x 10 of width 30 becomes x 120, width 60.
    return {r.origin.x * scale + offset.x, r.origin.y * scale + offset.y, r.size.width * scale,
            r.size.height * scale};
}

}  // namespace

// Empty without an armature, so such an actor neither hits nor is hit. The rectangles are worked
// out afresh on each call and hold for the current pose and position.
std::vector<engine::Rect> SpriteBase::getContactRects(bool attackBoxes) {
    std::vector<engine::Rect> rects;
    if (!armature) return rects;
    armature->appendContourBounds(attackBoxes ? engine::ContourKind::Attack : engine::ContourKind::Body,
                                  rects, GlobalsData::_isUpdateBone);
    // The armature's position is in the actor's own space, so it is scaled before the actor's
    // position is added: actor y 160, armature y 10 and scale 1.5 give an offset of 175.
    const engine::Vec2 offset = getPosition() + armature->getPosition() * ScaleSize;
    for (engine::Rect& r : rects) r = toWorld(r, ScaleSize, offset);
    return rects;
}

bool SpriteBase::isContactRect(const engine::Rect& rect, bool attackBoxes) {
    if (!armature) return false;
    for (const engine::Rect& r : getContactRects(attackBoxes))
        if (r.intersectsRect(rect)) return true;
    return false;
}

// One-way test: this actor's attack boxes against the target's body boxes. isContactRect reads the
// attack boxes again for each body box, which contactForGroupDet avoids for whole groups.
bool SpriteBase::isAttContact(SpriteBase* target) {
    if (!target || !armature) return false;
    for (const engine::Rect& r : target->getContactRects(false))
        if (isContactRect(r, true)) return true;
    return false;
}

// Hits come out by attack box first, then by candidate order: if the first box touches B and the
// second touches A, the result is B, A even when the list was A, B. The early return leaves
// `candidates` as it was.
std::vector<SpriteBase*> SpriteBase::contactForGroupDet(std::vector<SpriteBase*>& candidates) {
    std::vector<SpriteBase*> hit;
    if (!armature || candidates.empty()) return hit;
    // Candidates' body rectangles are read once each; a found candidate
    // leaves the list so it is never tested again.
    struct Candidate {
        SpriteBase* actor;
        std::vector<engine::Rect> body;
    };
    std::vector<Candidate> left;
    left.reserve(candidates.size());
    // Null entries are dropped here, so they are also gone from `candidates` afterwards.
    for (SpriteBase* c : candidates)
        if (c) left.push_back({c, c->getContactRects(false)});
    for (const engine::Rect& att : getContactRects(true)) {
        for (size_t i = 0; i < left.size();) {
            bool touched = false;
            for (const engine::Rect& b : left[i].body)
                if (b.intersectsRect(att)) {
                    touched = true;
                    break;
                }
            if (touched) {
                hit.push_back(left[i].actor);
                // The next candidate slides into slot i, so i must not advance after an erase.
                left.erase(left.begin() + long(i));
            } else {
                ++i;
            }
        }
        if (left.empty()) break;
    }
    candidates.clear();
    for (const Candidate& c : left) candidates.push_back(c.actor);
    return hit;
}

void SpriteBase::physicsContour() {
    engine::PhysicsBody* body = getPhysicsBody();
    if (!armature || !body) return;
    body->removeAllShapes();
    const engine::Vec2 armPos = armature->getPosition();
    for (const engine::Armature::PosedContour& c : armature->getContours(GlobalsData::_isUpdateBone)) {
        std::vector<engine::Vec2> pts;
        pts.reserve(c.points.size());
        // Points stay in the actor's own space: unlike in getContactRects, the actor's position is
        // not added, because the shapes go on the actor's own body.
        for (const engine::Vec2& p : c.points) pts.push_back((p + armPos) * ScaleSize);
        const bool bodyBox = c.kind == engine::ContourKind::Body;
        body->addEdgePolygon(std::move(pts), bodyBox ? kShapeTagBody : kShapeTagAttack);
    }
}

void SpriteBase::removeDebugRects() {
    for (engine::DrawNode* d : debugRects) {
        // The reference taken in drawAttContactRect keeps the node alive through the removal, even
        // if the parent has already let go of it; release() then gives that reference back.
        d->removeFromParent();
        d->release();
    }
    debugRects.clear();
}

void SpriteBase::drawAttContactRect() {
    // Old outlines go before the checks, so an actor that becomes hidden or inactive loses them
    // too.
    removeDebugRects();
    engine::Node* parent = getParent();
    if (!parent || !armature || !isVisible() || !IsLogin || !IsActivate) return;
    const auto outline = [&](bool attackBoxes) {
        const engine::Color4B colour =
            attackBoxes ? engine::Color4B(255, 255, 255, 255) : engine::Color4B(255, 255, 0, 255);
        for (const engine::Rect& r : getContactRects(attackBoxes)) {
            engine::DrawNode* d = engine::DrawNode::create();
            d->setContentSize(r.size);
            d->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            // The anchor is the middle of the node, so the position is the centre of the box: x
            // 100 with width 40 gives 120.
            d->setPosition(r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f);
            d->drawRect(engine::Vec2(0.f, 0.f), engine::Vec2(r.size.width, r.size.height), colour);
            parent->addChild(d, kZDebugRect, attackBoxes ? kTagDebugAttack : kTagDebugBody);
            d->retain();
            debugRects.push_back(d);
        }
    };
    outline(false);
    outline(true);
}
