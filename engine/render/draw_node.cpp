/*
 * Records simple shapes as point lists in the node's own space and paints them on each draw. The
 * drawing methods turn their arguments into points plus fill, line colour, width and flags, and
 * hand them to add. draw then transforms the points of each entry in shapes_, applies the node's
 * colour and opacity, and sends fills and lines to the renderer. Shapes stay until clear is
 * called, so they need not be issued again every frame.
 */
#include "engine/render/draw_node.h"

#include <cmath>

#include "engine/core/renderer.h"

namespace engine {
namespace {

// Points run counter-clockwise from angle 0 in a y-up space; 4 segments with radius 10 give (10,
// 0), (0, 10), (-10, 0) and (0, -10) around the centre. The first point is not repeated at the
// end, so callers mark the shape closed. Fewer than 3 segments are raised to 3, and more than 360
// are cut to 360.
std::vector<Vec2> circlePoints(Vec2 c, float r, int segments) {
    segments = std::clamp(segments, 3, 360);
    std::vector<Vec2> pts;
    pts.reserve(size_t(segments));
    for (int i = 0; i < segments; ++i) {
        float a = 2.f * 3.14159265f * float(i) / float(segments);
        pts.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    return pts;
}

// Any two opposite corners will do; the points go around the edge, not across it.
std::vector<Vec2> rectPoints(Vec2 a, Vec2 b) { return {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}; }

// Scales each channel by tint or opacity over 255, rounding down: 200 with a tint of 128 gives
// 100, and 255 leaves it unchanged.
Color4B modulate(Color4B c, Color3B tint, uint8_t opacity) {
    return Color4B(uint8_t(c.r * tint.r / 255), uint8_t(c.g * tint.g / 255), uint8_t(c.b * tint.b / 255),
                   uint8_t(c.a * opacity / 255));
}

}  // namespace

DrawNode* DrawNode::create() { return createAutoreleased<DrawNode>(); }

void DrawNode::drawDot(Vec2 pos, float radius, Color4B color) {
    add({circlePoints(pos, radius, 24), color, {}, 0.f, true, true});
}

void DrawNode::drawPoint(Vec2 pos, float size, Color4B color) {
    // `size` is the full side length, so size 4 at (10, 10) covers 8 to 12 on both axes.
    float h = size * 0.5f;
    add({rectPoints({pos.x - h, pos.y - h}, {pos.x + h, pos.y + h}), color, {}, 0.f, true, true});
}

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4B color) {
    add({{from, to}, {}, color, lineWidth_, false, false});
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4B color) {
    // The radius is half the thickness; lineWidth_ plays no part here.
    add({{from, to}, {}, color, radius * 2.f, false, false});
}

void DrawNode::drawRect(Vec2 origin, Vec2 destination, Color4B color) {
    add({rectPoints(origin, destination), {}, color, lineWidth_, false, true});
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4B color) {
    add({rectPoints(origin, destination), color, {}, 0.f, true, true});
}

void DrawNode::drawPoly(const std::vector<Vec2>& points, bool closed, Color4B color) {
    add({points, {}, color, lineWidth_, false, closed});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth, Color4B border) {
    // Without a positive border width the line colour is fully transparent, and draw skips the
    // outline.
    add({points, fill, borderWidth > 0 ? border : Color4B(0, 0, 0, 0), borderWidth, true, true});
}

void DrawNode::drawSolidPoly(const std::vector<Vec2>& points, Color4B color) {
    add({points, color, {}, 0.f, true, true});
}

void DrawNode::drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color) {
    add({{a, b, c}, color, {}, 0.f, true, true});
}

void DrawNode::drawCircle(Vec2 center, float radius, int segments, Color4B color) {
    add({circlePoints(center, radius, segments), {}, color, lineWidth_, false, true});
}

void DrawNode::drawSolidCircle(Vec2 center, float radius, int segments, Color4B color) {
    add({circlePoints(center, radius, segments), color, {}, 0.f, true, true});
}

void DrawNode::clear() { shapes_.clear(); }

// Measures the points alone, so half of a thick line's width lies outside the result. ClippingNode
// uses this as the clip area of a DrawNode stencil.
Rect DrawNode::getContentsBounds() const {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& s : shapes_) {
        for (Vec2 p : s.points) {
            // Seeding from the first point keeps the origin out of the bounds: a shape spanning 50
            // to 80 must not give 0 to 80.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

void DrawNode::draw(Renderer& renderer, const Affine& transform) {
    uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) return;
    Color3B tint = getDisplayedColor();
    for (const auto& s : shapes_) {
        // One buffer is reused for all shapes, which avoids an allocation per shape.
        scratch_.resize(s.points.size());
        for (size_t i = 0; i < s.points.size(); ++i) scratch_[i] = transform.apply(s.points[i]);
        // The fill goes first so that the outline lies on top of it.
        if (s.filled && s.fill.a > 0) renderer.fillPolygon(scratch_, modulate(s.fill, tint, opacity));
        // The determinant is the area scale and its root the mean length scale: stretching by 2
        // and 8 widens lines by 4, while rotation leaves them alone. Mirroring makes the
        // determinant negative, hence fabs.
        if (s.width > 0 && s.line.a > 0) {
            // Line widths scale with the node like everything else.
            float scale = std::sqrt(std::fabs(transform.a * transform.d - transform.b * transform.c));
            if (scratch_.size() == 2)
                renderer.drawLine(scratch_[0], scratch_[1], modulate(s.line, tint, opacity), s.width * scale);
            else
                renderer.drawPolyline(scratch_, s.closed, modulate(s.line, tint, opacity), s.width * scale);
        }
    }
}

}  // namespace engine
