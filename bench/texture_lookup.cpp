// Cost of asking the texture cache for a picture it already holds, by the
// relative name the game uses ("image/icon.png") with the game's search paths
// (the default path, then "res", then "resui") and by the full path.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture.h"

namespace {

// The picture exists only below resui, the last search path, so a lookup by relative name has to
// get past the default path and res before it can match.
struct Fixture {
    std::string dir, full;
    engine::SdlRenderer* renderer = nullptr;
    Fixture() {
        dir = (std::filesystem::temp_directory_path() / "jw_bench_texture_lookup").string();
        std::filesystem::create_directories(dir + "/resui/image");
        std::filesystem::create_directories(dir + "/res");
        full = dir + "/resui/image/icon.png";
        // Without overwrite_existing, a copy left by an interrupted run would make copy_file
        // throw.
        std::filesystem::copy_file(std::string(JW_SOURCE_DIR) + "/tests/engine_ui/fixtures/image/icon.png",
                                   full, std::filesystem::copy_options::overwrite_existing);
        engine::setLogLevel(engine::LogLevel::Error);
        renderer = engine::SdlRenderer::createOffscreen(64, 64);
        auto& fs = engine::FileSystem::instance();
        fs.setDefaultPath(dir);
        fs.setSearchPaths({"res", "resui"});
        // Loading here keeps the first decode out of the timed loops. A failure is only printed,
        // and the benchmarks still run.
        if (!engine::TextureCache::instance().addImage("image/icon.png"))
            std::fprintf(stderr, "bench: the picture did not load\n");
    }
    // The cache is emptied while the renderer still exists.
    ~Fixture() {
        engine::TextureCache::instance().removeAllTextures();
        delete renderer;
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_CachedPictureByRelativeName(benchmark::State& state) {
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::TextureCache::instance().addImage("image/icon.png"));
}
BENCHMARK(BM_CachedPictureByRelativeName);

void BM_CachedPictureByFullPath(benchmark::State& state) {
    const std::string& full = fixture().full;
    for (auto _ : state) benchmark::DoNotOptimize(engine::TextureCache::instance().addImage(full));
}
BENCHMARK(BM_CachedPictureByFullPath);

}  // namespace
