#pragma once
// Shapes drawn in the node's space: dots, lines, rectangles, polygons,
// circles. Shapes stay until clear(). Colours are as given, with the node's
// displayed colour and opacity multiplied in (so fades apply). Filled
// polygons must be convex.

#include <vector>

#include "engine/core/node.h"

namespace engine {

class DrawNode : public Node {
public:
    static DrawNode* create();

    void drawDot(Vec2 pos, float radius, Color4B color);
    void drawPoint(Vec2 pos, float size, Color4B color);
    void drawLine(Vec2 from, Vec2 to, Color4B color);
    // A line `radius` thick on each side.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4B color);
    // Outline / filled rectangle between two opposite corners.
    void drawRect(Vec2 origin, Vec2 destination, Color4B color);
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4B color);
    void drawPoly(const std::vector<Vec2>& points, bool closed, Color4B color);
    // Filled with `fill`, outlined `borderWidth` thick in `border` (0 = none).
    void drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth, Color4B border);
    void drawSolidPoly(const std::vector<Vec2>& points, Color4B color);
    void drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color);
    void drawCircle(Vec2 center, float radius, int segments, Color4B color);
    void drawSolidCircle(Vec2 center, float radius, int segments, Color4B color);
    void clear();

    // Width of lines drawn by drawLine, drawRect, drawPoly and drawCircle.
    void setLineWidth(float width) { lineWidth_ = width; }
    float getLineWidth() const { return lineWidth_; }

    // Smallest rectangle around everything drawn (node space); size 0 when empty.
    Rect getContentsBounds() const;
    size_t getShapeCount() const { return shapes_.size(); }

    void draw(Renderer& renderer, const Affine& transform) override;

private:
    struct Shape {
        std::vector<Vec2> points;
        Color4B fill{0, 0, 0, 0};
        Color4B line{0, 0, 0, 0};
        float width = 0.f;
        bool filled = false;
        bool closed = false;
    };
    void add(Shape s) { shapes_.push_back(std::move(s)); }
    std::vector<Shape> shapes_;
    std::vector<Vec2> scratch_;
    float lineWidth_ = 1.f;
};

}  // namespace engine
