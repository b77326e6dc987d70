#pragma once
// The SDL2 drawing back end: draws to a window or to an offscreen software
// surface (no display needed) with the same code. Maps design points to the
// target's pixels with the show-all letterbox, y up.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/renderer.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

class Texture;

// Sketch of the back end's interface; the owner of engine/render may reshape
// the private part freely but keeps the public names.
class SdlRenderer : public Renderer {
public:
    // Offscreen: a software surface of the given pixel size (no display needed).
    static SdlRenderer* createOffscreen(int pixelWidth, int pixelHeight);
    // Window: draws into an existing SDL window.
    static SdlRenderer* createForWindow(SDL_Window* window);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    bool isOffscreen() const { return surface_ != nullptr; }

    // Design size and the letterbox mapping to the target's pixels.
    void setDesignSize(Size design);
    Size getDesignSize() const { return design_; }
    // Recomputes the mapping after the window size changed.
    void updateViewport();
    Vec2 designToPixel(Vec2 p) const;
    Vec2 pixelToDesign(Vec2 px) const;  // used for mouse/touch input
    float getPixelScale() const { return scale_; }
    int getPixelWidth() const { return pixelW_; }
    int getPixelHeight() const { return pixelH_; }

    void beginFrame(Color4B clear = {0, 0, 0, 255});
    void endFrame();  // presents a window target

    void drawTexturedQuad(Texture* texture, const Rect& srcPixels, const Vec2 corners[4], Color4B tint,
                          BlendMode blend = BlendMode::Alpha);
    // corners order: bottom-left, bottom-right, top-right, top-left.
    void drawTriangles(Texture* texture, const std::vector<TexturedVertex>& vertices,
                       const std::vector<int>& indices, BlendMode blend = BlendMode::Alpha);
    void fillPolygon(const std::vector<Vec2>& points, Color4B color);
    void drawPolyline(const std::vector<Vec2>& points, bool closed, Color4B color, float width = 1.f);
    void drawLine(Vec2 a, Vec2 b, Color4B color, float width = 1.f);

    // Clipping by screen-aligned rectangles in world design points. Nested
    // clips intersect. Inverted clips are drawn by the clipping node itself.
    void pushClipRect(const Rect& world);
    void popClipRect();

    // Draws into a texture created with Texture::createRenderTarget until the
    // matching pop. The design-to-pixel mapping becomes the texture's own.
    void pushRenderTarget(Texture* target);
    void popRenderTarget();

    // Reads the current target's pixels as an RGBA surface (caller frees).
    SDL_Surface* readPixels() const;
    bool saveScreenshot(const char* pngPath) const;

    // Counters of the frame just drawn (for benchmarks and tests).
    int drawCallsLastFrame() const { return drawCallsLast_; }

private:
    SdlRenderer() = default;
    struct Target;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Size design_{1280, 720};
    float scale_ = 1.f;
    Vec2 offset_;
    int pixelW_ = 0, pixelH_ = 0;
    std::vector<Rect> clipStack_;
    std::vector<Target*> targetStack_;
    int drawCalls_ = 0, drawCallsLast_ = 0;
};

}  // namespace engine
