// One frame of the heaviest battle (level 34, the map with the most objects,
// two heroes) at 1280x720 offscreen: the battle is opened through the loading
// scene and played by the autoplay bot until a fight is on screen, then each
// iteration measures
//   frame: the whole engine frame, logic and drawing (what the player waits for)
//   draw:  the node tree drawn through the engine's SDL back end
//   raw:   the same draw list (recorded from the engine) sent straight to SDL
//          in the order it was made: upright pictures as plain copies (on the
//          software renderer without blending when opaque), upright colour
//          rectangles as fills, the rest as SDL_RenderGeometry: what a 2D
//          engine on SDL pays that sends every draw it is given.
// Counters: frame_ms (the mean; frame_p95_ms and frame_max_ms: one frame in
// twenty is slower, and the slowest), draw_ms, raw_ms, draw_vs_raw (goal:
// within 1.2x, frame under 5 ms), actors (battle actors on stage), draw_calls, hidden (draws
// the engine skipped as covered) and state_changes (changes of texture,
// blending or clip it sent) of the last frame, screens (the pixels the draw
// list covers on screen, in screens, before any is skipped).
// Where a frame's time goes: logic_ms (until drawing starts), traverse_ms
// (the node tree drawn into the queue), send_ms (the queue sent to SDL and
// the rest of the step), wait_ms (until the renderer has drawn the pixels;
// an accelerated renderer works on after the calls return), and
// frame_cpu_ms / draw_cpu_ms, the main thread's own CPU time of a frame and
// of a draw pass (the rest of the time it waits for the renderer's threads).
// The target is SDL's software renderer on an offscreen surface, or with
// JW_BENCH_ACCELERATED=1 SDL's accelerated renderer on a hidden offscreen
// window (the label names the renderer); each timed part waits until its
// pixels are drawn, since an accelerated renderer queues its work.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoPlay.h"
#include "app/GameScene.h"
#include "app/LoadingScene.h"
#include "app/globals_data.h"
#include "battle/GameRun.h"
#include "battle/SpriteBase.h"
#include "engine/armature/armature_library.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/kv_store.h"
#include "engine/core/random.h"
#include "engine/core/renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

// Passes every call to the SDL back end and keeps the textured geometry as
// SDL vertices, so that the same frame can be drawn again by hand.
class RecordingRenderer : public Renderer {
public:
    struct Command {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        bool clip = false;
        SDL_Rect clipRect{};
        // An upright picture: a plain copy, as SDL's fastest path draws it.
        bool copy = false;
        SDL_Rect src{};
        SDL_FRect dst{};
        int flip = SDL_FLIP_NONE;
        // An upright colour rectangle: a rectangle fill.
        bool fill = false;
    };

    explicit RecordingRenderer(SdlRenderer& real) : real_(real) {}
    std::vector<Command> commands;

    Size getDesignSize() const override { return real_.getDesignSize(); }
    Vec2 designToPixel(Vec2 p) const override { return real_.designToPixel(p); }
    Vec2 pixelToDesign(Vec2 px) const override { return real_.pixelToDesign(px); }
    // Off: only passes calls on and notes when the frame's drawing begins
    // and ends.
    bool recording = true;
    std::chrono::steady_clock::time_point began, ended;
    void beginFrame(Color4B clear) override {
        began = std::chrono::steady_clock::now();
        if (!recording) {
            real_.beginFrame(clear);
            return;
        }
        commands.clear();
        clips_.clear();
        real_.beginFrame(clear);
    }
    void endFrame() override {
        ended = std::chrono::steady_clock::now();
        real_.endFrame();
    }

    void drawTexturedQuad(Texture* texture, const Rect& src, const Vec2 corners[4], Color4B tint,
                          BlendMode blend) override {
        real_.drawTexturedQuad(texture, src, corners, tint, blend);
        if (!recording || depth_ > 0 || !texture) return;
        // Opaque pictures at full opacity are plain copies by hand too (on the
        // software renderer, as the engine does).
        if (real_.isSoftware() && blend == BlendMode::Alpha && tint.a == 255 && texture->isOpaque())
            blend = BlendMode::None;
        Command c = start(texture, blend);
        const Size ts = texture->getContentSize();
        const float u0 = src.origin.x / ts.width, u1 = (src.origin.x + src.size.width) / ts.width;
        const float v0 = src.origin.y / ts.height, v1 = (src.origin.y + src.size.height) / ts.height;
        const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        for (int k = 0; k < 4; ++k) c.vertices.push_back(vertex(corners[k], tint, uv[k]));
        c.indices = {0, 1, 2, 0, 2, 3};
        const SDL_Vertex* v = c.vertices.data();
        auto same = [](float a, float b) { return std::fabs(a - b) <= 1e-3f; };
        if (same(v[0].position.y, v[1].position.y) && same(v[1].position.x, v[2].position.x) &&
            same(v[2].position.y, v[3].position.y) && same(v[3].position.x, v[0].position.x)) {
            const float xl = v[0].position.x, xr = v[1].position.x, yb = v[0].position.y,
                        yt = v[3].position.y;
            c.copy = true;
            c.flip = (xr < xl ? SDL_FLIP_HORIZONTAL : 0) | (yt > yb ? SDL_FLIP_VERTICAL : 0);
            c.dst = {std::min(xl, xr), std::min(yt, yb), std::fabs(xr - xl), std::fabs(yb - yt)};
            c.src = {int(std::lround(src.origin.x)), int(std::lround(src.origin.y)),
                     int(std::lround(src.size.width)), int(std::lround(src.size.height))};
        }
        commands.push_back(std::move(c));
    }
    void drawTriangles(Texture* texture, const std::vector<TexturedVertex>& vertices,
                       const std::vector<int>& indices, BlendMode blend) override {
        real_.drawTriangles(texture, vertices, indices, blend);
        if (!recording || depth_ > 0) return;
        Command c = start(texture, blend);
        for (const TexturedVertex& v : vertices)
            c.vertices.push_back(vertex(v.position, v.color, {v.uv.x, v.uv.y}));
        c.indices = indices;
        commands.push_back(std::move(c));
    }
    void fillPolygon(const std::vector<Vec2>& points, Color4B color) override {
        real_.fillPolygon(points, color);
        if (!recording || depth_ > 0 || points.size() < 3) return;
        Command c = start(nullptr, BlendMode::Alpha);
        for (const Vec2& p : points) c.vertices.push_back(vertex(p, color, {0.f, 0.f}));
        if (const SDL_Vertex* v = c.vertices.data(); points.size() == 4) {
            // An upright rectangle is a rectangle fill by hand.
            auto same = [](float a, float b) { return std::fabs(a - b) <= 1e-3f; };
            if ((same(v[0].position.y, v[1].position.y) && same(v[1].position.x, v[2].position.x) &&
                 same(v[2].position.y, v[3].position.y) && same(v[3].position.x, v[0].position.x)) ||
                (same(v[0].position.x, v[1].position.x) && same(v[1].position.y, v[2].position.y) &&
                 same(v[2].position.x, v[3].position.x) && same(v[3].position.y, v[0].position.y))) {
                c.fill = true;
                c.blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
                c.dst = {std::min(v[0].position.x, v[2].position.x),
                         std::min(v[0].position.y, v[2].position.y),
                         std::fabs(v[2].position.x - v[0].position.x),
                         std::fabs(v[2].position.y - v[0].position.y)};
                commands.push_back(std::move(c));
                return;
            }
        }
        for (size_t i = 1; i + 1 < points.size(); ++i)
            c.indices.insert(c.indices.end(), {0, int(i), int(i + 1)});
        commands.push_back(std::move(c));
    }
    void drawPolyline(const std::vector<Vec2>& points, bool closed, Color4B color, float width) override {
        real_.drawPolyline(points, closed, color, width);
    }
    void drawLine(Vec2 a, Vec2 b, Color4B color, float width) override { real_.drawLine(a, b, color, width); }
    void pushClipRect(const Rect& world) override {
        real_.pushClipRect(world);
        const Vec2 a = real_.designToPixel(world.origin);
        const Vec2 b =
            real_.designToPixel({world.origin.x + world.size.width, world.origin.y + world.size.height});
        SDL_Rect r{int(std::min(a.x, b.x)), int(std::min(a.y, b.y)), int(std::abs(b.x - a.x)),
                   int(std::abs(b.y - a.y))};
        if (!clips_.empty()) SDL_IntersectRect(&clips_.back(), &r, &r);
        clips_.push_back(r);
    }
    void popClipRect() override {
        real_.popClipRect();
        if (!clips_.empty()) clips_.pop_back();
    }
    void pushRenderTarget(Texture* target) override {
        ++depth_;
        real_.pushRenderTarget(target);
    }
    void popRenderTarget() override {
        --depth_;
        real_.popRenderTarget();
    }

    // Screens' worth of pixels the recorded frame covers (each draw's area
    // inside its clip and the screen; triangles by their own area).
    double screensCovered() const {
        const SDL_Rect screen{0, 0, 1280, 720};
        double pixels = 0;
        for (const Command& c : commands) {
            const SDL_Rect bound = c.clip ? c.clipRect : screen;
            if (c.copy || c.fill) {
                SDL_FRect b{float(bound.x), float(bound.y), float(bound.w), float(bound.h)}, out{};
                if (SDL_IntersectFRect(&c.dst, &b, &out)) pixels += double(out.w) * out.h;
                continue;
            }
            for (size_t i = 0; i + 2 < c.indices.size(); i += 3) {
                const SDL_FPoint& a = c.vertices[size_t(c.indices[i])].position;
                const SDL_FPoint& p = c.vertices[size_t(c.indices[i + 1])].position;
                const SDL_FPoint& q = c.vertices[size_t(c.indices[i + 2])].position;
                pixels += std::fabs((p.x - a.x) * (q.y - a.y) - (q.x - a.x) * (p.y - a.y)) / 2;
            }
        }
        return pixels / (1280.0 * 720.0);
    }
    // The recorded frame again, by hand.
    void replay(Color4B clear) {
        SDL_Renderer* r = real_.sdl();
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(r);
        bool clipped = false;
        for (const Command& c : commands) {
            if (c.clip)
                SDL_RenderSetClipRect(r, &c.clipRect), clipped = true;
            else if (clipped)
                SDL_RenderSetClipRect(r, nullptr), clipped = false;
            if (c.fill) {
                const SDL_Color& col = c.vertices[0].color;
                SDL_SetRenderDrawBlendMode(r, c.blend);
                SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
                SDL_RenderFillRectF(r, &c.dst);
                continue;
            }
            if (c.texture) SDL_SetTextureBlendMode(c.texture, c.blend);
            if (c.copy && c.texture) {
                const SDL_Color& col = c.vertices[0].color;
                SDL_SetTextureColorMod(c.texture, col.r, col.g, col.b);
                SDL_SetTextureAlphaMod(c.texture, col.a);
                SDL_RenderCopyExF(r, c.texture, &c.src, &c.dst, 0.0, nullptr, SDL_RendererFlip(c.flip));
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
                continue;
            }
            SDL_RenderGeometry(r, c.texture, c.vertices.data(), int(c.vertices.size()), c.indices.data(),
                               int(c.indices.size()));
        }
        SDL_RenderSetClipRect(r, nullptr);
        real_.finish();
    }

private:
    Command start(Texture* texture, BlendMode blend) {
        Command c;
        c.texture = texture ? texture->getSdlTexture(real_.sdl()) : nullptr;
        c.blend = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                  : blend == BlendMode::None   ? SDL_BLENDMODE_NONE
                                               : SDL_BLENDMODE_BLEND;
        if (!clips_.empty()) {
            c.clip = true;
            c.clipRect = clips_.back();
        }
        return c;
    }
    SDL_Vertex vertex(Vec2 p, Color4B color, SDL_FPoint uv) const {
        const Vec2 px = real_.designToPixel(p);
        return SDL_Vertex{{px.x, px.y}, {color.r, color.g, color.b, color.a}, uv};
    }
    SdlRenderer& real_;
    std::vector<SDL_Rect> clips_;
    int depth_ = 0;
};

void postBot(long frame) {
    std::vector<BotInput> inputs;
    AutoPlay::instance().think(frame, inputs);
    auto& d = Director::instance().getEventDispatcher();
    for (const BotInput& b : inputs) postBotInput(b, d);
}

int actorsOnStage() {
    auto* battle = dynamic_cast<GameScene*>(Director::instance().getRunningScene());
    GameRun* run = battle ? battle->getGameRun() : nullptr;
    if (!run) return 0;
    int n = 0;
    for (Node* c : run->getChildren())
        if (auto* a = dynamic_cast<SpriteBase*>(c); a && a->isVisible()) ++n;
    return n;
}

struct Battle {
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<RecordingRenderer> recorder, stamper;
    long frame = 0;
    std::string dir;

    Battle() {
        setenv("JW_SILENT_AUDIO", "1", 1);
        char tmpl[] = "/tmp/jw_bench_battle_XXXXXX";
        dir = std::string(mkdtemp(tmpl)) + "/";
        auto& fs = FileSystem::instance();
        fs.setDefaultPath(std::string(JW_SOURCE_DIR) + "/");
        fs.setSearchPaths({});
        fs.addSearchPath("res");
        fs.addSearchPath("resui");
        fs.setWritablePath(dir);
        KeyValueStore::instance().load(dir + "settings.json");
        Random::seed(34);
        auto& director = Director::instance();
        director.setDesignResolutionSize(1280, 720, ResolutionPolicy::ShowAll);
        director.setFrameSize(1280, 720);
        const char* accelerated = getenv("JW_BENCH_ACCELERATED");
        if (accelerated && *accelerated && *accelerated != '0')
            renderer.reset(SdlRenderer::createOffscreenAccelerated(1280, 720));
        if (!renderer) renderer.reset(SdlRenderer::createOffscreen(1280, 720));
        renderer->setDesignSize({1280, 720});
        recorder = std::make_unique<RecordingRenderer>(*renderer);
        stamper = std::make_unique<RecordingRenderer>(*renderer);
        stamper->recording = false;

        GlobalsData::_curLevel = 34;
        GlobalsData::_curFightingType = 0;
        GlobalsData::_heroIDP01 = 0;
        GlobalsData::_heroIDP02 = 1;
        director.runWithScene(LoadingScene::createScene(0));
        AutoPlay::instance().reset();
        AutoPlay::instance().setEnabled(true);
        // Into the level until a fight is on screen.
        for (int i = 0; i < 3000; ++i) {
            step(nullptr);
            if (dynamic_cast<GameScene*>(director.getRunningScene()) && actorsOnStage() >= 8 && i > 400)
                break;
        }
        // The frames above were not drawn: the first drawn one opens fonts and
        // renders every text for the first time, which a player's first
        // frames (the loading scene's) have done long before.
        step(renderer.get());
        renderer->finish();
    }
    void step(Renderer* r) {
        ++frame;
        postBot(frame);
        auto& director = Director::instance();
        director.setRenderer(r);
        director.mainLoopStep(0.02f);
        ArmatureLibrary::instance().waitForAsync(10.0);
    }
    void drawOnly(Renderer& r) {
        r.beginFrame(Director::instance().getClearColor());
        Director::instance().getRunningScene()->render(r);
        r.endFrame();
        renderer->finish();
    }
};

Battle& battle() {
    static Battle* b = new Battle();
    return *b;
}

// CPU time of the calling thread: the part of a frame the main thread itself
// spends, beside the renderer's own threads.
double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void BM_BattleFrame(benchmark::State& state) {
    Battle& b = battle();
    using Clock = std::chrono::steady_clock;
    double frameS = 0, drawS = 0, rawS = 0, frameCpuS = 0, drawCpuS = 0;
    double logicS = 0, traverseS = 0, sendS = 0, waitS = 0;
    long n = 0;
    std::vector<double> frames;
    frames.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        const double c0 = threadCpuSeconds();
        auto t0 = Clock::now();
        b.step(b.stamper.get());
        auto sent = Clock::now();
        b.renderer->finish();
        auto t1 = Clock::now();
        logicS += std::chrono::duration<double>(b.stamper->began - t0).count();
        traverseS += std::chrono::duration<double>(b.stamper->ended - b.stamper->began).count();
        sendS += std::chrono::duration<double>(sent - b.stamper->ended).count();
        waitS += std::chrono::duration<double>(t1 - sent).count();
        frameCpuS += threadCpuSeconds() - c0;
        b.drawOnly(*b.recorder);  // records the list (not timed)
        const double c2 = threadCpuSeconds();
        auto t2 = Clock::now();
        b.drawOnly(*b.renderer);
        auto t3 = Clock::now();
        drawCpuS += threadCpuSeconds() - c2;
        b.recorder->replay(Director::instance().getClearColor());
        auto t4 = Clock::now();
        frameS += std::chrono::duration<double>(t1 - t0).count();
        frames.push_back(std::chrono::duration<double>(t1 - t0).count());
        drawS += std::chrono::duration<double>(t3 - t2).count();
        rawS += std::chrono::duration<double>(t4 - t3).count();
        ++n;
    }
    state.counters["frame_ms"] = frameS / double(n) * 1e3;
    // The slow frames among them: one in twenty, and the slowest.
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["frame_p95_ms"] = frames[frames.size() * 95 / 100] * 1e3;
        state.counters["frame_max_ms"] = frames.back() * 1e3;
    }
    state.counters["frame_cpu_ms"] = frameCpuS / double(n) * 1e3;
    state.counters["draw_cpu_ms"] = drawCpuS / double(n) * 1e3;
    state.counters["logic_ms"] = logicS / double(n) * 1e3;
    state.counters["traverse_ms"] = traverseS / double(n) * 1e3;
    state.counters["send_ms"] = sendS / double(n) * 1e3;
    state.counters["wait_ms"] = waitS / double(n) * 1e3;
    state.counters["draw_ms"] = drawS / double(n) * 1e3;
    state.counters["raw_ms"] = rawS / double(n) * 1e3;
    state.counters["draw_vs_raw"] = rawS > 0 ? drawS / rawS : 0;
    state.counters["actors"] = actorsOnStage();
    state.counters["draw_calls"] = b.renderer->drawCallsLastFrame();
    state.counters["commands"] = double(b.recorder->commands.size());
    state.counters["screens"] = b.recorder->screensCovered();
    state.counters["hidden"] = b.renderer->hiddenDrawsLastFrame();
    state.counters["state_changes"] = b.renderer->stateChangesLastFrame();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(b.renderer->sdl(), &info) == 0) state.SetLabel(info.name);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
