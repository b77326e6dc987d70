/*
 * Turns drawing requests in design points into SDL draws in pixels. Each request is reduced to a
 * cheap form such as a rectangle copy, a fill, a line or triangles, then goes through submit or
 * submitGeometry, which queue it or run it at once depending on deferring(). The stack targets_
 * has the screen at the bottom and pushed textures above it, each entry with its own clip stack.
 * applyClip derives clip_ and clipEmpty_ from the top entry, so it has to run after a change to
 * either stack. Queued draws must be flushed before the SDL target changes or pixels are read, or
 * they would land in the wrong place or be missing.
 */
#include "engine/render/sdl_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Live renderers in order of creation, newest last: current() and the destructor take the last
// one. A static inside the function exists by the time of the first call, whatever the order of
// static initialisation.
std::vector<SdlRenderer*>& liveRenderers() {
    static std::vector<SdlRenderer*> live;
    return live;
}

SDL_Color toSdl(Color4B c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Alpha:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

// SDL's software renderer turns two triangles that form an axis-aligned
// rectangle into a plain (possibly flipped) copy, which ignores texture
// coordinates turned by 90 degrees: such a quad comes out transposed. A fan
// of four triangles around the centre is drawn as true triangles.
bool transposedAxisAlignedQuad(const SDL_Vertex v[4]) {
    // The first edge is enough to tell: if it runs along x on the target but along v in the
    // texture, the picture is turned by 90 degrees. The limits differ because positions are pixels
    // while texture coordinates run from 0 to 1, where one texel of a 4096 wide texture is only
    // about 0.00024.
    float dx = v[1].position.x - v[0].position.x, dy = v[1].position.y - v[0].position.y;
    float du = v[1].tex_coord.x - v[0].tex_coord.x, dv = v[1].tex_coord.y - v[0].tex_coord.y;
    bool posHorizontal = std::fabs(dy) <= 1e-3f, posVertical = std::fabs(dx) <= 1e-3f;
    bool uvHorizontal = std::fabs(dv) <= 1e-7f, uvVertical = std::fabs(du) <= 1e-7f;
    return (posHorizontal && uvVertical && !uvHorizontal) || (posVertical && uvHorizontal && !uvVertical);
}

}  // namespace

// Corners go round the quad, so 0 and 2 are opposite and the two triangles share that diagonal. An
// axis-aligned quad is first cut to the clip, then the cut corners decide whether two triangles
// will do or the fan of four is needed.
void SdlRenderer::drawQuadGeometry(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex in[4]) {
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_Vertex v[4] = {in[0], in[1], in[2], in[3]};
    auto horizontalOrVertical = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        return std::fabs(a.position.x - b.position.x) <= 1e-3f ||
               std::fabs(a.position.y - b.position.y) <= 1e-3f;
    };
    bool axisAligned = horizontalOrVertical(v[0], v[1]) && horizontalOrVertical(v[1], v[2]) &&
                       horizontalOrVertical(v[2], v[3]) && horizontalOrVertical(v[3], v[0]);
    if (axisAligned) {
        // The software renderer loses texels of rectangles that reach far
        // past the target (a zoomed full-screen picture); cut them to the
        // clip first. Texture coordinates are affine over the rectangle.
        const float cx0 = float(clip_.x), cy0 = float(clip_.y), cx1 = float(clip_.x + clip_.w),
                    cy1 = float(clip_.y + clip_.h);
        float minX = std::min({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
        float maxX = std::max({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
        float minY = std::min({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
        float maxY = std::max({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
        // Assumes clip_ matches the current target, as applyClip leaves it.
        if (maxX <= cx0 || minX >= cx1 || maxY <= cy0 || minY >= cy1) return;  // nothing visible
        // One pixel of overhang is tolerated, so quads that fit the clip but for rounding keep
        // their exact corners and texture coordinates.
        if (minX < cx0 - 1 || maxX > cx1 + 1 || minY < cy0 - 1 || maxY > cy1 + 1) {
            float e1x = in[1].position.x - in[0].position.x, e1y = in[1].position.y - in[0].position.y;
            float e2x = in[3].position.x - in[0].position.x, e2y = in[3].position.y - in[0].position.y;
            // Cross product of the two edges that leave corner 0, which is the quad's signed area.
            // Near zero the quad is a sliver and the division below has no usable result, so it is
            // left uncut.
            float det = e1x * e2y - e1y * e2x;
            if (std::fabs(det) > 1e-6f) {
                // The edges and texture coordinates are read from in, not v, because v is
                // overwritten corner by corner. Colours stay as they were, which fits callers that
                // give all four corners one tint.
                for (auto& vert : v) {
                    float x = std::clamp(vert.position.x, cx0, cx1),
                          y = std::clamp(vert.position.y, cy0, cy1);
                    float px = x - in[0].position.x, py = y - in[0].position.y;
                    // s1 and s2 say how far the moved corner lies along edges 0-1 and 0-3. For a
                    // quad from x = -100 to 300 cut at 0, the left corner has px = 100 on an edge
                    // of 400, so s1 = 0.25 and u starts a quarter into the source range.
                    float s1 = (px * e2y - py * e2x) / det, s2 = (e1x * py - e1y * px) / det;
                    vert.position = SDL_FPoint{x, y};
                    vert.tex_coord =
                        SDL_FPoint{in[0].tex_coord.x + s1 * (in[1].tex_coord.x - in[0].tex_coord.x) +
                                       s2 * (in[3].tex_coord.x - in[0].tex_coord.x),
                                   in[0].tex_coord.y + s1 * (in[1].tex_coord.y - in[0].tex_coord.y) +
                                       s2 * (in[3].tex_coord.y - in[0].tex_coord.y)};
                }
            }
        }
    }
    if (!software_ || !transposedAxisAlignedQuad(v)) {
        submitGeometry(texture, blend, v, 4, kQuad, 6);
        return;
    }
    // The fifth vertex starts as a copy of corner 0 to get its colour; its position and texture
    // coordinate are then replaced by the middle of the diagonal 0-2, which is the centre of a
    // rectangle.
    SDL_Vertex fan[5] = {v[0], v[1], v[2], v[3], v[0]};
    fan[4].position =
        SDL_FPoint{(v[0].position.x + v[2].position.x) * 0.5f, (v[0].position.y + v[2].position.y) * 0.5f};
    fan[4].tex_coord = SDL_FPoint{(v[0].tex_coord.x + v[2].tex_coord.x) * 0.5f,
                                  (v[0].tex_coord.y + v[2].tex_coord.y) * 0.5f};
    static const int kFan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    submitGeometry(texture, blend, fan, 5, kFan, 12);
}

void SdlRenderer::submit(DrawQueue::Draw draw) {
    // Whatever clip the caller left in the draw is replaced, so a queued draw keeps the clip of
    // this moment even if it is popped before the flush.
    draw.clip = clip_;
    if (deferring()) {
        // A fill that replaces the whole frame is a clear, which a driver
        // does without shading a pixel.
        const PixelRect whole{0, 0, pixelW_, pixelH_};
        // covers holds the pixels a fill hides completely, so a translucent fill from
        // fillUprightRect, which leaves it unset, is not taken for a clear. The clip has to span
        // the frame too, since a clear is sent unclipped.
        if (draw.kind == DrawQueue::Kind::Fill && draw.covers.intersect(clip_) == whole) {
            draw.kind = DrawQueue::Kind::Clear;
            draw.blend = SDL_BLENDMODE_NONE;
            draw.clipped = false;
            draw.bounds = draw.covers = whole;
        }
        queue_.add(draw);
        return;
    }
    // Outside a frame, or into a pushed target: drawn now, within the clip
    // already set on SDL.
    if (!draw.bounds.intersect(clip_).empty()) DrawQueue::execute(renderer_, draw, nullptr, nullptr);
}

// Common exit for triangles. When drawing at once, the vertex and index pointers are used only
// during this call, so callers can pass local arrays or the shared scratch buffers.
void SdlRenderer::submitGeometry(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices,
                                 int count, const int* indices, int indexCount) {
    DrawQueue::Draw d;
    d.kind = DrawQueue::Kind::Geometry;
    d.texture = texture;
    d.blend = blend;
    d.clip = clip_;
    if (deferring()) {
        queue_.addGeometry(d, vertices, uint32_t(count), indices, uint32_t(indexCount));
        return;
    }
    d.vertexCount = uint32_t(count);
    // A null index list counts as zero indices, whatever number was passed with it.
    d.indexCount = indices ? uint32_t(indexCount) : 0;
    DrawQueue::execute(renderer_, d, vertices, indices);
}

SdlRenderer* SdlRenderer::current() {
    auto& live = liveRenderers();
    return live.empty() ? nullptr : live.back();
}

SdlRenderer* SdlRenderer::createOffscreen(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        logError("offscreen renderer: bad size %dx%d", pixelWidth, pixelHeight);
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        logError("offscreen renderer: cannot create surface: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        logError("offscreen renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto* r = new SdlRenderer();
    // SDL's software renderer draws into the surface without owning it, so it is kept here and
    // freed by the destructor after the renderer. It must be set before start(), which takes the
    // pixel size from it.
    r->surface_ = surface;
    return r->start(sdl, true);
}

SdlRenderer* SdlRenderer::createOffscreenAccelerated(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        logError("offscreen renderer: bad size %dx%d", pixelWidth, pixelHeight);
        return nullptr;
    }
    // A process without a display (tests, the headless runner) has no video
    // subsystem yet: SDL's offscreen driver gives GL contexts on pbuffers.
    // Once a renderer has been made it stays, with its GL driver, until the
    // process ends: loading a driver is slow, and not every driver unloads
    // cleanly. When none can be made, the subsystem is stopped again.
    bool startedHere = false;
    // Undoes only what this call did: a video subsystem that was already running is left alone. An
    // SDL renderer made on the window has to be destroyed before this is called.
    auto giveUp = [&startedHere](SDL_Window* window) -> SdlRenderer* {
        if (window) SDL_DestroyWindow(window);
        if (startedHere) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // The override makes SDL pick this driver even if the environment names another. The hint
        // is reset right after the start, so a later video start in the same process chooses
        // freely.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!started) {
            logWarning("accelerated offscreen renderer: no offscreen video driver (%s)", SDL_GetError());
            return nullptr;
        }
        startedHere = true;
        // SDL counts loads of the GL library, so this extra one keeps the driver in memory when
        // the last GL window is destroyed.
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            logWarning("accelerated offscreen renderer: no GL driver (%s)", SDL_GetError());
            return giveUp(nullptr);
        }
    }
    SDL_Window* window =
        SDL_CreateWindow("offscreen", 0, 0, pixelWidth, pixelHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        logWarning("accelerated offscreen renderer: no GL window (%s)", SDL_GetError());
        return giveUp(nullptr);
    }
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info;
    // A renderer that cannot describe itself or turns out to be a software one counts as none.
    // Past this check info is filled in, which the log line below relies on.
    if (sdl && (SDL_GetRendererInfo(sdl, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0)) {
        SDL_DestroyRenderer(sdl);
        sdl = nullptr;
    }
    if (!sdl) {
        logWarning("accelerated offscreen renderer: none available (%s)", SDL_GetError());
        return giveUp(window);
    }
    logInfo("accelerated offscreen renderer: %s, %dx%d", info.name, pixelWidth, pixelHeight);
    auto* r = new SdlRenderer();
    // ownedWindow_ is destroyed with this renderer. window_ stays unset, so endFrame() flushes
    // this hidden window instead of presenting it.
    r->ownedWindow_ = window;
    return r->start(sdl, false);
}

SdlRenderer* SdlRenderer::createForWindow(SDL_Window* window) {
    if (!window) return nullptr;
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl) {
        logWarning("window renderer: no accelerated renderer (%s), using software", SDL_GetError());
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!sdl) {
        logError("window renderer: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    // Asks SDL instead of remembering which attempt worked, because the first one could also yield
    // a software renderer. If the query fails the renderer is treated as accelerated.
    const bool software = SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    auto* r = new SdlRenderer();
    // The window stays the caller's: it is presented to at the end of a frame but not destroyed
    // here.
    r->window_ = window;
    return r->start(sdl, software);
}

SdlRenderer* SdlRenderer::start(SDL_Renderer* sdl, bool software) {
    renderer_ = sdl;
    software_ = software;
    // Needs renderer_ and, for a surface, surface_ to be set. It creates the bottom entry of
    // targets_ and the first clip, which drawing depends on.
    updateViewport();
    liveRenderers().push_back(this);
    Texture::setDefaultRenderer(sdl);
    return this;
}

SdlRenderer::~SdlRenderer() {
    // Queued draws are dropped, not sent.
    queue_.clear();
    targets_.clear();
    auto& live = liveRenderers();
    std::erase(live, this);
    // SDL frees the renderer's textures with it; cached Texture objects must
    // not keep those handles.
    Texture::forgetRenderer(renderer_);
    // This renderer has already left the list, so the newest one still alive takes over as the
    // default for textures.
    if (Texture::getDefaultRenderer() == nullptr && !live.empty())
        Texture::setDefaultRenderer(live.back()->sdl());
    // The renderer goes first because it draws into the surface or window freed after it.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ownedWindow_) SDL_DestroyWindow(ownedWindow_);
}

void SdlRenderer::flushPending() {
    if (!renderer_ || queue_.empty()) return;
    queue_.flush(renderer_, !software_);
    // Queued draws set their own clips while they are sent, so SDL may be left with any of them.
    // Immediate draws that follow rely on SDL holding clip_ again.
    const SDL_Rect r{clip_.x, clip_.y, clip_.w, clip_.h};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::setHoldBackDraws(bool hold) {
    // Sent under the old setting, so draws already waiting stay ahead of those made after the
    // switch. applyClip() then runs because it hands the clip to SDL only when draws are not held
    // back, and immediate drawing needs it there.
    flushPending();
    holdBack_ = hold;
    applyClip();
}

void SdlRenderer::flushPendingFor(SDL_Renderer* renderer, SDL_Texture* texture) {
    // Held-back draws read the texture when they are sent, not when they are queued, so a change
    // to its pixels in between would show up in them. Only queues that use this very texture are
    // flushed; the others can go on collecting.
    if (!renderer || !texture) return;
    for (SdlRenderer* r : liveRenderers())
        if (r->renderer_ == renderer && r->queue_.uses(texture)) r->flushPending();
}

void SdlRenderer::finish() {
    if (!renderer_) return;
    flushPending();
    SDL_RenderFlush(renderer_);
    // The software renderer draws on the CPU during the flush, so nothing is left to wait for.
    if (software_) return;
    // Reading a pixel back waits for the GL pipeline to drain.
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

void SdlRenderer::setDesignSize(Size design) {
    // A size without area is ignored and the previous one stays in force, since the scale divides
    // by it.
    if (design.width <= 0 || design.height <= 0) return;
    design_ = design;
    updateViewport();
}

// Recomputes how design points map to pixels, and has to run after a change of either size.
void SdlRenderer::updateViewport() {
    if (surface_) {
        pixelW_ = surface_->w;
        pixelH_ = surface_->h;
    } else if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &pixelW_, &pixelH_);
    }
    // Without a usable size the scale falls back to 1, which avoids dividing by zero and keeps
    // pixelToDesign() working.
    if (pixelW_ <= 0 || pixelH_ <= 0 || design_.width <= 0 || design_.height <= 0) {
        scale_ = 1.f;
        offset_ = {};
    } else {
        // Show all: the whole design area is visible, bars fill the rest.
        scale_ = std::min(float(pixelW_) / design_.width, float(pixelH_) / design_.height);
        // Centres the design area. A 1280x720 design on 1920x1200 pixels gets scale min(1.5, 1.67)
        // = 1.5, covers 1920x1080 and leaves an offset of (0, 60), so 60 pixels of bar above and
        // below.
        offset_ = {(float(pixelW_) - design_.width * scale_) * 0.5f,
                   (float(pixelH_) - design_.height * scale_) * 0.5f};
    }
    Target main;
    main.scale = scale_;
    main.offset = offset_;
    main.heightPoints = design_.height;
    main.pixelW = pixelW_;
    main.pixelH = pixelH_;
    // Clip rectangles are whole pixels in SDL, so the visible area is rounded once here, while
    // scale and offset keep their fractions for placing points.
    main.boundX = int(std::lround(offset_.x));
    main.boundY = int(std::lround(offset_.y));
    main.boundW = int(std::lround(design_.width * scale_));
    main.boundH = int(std::lround(design_.height * scale_));
    if (targets_.empty()) {
        targets_.push_back(std::move(main));
    } else {
        // Clips pushed before the change are carried over, so the pops still to come find their
        // match.
        main.clips = std::move(targets_.front().clips);
        targets_.front() = std::move(main);
    }
    // With a texture pushed, the current clip belongs to that texture; the new screen clip is
    // applied when it is popped.
    if (targets_.size() == 1) applyClip();
}

Vec2 SdlRenderer::designToPixel(Vec2 p) const {
    // Design y points up and pixel y down, hence the subtraction. With scale 1.5, offset (0, 60)
    // and height 720, the design origin lands at pixel (0, 1140), the bottom of the picture above
    // the lower bar.
    return {offset_.x + p.x * scale_, offset_.y + (design_.height - p.y) * scale_};
}

Vec2 SdlRenderer::pixelToDesign(Vec2 px) const {
    if (scale_ <= 0.f) return px;
    return {(px.x - offset_.x) / scale_, design_.height - (px.y - offset_.y) / scale_};
}

Rect SdlRenderer::getViewportPixels() const {
    // The front entry is the screen, so the answer is the same while a texture is being drawn
    // into.
    const Target& t = targets_.front();
    return Rect(float(t.boundX), float(t.boundY), float(t.boundW), float(t.boundH));
}

void SdlRenderer::applyClip() {
    if (!renderer_ || targets_.empty()) return;
    const Target& t = top();
    SDL_Rect r{t.boundX, t.boundY, t.boundW, t.boundH};
    // The last clip alone is enough, because pushClipRect() has already cut it to the ones below
    // it. Without clips the bounds of the target are the limit, which keeps drawing out of the
    // bars.
    if (!t.clips.empty())
        r = SDL_Rect{t.clips.back().x, t.clips.back().y, t.clips.back().w, t.clips.back().h};
    // The draw calls test this flag to return before doing any work. It also covers a target that
    // could not be bound, which is given zero bounds.
    clipEmpty_ = r.w <= 0 || r.h <= 0;
    if (clipEmpty_) r = SDL_Rect{0, 0, 0, 0};
    clip_ = PixelRect{r.x, r.y, r.w, r.h};
    // Held-back draws carry their clip and set it when they are sent.
    if (!deferring()) SDL_RenderSetClipRect(renderer_, &r);
}

bool SdlRenderer::isClipEmpty() const { return clipEmpty_; }

void SdlRenderer::beginFrame(Color4B clear) {
    if (!renderer_) return;
    // Targets left over from unbalanced calls would send the new frame into a texture, so they are
    // popped until only the screen is left.
    while (targets_.size() > 1) {
        logError("renderer: render target left pushed at the start of a frame");
        popRenderTarget();
    }
    // Anything still waiting belongs before this frame and must not end up behind its clear.
    flushPending();
    top().clips.clear();
    SDL_SetRenderTarget(renderer_, nullptr);
    inFrame_ = true;
    applyClip();
    const Target& t = top();
    const PixelRect whole{0, 0, pixelW_, pixelH_};
    const PixelRect area{t.boundX, t.boundY, t.boundW, t.boundH};
    // True when the design area does not span the whole frame. The frame is then cleared to black
    // and the design area filled with the requested colour on top; otherwise one clear in that
    // colour does both.
    const bool bars = !area.contains(whole);
    DrawQueue::Draw clearing;
    clearing.kind = DrawQueue::Kind::Clear;
    clearing.blend = SDL_BLENDMODE_NONE;
    clearing.color = bars ? SDL_Color{0, 0, 0, 255} : toSdl(clear);
    clearing.clipped = false;
    clearing.bounds = clearing.covers = whole;
    if (software_ && deferring()) {
        // Skipped when the frame covers it anyway.
        queue_.add(clearing);
    } else {
        // An OpenGL clear is close to free and spares the driver reading the
        // old pixels back.
        SDL_RenderSetClipRect(renderer_, nullptr);
        // Runs with SDL's clip lifted, since the clear has to reach the bars that the normal clip
        // shuts out.
        DrawQueue::execute(renderer_, clearing, nullptr, nullptr);
        applyClip();
    }
    if (bars) submit(DrawQueue::replacingFill(area, toSdl(clear)));
    drawCalls_ = 0;
}

void SdlRenderer::endFrame() {
    if (!renderer_) return;
    while (targets_.size() > 1) {
        logError("renderer: render target left pushed at the end of a frame");
        popRenderTarget();
    }
    if (!top().clips.empty()) {
        logError("renderer: %zu clip rectangles left pushed at the end of a frame", top().clips.size());
        top().clips.clear();
        applyClip();
    }
    // The flush comes before inFrame_ is dropped and before the counters are read, so the numbers
    // below include the last draws of the frame.
    flushPending();
    inFrame_ = false;
    // Outside a frame draws go out at once and use the clip set on SDL, so it is put in place
    // again here.
    applyClip();
    drawCallsLast_ = drawCalls_;
    hiddenLast_ = queue_.takeHiddenCount();
    stateChangesLast_ = queue_.takeStateChangeCount();
    // Only a renderer made for a window has something to show; an offscreen one just makes sure
    // its commands are carried out.
    if (window_)
        SDL_RenderPresent(renderer_);
    else
        SDL_RenderFlush(renderer_);
}

void SdlRenderer::drawTexturedQuad(Texture* texture, const Rect& src, const Vec2 corners[4], Color4B tint,
                                   BlendMode blend) {
    if (!texture || clipEmpty_ || tint.a == 0) return;
    SDL_Texture* sdlTex = texture->getSdlTexture(renderer_);
    if (!sdlTex) return;
    // Source pixels become fractions of the texture: 64 pixels from x = 64 in a 256 wide texture
    // give u from 0.25 to 0.5.
    float iw = 1.f / float(texture->getPixelWidth()), ih = 1.f / float(texture->getPixelHeight());
    float u0 = src.origin.x * iw, u1 = (src.origin.x + src.size.width) * iw;
    float v0 = src.origin.y * ih, v1 = (src.origin.y + src.size.height) * ih;
    SDL_Color c = toSdl(tint);
    SDL_Vertex v[4];
    // Corner order is bottom-left, bottom-right, top-right, top-left. Texture rows run downwards,
    // so the two bottom corners take v1, the lower edge of the source.
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v1, v1, v0, v0};
    for (int i = 0; i < 4; ++i) {
        toPixel(corners[i], v[i].position.x, v[i].position.y);
        v[i].color = c;
        v[i].tex_coord = SDL_FPoint{us[i], vs[i]};
    }
    // An opaque picture drawn at full opacity covers what is below it
    // whatever the blend. The software renderer copies it without blending,
    // skipping reading the target back, the most costly part of drawing large
    // backgrounds. An accelerated one keeps blending for all but large
    // pictures: blending costs it little per pixel, while a change of
    // blending between draws costs it as much as a few thousand pixels.
    const bool covers = tint.a == 255 && texture->isOpaque() && blend != BlendMode::Additive;
    if (covers && blend == BlendMode::Alpha && (software_ || coversLargeShare(v))) blend = BlendMode::None;
    // A true result also covers cases where nothing had to be drawn, so false means only that the
    // quad is not upright and needs triangles. The counter below therefore counts requests, not
    // draws that reached SDL.
    if (!copyUprightRect(texture, sdlTex, toSdl(blend), covers, src, v)) {
        if (!software_) texture->noteDraw(false);
        drawQuadGeometry(sdlTex, toSdl(blend), v);
    }
    ++drawCalls_;
}

// Measures the box around the corners, so a rotated quad counts as larger than it is. The
// comparison uses the size of the screen, even while a texture is the target.
bool SdlRenderer::coversLargeShare(const SDL_Vertex v[4]) const {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    // Clamping both ends leaves the part on the screen, and 0 for a quad wholly off to one side.
    const float w = std::clamp(x1, 0.f, float(pixelW_)) - std::clamp(x0, 0.f, float(pixelW_));
    const float h = std::clamp(y1, 0.f, float(pixelH_)) - std::clamp(y0, 0.f, float(pixelH_));
    // A quarter of the screen is enough: 960x540 on 1920x1080 gives 518400 * 4 = 2073600, exactly
    // the screen's pixel count, and passes.
    return w * h * 4 >= float(pixelW_) * float(pixelH_);
}

// An unrotated picture (possibly flipped) is a plain rectangle copy: exact
// texel mapping, no seam along a triangle diagonal, and SDL clips it itself.
bool SdlRenderer::copyUprightRect(Texture* picture, SDL_Texture* texture, SDL_BlendMode blend, bool covers,
                                  const Rect& src, const SDL_Vertex v[4]) {
    constexpr float kEps = 1e-3f;
    auto same = [](float a, float b) { return std::fabs(a - b) <= kEps; };
    bool upright = same(v[0].position.y, v[1].position.y) && same(v[1].position.x, v[2].position.x) &&
                   same(v[2].position.y, v[3].position.y) && same(v[3].position.x, v[0].position.x) &&
                   same(v[0].tex_coord.y, v[1].tex_coord.y) && same(v[1].tex_coord.x, v[2].tex_coord.x);
    if (!upright) return false;
    float xl = v[0].position.x, xr = v[1].position.x, yb = v[0].position.y, yt = v[3].position.y;
    // Reported as handled, so the caller does not try again with triangles.
    if (same(xl, xr) || same(yb, yt)) return true;  // nothing to draw
    int flip = SDL_FLIP_NONE;
    // Corner 1 left of corner 0 means mirrored. Pixel y grows downwards, so a top edge with the
    // larger y means the picture is upside down. SDL wants a positive size plus these flags.
    if (xr < xl) flip |= SDL_FLIP_HORIZONTAL;
    if (yt > yb) flip |= SDL_FLIP_VERTICAL;
    SDL_FRect dst{std::min(xl, xr), std::min(yt, yb), std::fabs(xr - xl), std::fabs(yb - yt)};
    SDL_Rect srcPx{int(std::lround(src.origin.x)), int(std::lround(src.origin.y)),
                   int(std::lround(src.size.width)), int(std::lround(src.size.height))};
    if (!software_) {
        // Unscaled: on whole pixels, as the software renderer draws copies.
        auto whole = [&same](float x) { return same(x, std::round(x)); };
        // Size must match the source and the source must start on a whole texel. Such a copy at x
        // = 10.4 moves to 10, so filtering does not blur texels across two pixels.
        const bool unscaled = same(dst.w, float(srcPx.w)) && same(dst.h, float(srcPx.h)) &&
                              whole(src.origin.x) && whole(src.origin.y);
        if (unscaled) {
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
        }
        picture->noteDraw(unscaled);
    }
    // Clear pixels change nothing when blended or added.
    if (cutClearEdges_ && !covers && (blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_ADD)) {
        const TexelRect content = picture->getContentRect();
        if (content.empty()) return true;
        // The software renderer cuts positions to whole pixels and scales by
        // its own steps: only a copy already on whole pixels is cut there.
        const bool exact = dst.w == float(srcPx.w) && dst.h == float(srcPx.h) && dst.x == std::floor(dst.x) &&
                           dst.y == std::floor(dst.y);
        // A false result from the trim means no visible texel lies in the source rectangle, so
        // there is nothing to submit.
        if ((!software_ || exact) && !trimToContent(content, flip, srcPx, dst)) return true;
    }
    DrawQueue::Draw d;
    d.kind = DrawQueue::Kind::Copy;
    d.texture = texture;
    d.blend = blend;
    d.color = v[0].color;
    d.src = srcPx;
    d.dst = dst;
    d.flip = flip;
    // bounds is the area the copy may touch, which submit() uses to skip it, so it must not be too
    // small. covers is the area it hides completely, so it must not be too large and stays unset
    // when the target can show through.
    d.bounds = DrawQueue::outerPixels(dst);
    if (covers || blend == SDL_BLENDMODE_NONE) d.covers = DrawQueue::innerPixels(dst);
    submit(d);
    return true;
}

// Shrinks the source to the content plus the margin and the destination in step, so the remaining
// texels stay where they were. Returns false when nothing remains, in which case both rectangles
// are unchanged.
bool SdlRenderer::trimToContent(const TexelRect& content, int flip, SDL_Rect& src, SDL_FRect& dst) {
    // One texel of margin: a pixel just outside what is left would sample
    // clear texels only, even when filtered.
    constexpr int kMargin = 1;
    if (content.empty()) return false;
    const int x0 = std::max(src.x, content.x - kMargin),
              x1 = std::min(src.x + src.w, content.x + content.w + kMargin);
    const int y0 = std::max(src.y, content.y - kMargin),
              y1 = std::min(src.y + src.h, content.y + content.h + kMargin);
    if (x0 >= x1 || y0 >= y1) return false;
    // Nothing to cut: returning early spares dst the rounding of being computed again.
    if (x0 == src.x && y0 == src.y && x1 == src.x + src.w && y1 == src.y + src.h) return true;
    const float sx = dst.w / float(src.w), sy = dst.h / float(src.h);
    // Texels cut from each side. A source 100 wide with content from 20 to 80 keeps 19 to 81, so
    // 19 go on each side; drawn 200 wide, dst.x moves by 38 and the width becomes 124.
    const int left = x0 - src.x, right = src.x + src.w - x1;
    const int top = y0 - src.y, bottom = src.y + src.h - y1;
    // In a flipped copy the right side of the source is drawn on the left, so the start moves by
    // what was cut on the right. The same holds for top and bottom.
    dst.x += float((flip & SDL_FLIP_HORIZONTAL) ? right : left) * sx;
    dst.y += float((flip & SDL_FLIP_VERTICAL) ? bottom : top) * sy;
    dst.w = float(x1 - x0) * sx;
    dst.h = float(y1 - y0) * sy;
    // Written last, because the scale and the cuts above are worked out from the old source.
    src = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

void SdlRenderer::drawTriangles(Texture* texture, const std::vector<TexturedVertex>& vertices,
                                const std::vector<int>& indices, BlendMode blend) {
    if (clipEmpty_ || vertices.empty()) return;
    // The whole list is checked before anything is drawn, since one bad index would read past the
    // vertex buffer. A single bad index drops the entire call.
    for (int i : indices) {
        if (i < 0 || size_t(i) >= vertices.size()) {
            logError("renderer: triangle index %d out of range (%zu vertices)", i, vertices.size());
            return;
        }
    }
    SDL_Texture* sdlTex = nullptr;
    // A null texture is allowed and gives plainly coloured triangles, while a texture without an
    // SDL handle here draws nothing.
    if (texture) {
        sdlTex = texture->getSdlTexture(renderer_);
        if (!sdlTex) return;
        if (!software_) texture->noteDraw(false);
    }
    // The buffer is a member so that its memory is reused from call to call; the next polygon or
    // triangle draw overwrites it.
    scratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        toPixel(vertices[i].position, scratch_[i].position.x, scratch_[i].position.y);
        scratch_[i].color = toSdl(vertices[i].color);
        scratch_[i].tex_coord = SDL_FPoint{vertices[i].uv.x, vertices[i].uv.y};
    }
    // An empty index list is passed as null, so the vertices are taken in the order they were
    // given.
    submitGeometry(sdlTex, toSdl(blend), scratch_.data(), int(scratch_.size()),
                   indices.empty() ? nullptr : indices.data(), int(indices.size()));
    ++drawCalls_;
}

void SdlRenderer::fillPolygon(const std::vector<Vec2>& points, Color4B color) {
    if (clipEmpty_ || points.size() < 3 || color.a == 0) return;
    SDL_Color c = toSdl(color);
    scratch_.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        toPixel(points[i], scratch_[i].position.x, scratch_[i].position.y);
        scratch_[i].color = c;
        scratch_[i].tex_coord = SDL_FPoint{0, 0};
    }
    // Reads the corners from scratch_, so the loop above has to come first. True also means a
    // rectangle too thin to fill.
    if (fillUprightRect(color)) {
        ++drawCalls_;
        return;
    }
    scratchIndices_.clear();
    // A fan around point 0: five points give 0-1-2, 0-2-3 and 0-3-4. This fills convex outlines
    // correctly; a dented one can spill outside its edges.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        scratchIndices_.push_back(0);
        scratchIndices_.push_back(int(i));
        scratchIndices_.push_back(int(i + 1));
    }
    submitGeometry(nullptr, SDL_BLENDMODE_BLEND, scratch_.data(), int(scratch_.size()),
                   scratchIndices_.data(), int(scratchIndices_.size()));
    ++drawCalls_;
}

// Colour layers and fades are upright rectangles: a rectangle fill is far
// cheaper than two triangles for SDL (a plain fill when opaque).
bool SdlRenderer::fillUprightRect(Color4B color) {
    if (scratch_.size() != 4) return false;
    const SDL_FPoint* p[4] = {&scratch_[0].position, &scratch_[1].position, &scratch_[2].position,
                              &scratch_[3].position};
    constexpr float kEps = 1e-3f;
    auto same = [](float a, float b) { return std::fabs(a - b) <= kEps; };
    // The outline may start along a horizontal or a vertical edge, so both orders are tested.
    // Either way corners 0 and 2 are opposite and span the rectangle.
    const bool edgesXY =
        same(p[0]->y, p[1]->y) && same(p[1]->x, p[2]->x) && same(p[2]->y, p[3]->y) && same(p[3]->x, p[0]->x);
    const bool edgesYX =
        same(p[0]->x, p[1]->x) && same(p[1]->y, p[2]->y) && same(p[2]->x, p[3]->x) && same(p[3]->y, p[0]->y);
    if (!edgesXY && !edgesYX) return false;
    const float x0 = std::min(p[0]->x, p[2]->x), x1 = std::max(p[0]->x, p[2]->x);
    const float y0 = std::min(p[0]->y, p[2]->y), y1 = std::max(p[0]->y, p[2]->y);
    if (x1 - x0 <= kEps || y1 - y0 <= kEps) return true;  // nothing to fill
    DrawQueue::Draw d;
    d.kind = DrawQueue::Kind::Fill;
    // At full alpha, replacing gives the same pixels as blending without reading the target, and
    // lets the fill declare the pixels it hides.
    d.blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    d.color = toSdl(color);
    d.dst = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    d.bounds = DrawQueue::outerPixels(d.dst);
    if (color.a == 255) d.covers = DrawQueue::innerPixels(d.dst);
    submit(d);
    return true;
}

void SdlRenderer::drawPolyline(const std::vector<Vec2>& points, bool closed, Color4B color, float width) {
    if (points.size() < 2) return;
    // Segments are drawn one by one without joins, so wide lines can show a notch on the outside
    // of a sharp corner.
    for (size_t i = 0; i + 1 < points.size(); ++i) drawLine(points[i], points[i + 1], color, width);
    // With two points the closing segment would run back over the only one, drawing a translucent
    // line twice.
    if (closed && points.size() > 2) drawLine(points.back(), points.front(), color, width);
}

void SdlRenderer::drawLine(Vec2 a, Vec2 b, Color4B color, float width) {
    if (clipEmpty_ || color.a == 0) return;
    float ax, ay, bx, by;
    toPixel(a, ax, ay);
    toPixel(b, bx, by);
    // The scale of the current target applies, so the same width can be thinner in a texture,
    // where the scale is 1, than on an enlarged screen.
    float pixelWidth = width * top().scale;
    if (pixelWidth <= 1.5f) {
        DrawQueue::Draw d;
        d.kind = DrawQueue::Kind::Line;
        d.blend = SDL_BLENDMODE_BLEND;
        d.color = toSdl(color);
        // For a line dst holds the two end points, not a position and a size, which is why the
        // bounds are worked out separately from sorted coordinates.
        d.dst = SDL_FRect{ax, ay, bx, by};
        d.bounds = DrawQueue::outerPixels(
            SDL_FRect{std::min(ax, bx), std::min(ay, by), std::fabs(bx - ax), std::fabs(by - ay)});
        submit(d);
        ++drawCalls_;
        return;
    }
    // Thick lines are quads around the segment.
    float dx = bx - ax, dy = by - ay;
    float len = std::sqrt(dx * dx + dy * dy);
    // A segment without length has no direction to build the quad on, and the next line would
    // divide by zero.
    if (len <= 0.f) return;
    // The direction turned by 90 degrees, half the width long. From (0, 0) to (10, 0) at 4 pixels
    // it is (0, 2), so the quad reaches from y = 2 to y = -2.
    float nx = -dy / len * pixelWidth * 0.5f, ny = dx / len * pixelWidth * 0.5f;
    SDL_Color c = toSdl(color);
    SDL_Vertex v[4];
    v[0].position = SDL_FPoint{ax + nx, ay + ny};
    v[1].position = SDL_FPoint{bx + nx, by + ny};
    v[2].position = SDL_FPoint{bx - nx, by - ny};
    v[3].position = SDL_FPoint{ax - nx, ay - ny};
    for (auto& vv : v) {
        vv.color = c;
        vv.tex_coord = SDL_FPoint{0, 0};
    }
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    submitGeometry(nullptr, SDL_BLENDMODE_BLEND, v, 4, kQuad, 6);
    ++drawCalls_;
}

// Stores the new clip already cut to the one around it, so a nested clip can only narrow the area
// and popping it restores the outer one unchanged.
void SdlRenderer::pushClipRect(const Rect& world) {
    Target& t = top();
    float x0, y0, x1, y1;
    toPixel(world.origin, x0, y1);  // bottom-left in y-down pixels is the larger y
    toPixel(Vec2(world.getMaxX(), world.getMaxY()), x1, y0);
    // A transform that mirrors, or a rectangle of negative size, can give the edges in reverse
    // order.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // Clamp before converting: a clip far outside the target (the bands of an
    // inverted clip) must not overflow int.
    auto clampF = [](float v) { return std::clamp(v, -1.0e7f, 1.0e7f); };
    int ix0 = int(std::lround(clampF(x0))), iy0 = int(std::lround(clampF(y0)));
    int ix1 = int(std::lround(clampF(x1))), iy1 = int(std::lround(clampF(y1)));
    int px0 = t.boundX, py0 = t.boundY, px1 = t.boundX + t.boundW, py1 = t.boundY + t.boundH;
    if (!t.clips.empty()) {
        const auto& c = t.clips.back();
        px0 = c.x, py0 = c.y, px1 = c.x + c.w, py1 = c.y + c.h;
    }
    ix0 = std::max(ix0, px0);
    iy0 = std::max(iy0, py0);
    ix1 = std::min(ix1, px1);
    iy1 = std::min(iy1, py1);
    // Clips that do not meet get size 0: 50 to 80 inside 0 to 40 gives a start of 50 and an end of
    // 40. The entry is pushed all the same, because the caller will pop it.
    t.clips.push_back({ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)});
    applyClip();
}

void SdlRenderer::popClipRect() {
    Target& t = top();
    if (t.clips.empty()) {
        logError("renderer: popClipRect without a matching push");
        return;
    }
    t.clips.pop_back();
    applyClip();
}

void SdlRenderer::pushRenderTarget(Texture* target) {
    if (!target || !target->isRenderTarget()) {
        logError("renderer: pushRenderTarget needs a render-target texture");
        flushPending();
        // Keep push/pop balanced: draw into the current target instead.
        Target copy = top();
        // Without a texture the entry is only a placeholder, which popRenderTarget() passes over
        // when it looks for the target to go back to.
        copy.texture = nullptr;
        copy.clips = top().clips;
        targets_.push_back(std::move(copy));
        return;
    }
    // Draws into a target are sent at once, after what the frame holds.
    flushPending();
    SDL_Texture* sdlTex = target->getSdlTexture(renderer_);
    Target t;
    t.texture = target;
    // Inside a texture one point is one pixel, and the height is kept to turn y around.
    t.scale = 1.f;
    t.heightPoints = float(target->getPixelHeight());
    t.pixelW = target->getPixelWidth();
    t.pixelH = target->getPixelHeight();
    t.boundW = t.pixelW;
    t.boundH = t.pixelH;
    if (!sdlTex || SDL_SetRenderTarget(renderer_, sdlTex) != 0) {
        logError("renderer: cannot draw into texture: %s", SDL_GetError());
        // Zero bounds make applyClip() set clipEmpty_, which the draw calls check first. The entry
        // is still pushed, so the matching pop works as usual.
        t.boundW = t.boundH = 0;  // draw nothing rather than into the wrong target
    }
    targets_.push_back(std::move(t));
    applyClip();
}

void SdlRenderer::popRenderTarget() {
    // The bottom entry is the screen and must stay, since top() and front() are read without
    // checking for an empty stack.
    if (targets_.size() <= 1) {
        logError("renderer: popRenderTarget without a matching push");
        return;
    }
    targets_.pop_back();
    SDL_Texture* prev = nullptr;
    // Looks downwards for the nearest entry with a texture. Reaching index 0 leaves prev null,
    // which is SDL's way of naming the default target.
    for (size_t i = targets_.size(); i-- > 0;) {
        if (i == 0) break;
        if (targets_[i].texture) {
            prev = targets_[i].texture->getSdlTexture(renderer_);
            break;
        }
    }
    SDL_SetRenderTarget(renderer_, prev);
    applyClip();
}

void SdlRenderer::clearTarget(Color4B color) {
    if (clipEmpty_) return;
    // Fills just the current clip, and replaces pixels instead of blending, so a transparent
    // colour really empties the area.
    submit(DrawQueue::replacingFill(clip_, toSdl(color)));
    ++drawCalls_;
}

// Reads the current target, a pushed texture or else the screen, into a new surface that the
// caller must free. The result is null on failure.
SDL_Surface* SdlRenderer::readPixels() const {
    if (!renderer_) return nullptr;
    // Queued draws would be missing from the result. Sending them changes no picture, only when it
    // is drawn, so the method can stay const for callers.
    const_cast<SdlRenderer*>(this)->flushPending();
    const Target& t = top();
    int w = t.texture ? t.pixelW : pixelW_, h = t.texture ? t.pixelH : pixelH_;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        logError("renderer: cannot read pixels: %s", SDL_GetError());
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool SdlRenderer::saveScreenshot(const char* pngPath) const {
    // Saves whatever target is current, so during a pushed texture the file shows that texture.
    SDL_Surface* pixels = readPixels();
    if (!pixels) return false;
    bool ok = IMG_SavePNG(pixels, pngPath) == 0;
    if (!ok) logError("renderer: cannot save screenshot %s: %s", pngPath, IMG_GetError());
    SDL_FreeSurface(pixels);
    return ok;
}

}  // namespace engine
