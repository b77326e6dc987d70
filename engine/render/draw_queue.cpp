/*
 * Collects one frame's SDL draws and sends only those that can still be seen, in an order that
 * keeps state changes few. Callers queue through add and addGeometry, which cut a draw to its clip
 * and drop it when nothing is left; geometry is copied into shared vertex and index arrays. At
 * flush, cull walks the draws backwards and marks those hidden under later replacing ones, order
 * lists the rest by index, and execute issues them one by one. The queue then empties itself, so
 * stored offsets and texture pointers need to hold only until the flush.
 */
#include "engine/render/draw_queue.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Replacing draws remembered while walking a frame backwards: enough for the
// full-screen layers and merged rows of tiles that hide most of what is
// hidden, few enough that the walk stays a small part of a frame.
constexpr size_t kMaxOccluders = 16;

// The clamp keeps the cast defined, since a float outside the int range cannot be converted, and
// leaves room to add or subtract results without overflow.
int floorToInt(float v) { return int(std::floor(std::clamp(v, -1.0e7f, 1.0e7f))); }
int ceilToInt(float v) { return int(std::ceil(std::clamp(v, -1.0e7f, 1.0e7f))); }
int truncToInt(float v) { return int(std::clamp(v, -1.0e7f, 1.0e7f)); }

// Edges that cross give a size of 0, so rectangles lying apart intersect to an empty one.
PixelRect fromEdges(int x0, int y0, int x1, int y1) {
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Ends are exclusive, so equality means touching without a gap: [0, 64) and [64, 128) join.
bool touchOrOverlap(int a0, int a1, int b0, int b1) { return a0 <= b1 && b0 <= a1; }

// Keeps the list free of rectangles lying inside one another. A merge grows r, which may then
// swallow or touch others, so the search starts over until nothing joins. Tiles {0, 0, 64, 64} and
// {64, 0, 64, 64} become {0, 0, 128, 64}.
void addOccluder(std::vector<PixelRect>& occluders, PixelRect r) {
    for (;;) {
        for (const PixelRect& o : occluders)
            if (o.contains(r)) return;
        std::erase_if(occluders, [&r](const PixelRect& o) { return r.contains(o); });
        // Rows of tiles and stacked bands merge into one rectangle.
        auto merge = std::find_if(occluders.begin(), occluders.end(), [&r](const PixelRect& o) {
            // The other side must match exactly; otherwise the joined rectangle would claim pixels
            // neither part covers and hide draws that show.
            return (o.y == r.y && o.h == r.h && touchOrOverlap(o.x, o.x + o.w, r.x, r.x + r.w)) ||
                   (o.x == r.x && o.w == r.w && touchOrOverlap(o.y, o.y + o.h, r.y, r.y + r.h));
        });
        if (merge == occluders.end()) break;
        const PixelRect o = *merge;
        occluders.erase(merge);
        r = fromEdges(std::min(o.x, r.x), std::min(o.y, r.y), std::max(o.x + o.w, r.x + r.w),
                      std::max(o.y + o.h, r.y + r.h));
    }
    if (occluders.size() < kMaxOccluders) {
        occluders.push_back(r);
        return;
    }
    // With the list full, the smallest gives way only to a larger newcomer. Forgetting an occluder
    // costs extra drawing but does not change the picture.
    auto smallest =
        std::min_element(occluders.begin(), occluders.end(),
                         [](const PixelRect& a, const PixelRect& b) { return a.area() < b.area(); });
    if (smallest->area() < r.area()) *smallest = r;
}

// How far back a draw may move to join others of its state: far enough for
// the actors and panels of a battle, near enough to keep the search cheap.
constexpr size_t kMaxMoveBack = 64;

bool sameState(const DrawQueue::Draw& a, const DrawQueue::Draw& b) {
    using Kind = DrawQueue::Kind;
    auto shading = [](const DrawQueue::Draw& d) {
        // A textured copy and textured geometry count as one state here, and so do a plain fill
        // and geometry without a texture.
        return d.kind == Kind::Clear ? 0 : d.kind == Kind::Line ? 1 : d.texture ? 2 : 3;
    };
    return shading(a) == shading(b) && a.texture == b.texture && a.blend == b.blend &&
           a.clipped == b.clipped && a.clip == b.clip;
}

bool overlap(const PixelRect& a, const PixelRect& b) { return !a.intersect(b).empty(); }

void setClip(SDL_Renderer* renderer, const DrawQueue::Draw& d) {
    if (!d.clipped) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const SDL_Rect r{d.clip.x, d.clip.y, d.clip.w, d.clip.h};
    SDL_RenderSetClipRect(renderer, &r);
}

}  // namespace

PixelRect PixelRect::intersect(const PixelRect& o) const {
    return fromEdges(std::max(x, o.x), std::max(y, o.y), std::min(x + w, o.x + o.w),
                     std::min(y + h, o.y + o.h));
}

// Errs on the large side, as bounds too small could get a visible draw culled or moved past one it
// overlaps. An x of 10.5 with w 20 gives [9, 32).
PixelRect DrawQueue::outerPixels(const SDL_FRect& r) {
    // One pixel of margin covers both rounding towards zero and pixel centres.
    return fromEdges(floorToInt(r.x) - 1, floorToInt(r.y) - 1, ceilToInt(r.x + r.w) + 1,
                     ceilToInt(r.y + r.h) + 1);
}

PixelRect DrawQueue::innerPixels(const SDL_FRect& r) {
    // Pixels whole inside the rectangle, and inside what the software
    // renderer fills after cutting position and size to whole pixels.
    const int tx = truncToInt(r.x), ty = truncToInt(r.y);
    const PixelRect cut{tx, ty, std::max(0, truncToInt(r.w)), std::max(0, truncToInt(r.h))};
    return fromEdges(ceilToInt(r.x), ceilToInt(r.y), floorToInt(r.x + r.w), floorToInt(r.y + r.h))
        .intersect(cut);
}

PixelRect DrawQueue::outerPixels(const SDL_Vertex* v, uint32_t count) {
    // No vertices give empty bounds, which add then refuses.
    if (count == 0) return {};
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (uint32_t i = 1; i < count; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    return outerPixels(SDL_FRect{x0, y0, x1 - x0, y1 - y0});
}

// The edges are whole pixels, so the bounds need no margin. The caller still has to set the clip
// or turn clipped off: with the defaults the clip is empty and add drops the fill.
DrawQueue::Draw DrawQueue::replacingFill(const PixelRect& area, SDL_Color color) {
    Draw d;
    d.kind = Kind::Fill;
    d.blend = SDL_BLENDMODE_NONE;
    d.color = color;
    d.dst = SDL_FRect{float(area.x), float(area.y), float(area.w), float(area.h)};
    d.bounds = d.covers = area;
    return d;
}

bool DrawQueue::add(Draw draw) {
    if (draw.clipped) {
        draw.bounds = draw.bounds.intersect(draw.clip);
        // Pixels outside the clip are not replaced, so they must not count as hiding anything.
        draw.covers = draw.covers.intersect(draw.clip);
    }
    if (draw.bounds.empty()) return false;
    draws_.push_back(draw);
    return true;
}

void DrawQueue::addGeometry(Draw draw, const SDL_Vertex* vertices, uint32_t vertexCount, const int* indices,
                            uint32_t indexCount) {
    draw.kind = Kind::Geometry;
    draw.bounds = outerPixels(vertices, vertexCount);
    draw.covers = {};
    // Offsets are stored instead of pointers because the arrays may move as they grow.
    draw.firstVertex = uint32_t(vertices_.size());
    draw.vertexCount = vertexCount;
    draw.firstIndex = uint32_t(indices_.size());
    draw.indexCount = indices ? indexCount : 0;
    // The copy waits for add, so that a refused draw leaves no vertices or indices behind.
    if (!add(draw)) return;
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    if (indices) indices_.insert(indices_.end(), indices, indices + indexCount);
}

// Going backwards, the occluders at each step come from later draws only. A draw is tested before
// its own covers join the list, or a replacing fill would hide itself. Draws already hidden are
// passed over, so a second call does not count them twice.
void DrawQueue::cull() {
    occluders_.clear();
    for (size_t i = draws_.size(); i-- > 0;) {
        Draw& d = draws_[i];
        if (d.hidden) continue;
        // A single occluder must hold the whole bounds; a draw hidden only by several together is
        // still sent.
        const bool hidden = std::any_of(occluders_.begin(), occluders_.end(),
                                        [&d](const PixelRect& o) { return o.contains(d.bounds); });
        if (hidden) {
            d.hidden = true;
            ++hiddenCount_;
            continue;
        }
        if (!d.covers.empty()) addOccluder(occluders_, d.covers);
    }
}

const std::vector<uint32_t>& DrawQueue::order(bool groupByState) {
    order_.clear();
    for (uint32_t i = 0; i < draws_.size(); ++i) {
        const Draw& d = draws_[i];
        if (d.hidden) continue;
        size_t at = order_.size();
        if (groupByState) {
            // Back past draws it does not overlap, to the last of its state.
            const size_t stop = order_.size() > kMaxMoveBack ? order_.size() - kMaxMoveBack : 0;
            // State is tested before overlap because d lands right after e and so still paints
            // over it. Say draw 2 shares the state of draw 0 and lies apart from draw 1, which
            // differs: the walk passes 1, stops at 0 and gives 0, 2, 1.
            for (size_t j = order_.size(); j-- > stop;) {
                const Draw& e = draws_[order_[j]];
                if (sameState(e, d)) {
                    at = j + 1;
                    break;
                }
                if (overlap(e.bounds, d.bounds)) break;
            }
        }
        order_.insert(order_.begin() + std::ptrdiff_t(at), i);
    }
    return order_;
}

void DrawQueue::flush(SDL_Renderer* renderer, bool groupByState) {
    if (draws_.empty()) return;
    cull();
    // Starting from null, a flush sets the clip afresh for its first draw and counts that draw as
    // a state change.
    const Draw* last = nullptr;
    for (uint32_t i : order(groupByState)) {
        const Draw& d = draws_[i];
        if (!last || !sameState(*last, d)) ++stateChanges_;
        if (!last || last->clipped != d.clipped || !(last->clip == d.clip)) setClip(renderer, d);
        last = &d;
        // Pointers are taken only now, when the arrays no longer grow. Indices count from the
        // draw's first vertex, which is why the vertex pointer is shifted as well.
        const SDL_Vertex* v = d.kind == Kind::Geometry ? vertices_.data() + d.firstVertex : nullptr;
        const int* idx = d.kind == Kind::Geometry && d.indexCount ? indices_.data() + d.firstIndex : nullptr;
        execute(renderer, d, v, idx);
    }
    clear();
}

// Draws hold bare texture pointers, so a texture has to outlive the queued draws that name it.
// Null matches untextured draws.
bool DrawQueue::uses(const SDL_Texture* texture) const {
    return std::any_of(draws_.begin(), draws_.end(),
                       [texture](const Draw& d) { return d.texture == texture; });
}

// The counters are left alone, so they run on across flushes until taken.
void DrawQueue::clear() {
    draws_.clear();
    vertices_.clear();
    indices_.clear();
}

int DrawQueue::takeHiddenCount() { return std::exchange(hiddenCount_, 0); }
int DrawQueue::takeStateChangeCount() { return std::exchange(stateChanges_, 0); }

void DrawQueue::execute(SDL_Renderer* renderer, const Draw& d, const SDL_Vertex* vertices,
                        const int* indices) {
    switch (d.kind) {
        case Kind::Copy:
            // Blend mode and mods belong to the texture and last until changed, so a copy sets all
            // of them.
            SDL_SetTextureBlendMode(d.texture, d.blend);
            SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
            SDL_SetTextureAlphaMod(d.texture, d.color.a);
            SDL_RenderCopyExF(renderer, d.texture, &d.src, &d.dst, 0.0, nullptr, SDL_RendererFlip(d.flip));
            // Geometry draws take their colour from the vertices alone.
            SDL_SetTextureColorMod(d.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(d.texture, 255);
            return;
        case Kind::Geometry:
            // Without a texture, SDL blends geometry by the renderer's draw blend mode.
            if (d.texture)
                SDL_SetTextureBlendMode(d.texture, d.blend);
            else
                SDL_SetRenderDrawBlendMode(renderer, d.blend);
            // With null indices SDL takes the vertices in order, three to a triangle.
            SDL_RenderGeometry(renderer, d.texture, vertices, int(d.vertexCount),
                               d.indexCount ? indices : nullptr, int(d.indexCount));
            return;
        case Kind::Fill:
        case Kind::Clear:
        case Kind::Line:
            SDL_SetRenderDrawBlendMode(renderer, d.blend);
            SDL_SetRenderDrawColor(renderer, d.color.r, d.color.g, d.color.b, d.color.a);
            if (d.kind == Kind::Clear)
                SDL_RenderClear(renderer);
            else if (d.kind == Kind::Line)
                SDL_RenderDrawLineF(renderer, d.dst.x, d.dst.y, d.dst.w, d.dst.h);
            else
                SDL_RenderFillRectF(renderer, &d.dst);
            return;
    }
}

}  // namespace engine
