// Load time of a large layout against reading and parsing the same file as
// plain JSON (the floor any loader pays). Goal: at most 3x the floor.
//
// The layout is generated: 40 panels, each with a loading bar, two texts, an
// atlas text, a picture, a button and a nested panel holding four more
// pictures: about 480 nodes, 46 KB, in the shape of the hub pages.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/ui/layout_reader.h"

namespace {

std::string makeLayout() {
    std::string s = R"({"format":"layout","version":1,"root":{"kind":"panel","tag":1,"size":[1280,720],
"customProperty":"Bench","children":[)";
    int tag = 100;
    for (int p = 0; p < 40; ++p) {
        if (p) s += ",";
        char buf[4096];
        std::snprintf(buf, sizeof buf, R"({"kind":"panel","tag":%d,"position":[%d,%d],"size":[300,120],
"backgroundColour":[0,0,0],"backgroundOpacity":100,"children":[
{"kind":"loadingbar","tag":%d,"picture":"image/bar.png","percent":50,"position":[150,90]},
{"kind":"text","tag":%d,"text":"HP 1234/5678","fontSize":18,"colour":[255,255,255],
 "outline":{"colour":[0,0,0],"width":1},"position":[80,60]},
{"kind":"text","tag":%d,"text":"Level 12","fontSize":20,"position":[200,60]},
{"kind":"atlastext","tag":%d,"text":"98765","picture":"image/digits.png","cellSize":[20,28],"position":[60,20]},
{"kind":"image","tag":%d,"picture":"image/icon.png","position":[30,30],"scale":0.5},
{"kind":"button","tag":%d,"normal":"image/btn_normal.png","pressed":"image/btn_pressed.png",
 "disabled":"image/btn_disabled.png","position":[250,30]},
{"kind":"panel","tag":%d,"size":[100,40],"children":[
 {"kind":"image","tag":%d,"picture":"image/icon.png","position":[10,10]},
 {"kind":"image","tag":%d,"picture":"image/icon.png","position":[30,10]},
 {"kind":"image","tag":%d,"picture":"image/icon.png","position":[50,10]},
 {"kind":"image","tag":%d,"picture":"image/icon.png","position":[70,10]}]}]})",
                      tag, (p % 4) * 310, (p / 4) * 70, tag + 1, tag + 2, tag + 3, tag + 4, tag + 5, tag + 6,
                      tag + 7, tag + 8, tag + 9, tag + 10, tag + 11);
        s += buf;
        tag += 12;
    }
    s += "]}}";
    return s;
}

struct Fixture {
    std::string dir;
    Fixture() {
        dir = (std::filesystem::temp_directory_path() / "jw_bench_layout").string();
        std::filesystem::create_directories(dir + "/image");
        const std::string src = std::string(JW_SOURCE_DIR) + "/tests/engine_ui/fixtures/image";
        for (const auto& e : std::filesystem::directory_iterator(src))
            std::filesystem::copy_file(e.path(), dir + "/image/" + e.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
        std::ofstream(dir + "/big.csb") << makeLayout();
        engine::FileSystem::instance().setDefaultPath(dir);
        engine::setLogLevel(engine::LogLevel::Error);
        // Warm the caches (pictures, fonts) the way a running game has them.
        engine::RefPtr<engine::ui::Widget> warm(engine::ui::LayoutReader::load("big.csb"));
        if (!warm) std::fprintf(stderr, "bench: the generated layout did not load\n");
        engine::AutoreleasePool::instance().drain();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_RawReadAndJsonParse(benchmark::State& state) {
    fixture();
    size_t bytes = 0;
    for (auto _ : state) {
        auto text = engine::FileSystem::instance().getStringFromFile("big.csb");
        rapidjson::Document doc;
        doc.Parse(text->data(), text->size());
        benchmark::DoNotOptimize(doc.IsObject());
        bytes = text->size();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_RawReadAndJsonParse)->Unit(benchmark::kMicrosecond);

void BM_LayoutLoad(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        engine::ui::Widget* root = engine::ui::LayoutReader::load("big.csb");
        benchmark::DoNotOptimize(root);
        // Freeing the tree is not part of loading it.
        state.PauseTiming();
        engine::AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayoutLoad)->Unit(benchmark::kMicrosecond);

double rawSeconds() {
    auto t0 = std::chrono::steady_clock::now();
    auto text = engine::FileSystem::instance().getStringFromFile("big.csb");
    rapidjson::Document doc;
    doc.Parse(text->data(), text->size());
    benchmark::DoNotOptimize(doc.IsObject());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double loadSeconds() {
    auto t0 = std::chrono::steady_clock::now();
    engine::ui::Widget* root = engine::ui::LayoutReader::load("big.csb");
    benchmark::DoNotOptimize(root);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!root) std::abort();
    // Freeing the tree is not part of loading it.
    engine::AutoreleasePool::instance().drain();
    return s;
}

// Both, interleaved, so that machine load hits them alike (the two separate
// benchmarks above run minutes apart under different load). Times per
// iteration in microseconds and their ratio.
void BM_LoadOverReadParse(benchmark::State& state) {
    fixture();
    double raw = 0, load = 0;
    for (auto _ : state) {
        raw += rawSeconds();
        load += loadSeconds();
    }
    double n = double(state.iterations());
    state.counters["raw_us"] = raw / n * 1e6;
    state.counters["load_us"] = load / n * 1e6;
    state.counters["ratio"] = load / raw;
}
BENCHMARK(BM_LoadOverReadParse)->Unit(benchmark::kMicrosecond);

}  // namespace
