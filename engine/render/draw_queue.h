#pragma once
// The draws of one frame on the window or offscreen surface, held back until
// the frame ends so that what the player cannot see is never drawn: a draw
// entirely outside its clip is dropped when it is queued, and a draw that a
// later opaque copy or fill replaces pixel for pixel is skipped. A battle
// turning its background black over full-screen scenery, or ground tiles over
// the bottom of a backdrop, costs the renderer's pixel work for nothing
// otherwise, and that work is most of a frame.
//
// On an accelerated renderer the queue also sends draws that share a state
// (texture, blending, clip) together where no draw in between overlaps them:
// draws whose pixels are apart can go in either order, and every change of
// state costs the driver far more than a small picture's pixels.
//
// The queue knows pixels and SDL calls only; the renderer decides what each
// draw is. Pixel rectangles are [x, x + w) x [y, y + h), y down.

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(const PixelRect& o) const {
        return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
    }
    PixelRect intersect(const PixelRect& o) const;
    long long area() const { return empty() ? 0 : (long long)w * h; }
    bool operator==(const PixelRect&) const = default;
};

class DrawQueue {
public:
    enum class Kind : uint8_t { Copy, Geometry, Fill, Line, Clear };
    struct Draw {
        Kind kind = Kind::Copy;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Color color{255, 255, 255, 255};  // copy: colour and alpha mod; others: draw colour
        int flip = SDL_FLIP_NONE;
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};   // copy
        SDL_FRect dst{};  // copy, fill; line: x, y = one end, w, h = the other end
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // geometry
        bool clipped = true;  // false: the whole target (a clear)
        PixelRect clip;
        PixelRect bounds;  // pixels the draw may touch, within its clip
        PixelRect covers;  // pixels it replaces whatever was there (empty for most draws)
        bool hidden = false;
    };

    // Upright copies and fills: what they may touch, and what they replace
    // when drawn without blending. Both allow for SDL's software renderer,
    // which cuts positions and sizes to whole pixels towards zero.
    static PixelRect outerPixels(const SDL_FRect& r);
    static PixelRect innerPixels(const SDL_FRect& r);
    static PixelRect outerPixels(const SDL_Vertex* v, uint32_t count);
    // A fill of whole pixels that replaces what is there.
    static Draw replacingFill(const PixelRect& area, SDL_Color color);

    // Queues a draw whose bounds (and covers, for a replacing draw) are set,
    // unclipped; false when nothing of it is inside its clip (not queued).
    bool add(Draw draw);
    // Geometry draws keep their vertices here; indices are relative to the
    // draw's first vertex.
    void addGeometry(Draw draw, const SDL_Vertex* vertices, uint32_t vertexCount, const int* indices,
                     uint32_t indexCount);

    // Marks the draws a later replacing draw hides entirely.
    void cull();
    // The order the draws left are sent in: as queued, or grouped by state
    // where that changes no pixel.
    const std::vector<uint32_t>& order(bool groupByState);
    // Culls, sends the draws left to SDL and empties the queue.
    void flush(SDL_Renderer* renderer, bool groupByState);
    // Forgets everything queued (the renderer is going away).
    void clear();

    bool empty() const { return draws_.empty(); }
    bool uses(const SDL_Texture* texture) const;
    const std::vector<Draw>& draws() const { return draws_; }
    // Draws skipped as hidden, and changes of state sent, since the counters
    // were last taken.
    int takeHiddenCount();
    int takeStateChangeCount();

    // Sends one draw to SDL now.
    static void execute(SDL_Renderer* renderer, const Draw& d, const SDL_Vertex* vertices,
                        const int* indices);

private:
    std::vector<Draw> draws_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<PixelRect> occluders_;
    std::vector<uint32_t> order_;
    int hiddenCount_ = 0, stateChanges_ = 0;
};

}  // namespace engine
