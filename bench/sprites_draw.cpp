// 2,000 sprites drawn offscreen at 1280x720: through the node tree (transform,
// colour cascade, sprite quads, the SDL back end) beside the same quads drawn
// with raw SDL_RenderGeometry calls. BM_Compare draws one frame of each per
// iteration and reports both times and their ratio (goal: within 1.2x).

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

constexpr int kSprites = 2000;

struct SpriteSpec {
    float x, y, scale, rotation;
    bool flip;
    Color4B tint;
};

// Both drawing paths share this data: the loop that fills specs also creates the matching sprite
// under root, so a change to how a sprite is set up needs the same change in drawRaw, or the two
// stop drawing the same picture.
struct Fixture {
    SdlRenderer* renderer = nullptr;
    RefPtr<Texture> texture;
    RefPtr<Node> root;
    std::vector<SpriteSpec> specs;

    Fixture() {
        renderer = SdlRenderer::createOffscreen(1280, 720);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = Uint8(x * 8), p[1] = Uint8(y * 8), p[2] = 128;
                // Opaque inside a disc of radius 16 around (16, 16): texel (5, 5) gives 242 and is
                // kept, texel (0, 0) gives 512 and is transparent.
                p[3] = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 256 ? 255 : 0;
            }
        texture = Texture::createWithSurface(s);
        root = Node::create();
        uint32_t seed = 12345;
        auto rnd = [&seed] {
            // Unsigned arithmetic wraps at 32 bits, and the fixed seed repeats the sequence on
            // each run. The top 24 bits fit a float exactly, so the result lies in [0, 1).
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1 << 24);
        };
        for (int i = 0; i < kSprites; ++i) {
            SpriteSpec spec{
                rnd() * 1280.f,      rnd() * 720.f,
                0.5f + rnd() * 1.5f, i % 4 == 0 ? rnd() * 360.f : 0.f,
                i % 3 == 0,          Color4B(255, Uint8(128 + rnd() * 127), 255, Uint8(160 + rnd() * 95))};
            specs.push_back(spec);
            Sprite* sp = Sprite::createWithTexture(texture.get());
            sp->setPosition(spec.x, spec.y);
            sp->setScale(spec.scale);
            sp->setRotation(spec.rotation);
            sp->setFlippedX(spec.flip);
            sp->setColor(Color3B(spec.tint.r, spec.tint.g, spec.tint.b));
            sp->setOpacity(spec.tint.a);
            root->addChild(sp);
        }
        // Autoreleased objects are let go here, before any timing starts; root and texture stay
        // alive through the fixture's RefPtrs.
        AutoreleasePool::instance().drain();
    }
    // Members are destroyed after this body, which would be after the renderer, so the tree and
    // the texture are dropped by hand first.
    ~Fixture() {
        root.reset();
        texture.reset();
        delete renderer;
    }

    void drawNodes() {
        renderer->beginFrame(Color4B(20, 20, 20, 255));
        root->visit(*renderer, Affine::identity());
        renderer->endFrame();
    }

    // The same quads by hand: corner maths, vertex colours, one geometry call each.
    void drawRaw() {
        SDL_Renderer* r = renderer->sdl();
        SDL_Texture* tex = texture->getSdlTexture(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 20, 20, 20, 255);
        SDL_RenderClear(r);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        for (const SpriteSpec& s : specs) {
            // Half the side of the 32-pixel picture, scaled: a scale of 1.5 gives 24.
            float half = 16.f * s.scale;
            float rad = s.rotation * 3.14159265f / 180.f, c = std::cos(rad), sn = std::sin(rad);
            const float lx[4] = {-half, half, half, -half}, ly[4] = {-half, -half, half, half};
            // Corners run bottom left, bottom right, top right, top left with y pointing up.
            // Flipping swaps the u values and leaves the corners in place.
            const float u[4] = {s.flip ? 1.f : 0.f, s.flip ? 0.f : 1.f, s.flip ? 0.f : 1.f,
                                s.flip ? 1.f : 0.f};
            const float v[4] = {1.f, 1.f, 0.f, 0.f};
            SDL_Vertex vert[4];
            for (int k = 0; k < 4; ++k) {
                // Turns clockwise with y up: at 90 degrees the top left corner (-half, half) lands
                // at (half, half), the top right.
                float wx = s.x + c * lx[k] + sn * ly[k], wy = s.y - sn * lx[k] + c * ly[k];
                // SDL counts y downwards, so the y-up position is mirrored in the 720-pixel
                // height.
                vert[k].position = SDL_FPoint{wx, 720.f - wy};
                vert[k].color = SDL_Color{s.tint.r, s.tint.g, s.tint.b, s.tint.a};
                vert[k].tex_coord = SDL_FPoint{u[k], v[k]};
            }
            SDL_RenderGeometry(r, tex, vert, 4, idx, 6);
        }
        // SDL may batch geometry calls; flushing hands them to its back end before the caller's
        // clock is read.
        SDL_RenderFlush(r);
    }
};

// Built on the first call, before a benchmark enters its timed loop, and kept until the process
// ends, so all three benchmarks draw the same sprites with one renderer.
Fixture& fixture() {
    static Fixture* f = new Fixture();
    return *f;
}

void BM_NodeTree(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) f.drawNodes();
    state.counters["draw_calls"] = f.renderer->drawCallsLastFrame();
}
BENCHMARK(BM_NodeTree)->Unit(benchmark::kMillisecond);

void BM_RawSdl(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) f.drawRaw();
}
BENCHMARK(BM_RawSdl)->Unit(benchmark::kMillisecond);

void BM_Compare(benchmark::State& state) {
    Fixture& f = fixture();
    double nodeSeconds = 0, rawSeconds = 0;
    using Clock = std::chrono::steady_clock;
    // The two paths alternate within an iteration, so slow drift in machine speed affects both
    // sums alike. The benchmark's own time covers the pair; the counters separate them.
    for (auto _ : state) {
        auto t0 = Clock::now();
        f.drawNodes();
        auto t1 = Clock::now();
        f.drawRaw();
        auto t2 = Clock::now();
        nodeSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters["node_ms"] = nodeSeconds / n * 1000.0;
    state.counters["raw_ms"] = rawSeconds / n * 1000.0;
    // A ratio of 1.2 means the tree took 20% longer than the raw calls; the test avoids dividing
    // by zero.
    state.counters["ratio"] = rawSeconds > 0 ? nodeSeconds / rawSeconds : 0.0;
}
BENCHMARK(BM_Compare)->Unit(benchmark::kMillisecond);

}  // namespace
