#pragma once
// The SDL2 drawing back end: draws to a window or to an offscreen software
// surface (no display needed) with the same code. Maps design points to the
// target's pixels with the show-all letterbox, y up.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/renderer.h"
#include "engine/render/draw_queue.h"
#include "engine/render/texture.h"

namespace engine {

class Texture;

class SdlRenderer : public Renderer {
public:
    // Offscreen: a software surface of the given pixel size (no display needed).
    static SdlRenderer* createOffscreen(int pixelWidth, int pixelHeight);
    // Offscreen through SDL's accelerated (OpenGL) renderer on a hidden window
    // of SDL's offscreen video driver: no display needed, drawn by the GPU
    // driver (or by the system's CPU implementation of OpenGL). nullptr when
    // no such renderer can be made here; callers fall back to createOffscreen.
    static SdlRenderer* createOffscreenAccelerated(int pixelWidth, int pixelHeight);
    // Window: draws into an existing SDL window (accelerated when available,
    // software otherwise).
    static SdlRenderer* createForWindow(SDL_Window* window);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The most recently created renderer still alive (nullptr when none):
    // RenderTexture::begin() and the text and texture code use it.
    static SdlRenderer* current();

    SDL_Renderer* sdl() const { return renderer_; }
    bool isOffscreen() const { return surface_ != nullptr || ownedWindow_ != nullptr; }
    bool isSoftware() const { return software_; }
    // Returns once everything drawn so far is in the target's pixels (an
    // accelerated renderer queues its work).
    void finish();
    // Between beginFrame and endFrame, draws on the window or surface itself
    // are held back and the hidden ones skipped (see DrawQueue); this sends
    // what is held to SDL now. A texture calls flushPendingFor before it
    // changes or goes; only draws that use it make that flush anything.
    void flushPending();
    static void flushPendingFor(SDL_Renderer* renderer, SDL_Texture* texture);

    // Design size and the letterbox mapping to the target's pixels.
    void setDesignSize(Size design);
    Size getDesignSize() const override { return design_; }
    // Recomputes the mapping after the window size changed.
    void updateViewport();
    // Mapping of the window or offscreen surface (not of a pushed target).
    Vec2 designToPixel(Vec2 p) const override;
    Vec2 pixelToDesign(Vec2 px) const override;  // used for mouse/touch input
    float getPixelScale() const { return scale_; }
    int getPixelWidth() const { return pixelW_; }
    int getPixelHeight() const { return pixelH_; }
    // The letterboxed design area in target pixels (x, y from the top-left).
    Rect getViewportPixels() const;

    // Clears the whole target to black and the design area to `clear`.
    void beginFrame(Color4B clear = {0, 0, 0, 255}) override;
    void endFrame() override;  // presents a window target

    // corners order: bottom-left, bottom-right, top-right, top-left.
    void drawTexturedQuad(Texture* texture, const Rect& srcPixels, const Vec2 corners[4], Color4B tint,
                          BlendMode blend = BlendMode::Alpha) override;
    // Vertex uv in 0..1 of the texture; texture nullptr = plain colour.
    void drawTriangles(Texture* texture, const std::vector<TexturedVertex>& vertices,
                       const std::vector<int>& indices, BlendMode blend = BlendMode::Alpha) override;
    // Convex polygons (filled as a fan from the first point).
    void fillPolygon(const std::vector<Vec2>& points, Color4B color) override;
    void drawPolyline(const std::vector<Vec2>& points, bool closed, Color4B color,
                      float width = 1.f) override;
    void drawLine(Vec2 a, Vec2 b, Color4B color, float width = 1.f) override;

    // Clipping by screen-aligned rectangles in world design points. Nested
    // clips intersect. Inverted clips are drawn by the clipping node itself.
    void pushClipRect(const Rect& world) override;
    void popClipRect() override;
    // True when the current clip leaves nothing to draw.
    bool isClipEmpty() const;

    // Draws into a texture created with Texture::createRenderTarget until the
    // matching pop. A target maps one design point to one pixel, y up, with
    // the origin at its bottom-left; its clip stack starts empty.
    void pushRenderTarget(Texture* target) override;
    void popRenderTarget() override;
    // Fills the current target (within the current clip) with a colour,
    // replacing what is there, alpha included.
    void clearTarget(Color4B color);

    // Reads the current target's pixels as an RGBA32 surface (caller frees).
    SDL_Surface* readPixels() const;
    bool saveScreenshot(const char* pngPath) const;

    // Counters of the frame just drawn (for benchmarks and tests).
    int drawCallsLastFrame() const { return drawCallsLast_; }
    int drawCallsThisFrame() const { return drawCalls_; }
    // Draws of the frame just drawn that were skipped as hidden, and the
    // changes of texture, blending or clip it sent.
    int hiddenDrawsLastFrame() const { return hiddenLast_; }
    int stateChangesLastFrame() const { return stateChangesLast_; }
    // Holding draws back (on by default) can be turned off, to compare.
    void setHoldBackDraws(bool hold);
    // Copies leave out the clear rows and columns around a picture's visible
    // pixels (on by default; off to compare).
    void setCutClearEdges(bool cut) { cutClearEdges_ = cut; }
    // Narrows a copy of `src` onto `dst` (flipped as SDL flips) to the part
    // of the source within a texel of the picture's visible pixels
    // (`content`), moving the destination to match; false when nothing
    // visible is left.
    static bool trimToContent(const TexelRect& content, int flip, SDL_Rect& src, SDL_FRect& dst);

private:
    SdlRenderer() = default;
    // Takes the SDL renderer, maps the target and becomes the newest renderer.
    SdlRenderer* start(SDL_Renderer* sdl, bool software);
    struct Target {
        RefPtr<Texture> texture;  // null for the window or surface itself
        float scale = 1.f;
        Vec2 offset;
        float heightPoints = 0.f;
        int pixelW = 0, pixelH = 0;
        int boundX = 0, boundY = 0, boundW = 0, boundH = 0;  // drawable pixels
        struct Clip {
            int x, y, w, h;
        };
        std::vector<Clip> clips;
    };
    Target& top() { return targets_.back(); }
    const Target& top() const { return targets_.back(); }
    void toPixel(Vec2 p, float& x, float& y) const {
        const Target& t = targets_.back();
        x = t.offset.x + p.x * t.scale;
        y = t.offset.y + (t.heightPoints - p.y) * t.scale;
    }
    void applyClip();
    bool deferring() const { return holdBack_ && inFrame_ && targets_.size() == 1; }
    // Queues a draw (whose bounds and covers are set) during a frame, or
    // sends it to SDL at once.
    void submit(DrawQueue::Draw draw);
    // True when a quad's bounds take a quarter of the target or more.
    bool coversLargeShare(const SDL_Vertex v[4]) const;
    void submitGeometry(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices, int count,
                        const int* indices, int indexCount);
    bool copyUprightRect(Texture* picture, SDL_Texture* texture, SDL_BlendMode blend, bool covers,
                         const Rect& src, const SDL_Vertex v[4]);
    void drawQuadGeometry(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex v[4]);
    bool fillUprightRect(Color4B color);  // scratch_ holds the pixel corners

    SDL_Window* window_ = nullptr;
    SDL_Window* ownedWindow_ = nullptr;  // the hidden window of an accelerated offscreen target
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    Size design_{1280, 720};
    float scale_ = 1.f;
    Vec2 offset_;
    int pixelW_ = 0, pixelH_ = 0;
    std::vector<Target> targets_;
    bool clipEmpty_ = false;
    PixelRect clip_;  // the current clip in target pixels
    bool inFrame_ = false;
    bool holdBack_ = true;
    bool cutClearEdges_ = true;
    DrawQueue queue_;
    int drawCalls_ = 0, drawCallsLast_ = 0, hiddenLast_ = 0, stateChangesLast_ = 0;
    std::vector<int> scratchIndices_;
    std::vector<SDL_Vertex> scratch_;
};

}  // namespace engine
