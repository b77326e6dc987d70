// Cost of drawing a text label's picture again after its text changed: the
// HUD's cool-down counts ("6.30") change every frame, in a box of fixed
// size, in the game's brush font at 18 points with a one-pixel outline.
// The time per iteration is one render; variants without the outline and
// without the box show what each costs. On SDL's software renderer, or with
// JW_BENCH_ACCELERATED=1 its accelerated one, as the battle frame benchmark.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/render/label.h"
#include "engine/render/sdl_renderer.h"

namespace {

struct Fixture {
    engine::SdlRenderer* renderer = nullptr;
    Fixture() {
        engine::setLogLevel(engine::LogLevel::Error);
        // The renderer the battle frame is measured on (see battle_frame.cpp).
        const char* accelerated = std::getenv("JW_BENCH_ACCELERATED");
        if (accelerated && *accelerated && *accelerated != '0')
            renderer = engine::SdlRenderer::createOffscreenAccelerated(1280, 720);
        if (!renderer) renderer = engine::SdlRenderer::createOffscreen(1280, 720);
        auto& fs = engine::FileSystem::instance();
        fs.setDefaultPath(std::string(JW_SOURCE_DIR) + "/");
        fs.setSearchPaths({"res", "resui"});
    }
};

Fixture& fixture() {
    static Fixture* f = new Fixture();
    return *f;
}

void renderCountDown(benchmark::State& state, bool outline, bool boxed) {
    (void)fixture();
    const engine::Size box = boxed ? engine::Size(104, 104) : engine::Size(0, 0);
    engine::RefPtr<engine::Label> label(engine::Label::createWithTTF(
        "29.53", "maobi.TTF", 18, box, engine::TextHAlignment::Center, engine::TextVAlignment::Center));
    if (outline) label->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
    static const std::array<const char*, 4> texts{"29.51", "29.49", "29.47", "29.45"};
    size_t i = 0;
    for (auto _ : state) {
        label->setString(texts[i++ % texts.size()]);
        benchmark::DoNotOptimize(label->getTexture());
        engine::AutoreleasePool::instance().drain();
    }
}

void BM_CountDownOutlinedInABox(benchmark::State& s) { renderCountDown(s, true, true); }
void BM_CountDownInABox(benchmark::State& s) { renderCountDown(s, false, true); }
void BM_CountDownOutlined(benchmark::State& s) { renderCountDown(s, true, false); }
BENCHMARK(BM_CountDownOutlinedInABox)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountDownInABox)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountDownOutlined)->Unit(benchmark::kMicrosecond);

}  // namespace
