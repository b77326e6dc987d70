#pragma once
// The drawing seam between the node tree and a drawing back end. Nodes call
// these functions from draw() with world (design) coordinates, y up; the back
// end maps design points to its target's pixels with the show-all letterbox.
// The SDL2 back end lives in engine/render; tests may record calls instead.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Texture;

enum class BlendMode { Alpha, Additive, None };

struct TexturedVertex {
    Vec2 position;  // world design points
    Color4B color;
    Vec2 uv;  // 0..1 texture coordinates
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual Size getDesignSize() const = 0;
    // Design point <-> target pixel (origin top-left, y down).
    virtual Vec2 designToPixel(Vec2 p) const = 0;
    virtual Vec2 pixelToDesign(Vec2 px) const = 0;

    virtual void beginFrame(Color4B clear) = 0;
    virtual void endFrame() = 0;

    // corners: bottom-left, bottom-right, top-right, top-left (world points).
    virtual void drawTexturedQuad(Texture* texture, const Rect& srcPixels, const Vec2 corners[4], Color4B tint,
                                  BlendMode blend = BlendMode::Alpha) = 0;
    virtual void drawTriangles(Texture* texture, const std::vector<TexturedVertex>& vertices,
                               const std::vector<int>& indices, BlendMode blend = BlendMode::Alpha) = 0;
    virtual void fillPolygon(const std::vector<Vec2>& points, Color4B color) = 0;
    virtual void drawPolyline(const std::vector<Vec2>& points, bool closed, Color4B color, float width = 1.f) = 0;
    virtual void drawLine(Vec2 a, Vec2 b, Color4B color, float width = 1.f) = 0;

    // Screen-aligned clip rectangles in world points; nested clips intersect.
    virtual void pushClipRect(const Rect& world) = 0;
    virtual void popClipRect() = 0;

    // Draws into a render-target texture until the matching pop.
    virtual void pushRenderTarget(Texture* target) = 0;
    virtual void popRenderTarget() = 0;
};

}  // namespace engine
