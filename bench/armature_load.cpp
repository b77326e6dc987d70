// Loading a 20-movement armature description (20 bones, every bone keyed
// every 4 frames, frame events) through the library, against reading the
// same file and parsing it as a JSON document. Goal: the load takes at most
// 3 times the read + parse.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/armature/armature_library.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Writes one generated JSON description to a temporary file and times two ways of taking it in: a
// bare fread plus rapidjson parse, and ArmatureLibrary. The static File behind file() prepares the
// data, the directory and the FileSystem default path once, on first use, and its destructor
// deletes the directory at exit. Both timing helpers return seconds from their own clock, which
// the ratio benchmark sums.
constexpr int kBones = 20;
constexpr int kMovements = 20;
constexpr int kDuration = 60;

std::string makeDescription() {
    std::ostringstream o;
    o << R"({"format":"armature","version":1,"armatures":[{"name":"big","frameRate":60,"bones":[)";
    for (int b = 0; b < kBones; ++b) {
        o << (b ? "," : "") << R"({"name":"bone)" << b << '"';
        // Parents form a binary tree and come before their children in the list: bone 7 hangs from
        // bone 3, and bone 3 from bone 1. Bone 0 gets no parent key and is the root.
        if (b) o << R"(,"parent":"bone)" << (b - 1) / 2 << '"';
        o << R"(,"x":)" << b * 3 << R"(,"y":)" << b << R"(,"z":)" << b % 5 << R"(,"displays":["big_)" << b
          << R"(_a.png","big_)" << b << R"(_b.png"])";
        if (b % 4 == 0) o << R"(,"contours":[{"points":[[-10,-10],[10,-10],[10,10],[-10,10]]}])";
        o << "}";
    }
    o << R"(],"movements":[)";
    for (int m = 0; m < kMovements; ++m) {
        o << (m ? "," : "") << R"({"name":"move)" << m << R"(","duration":)" << kDuration << R"(,"loop":)"
          << (m % 2 ? "true" : "false") << R"(,"bones":[)";
        for (int b = 0; b < kBones; ++b) {
            o << (b ? "," : "") << R"({"bone":"bone)" << b << R"(","frames":[)";
            // The end frame is included, so each track has 16 keys and the file 20 * 20 * 16 =
            // 6400. Frame 32, for example, gets rotation 96 % 90 - 45 = -39, display 0 and opacity
            // 187.
            for (int f = 0; f <= kDuration; f += 4) {
                o << (f ? "," : "") << R"({"frame":)" << f << R"(,"x":)" << (f * 7 + b) % 50 << R"(,"y":)"
                  << (f + b) % 13 << R"(,"rotation":)" << (f * 3) % 90 - 45
                  << R"(,"scaleX":1.05,"scaleY":0.95)"
                  << R"(,"display":)" << (f / 4) % 2 << R"(,"opacity":)" << 155 + f
                  << R"(,"tween":"quadOut"})";
            }
            o << "]";
            if (b == 0) o << R"(,"events":[{"frame":5,"text":"120,11"},{"frame":20,"text":"1.5,0"}])";
            o << "}";
        }
        o << "]}";
    }
    o << "]}]}";
    return o.str();
}

struct File {
    File() {
        setLogLevel(LogLevel::Error);
        // The process id keeps runs at the same time from sharing, and deleting, one directory.
        dir = std::filesystem::temp_directory_path() / ("jw_armature_load_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        path = (dir / "big.ExportJson").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its size is taken below.
        std::ofstream(path, std::ios::binary) << makeDescription();
        size = std::filesystem::file_size(path);
        FileSystem::instance().setDefaultPath(dir.string());
    }
    ~File() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string path;
    size_t size = 0;
};

File& file() {
    static File f;
    return f;
}

double readAndParseSeconds() {
    auto t0 = std::chrono::steady_clock::now();
    std::string bytes(file().size, '\0');
    FILE* f = std::fopen(file().path.c_str(), "rb");
    if (!f || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
    rapidjson::Document doc;
    doc.Parse(bytes.data(), bytes.size());
    // Using the result keeps the optimiser from dropping the parse.
    benchmark::DoNotOptimize(doc.IsObject());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double librarySeconds() {
    // Emptied before the clock starts, so that each call loads afresh and the clearing is not
    // counted.
    ArmatureLibrary::instance().removeAll();
    auto t0 = std::chrono::steady_clock::now();
    // The bare name relies on the default path set by File's constructor, so file() must have run
    // before.
    bool ok = ArmatureLibrary::instance().addDescription("big.ExportJson");
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) std::abort();
    return s;
}

void BM_RawReadAndJsonParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(readAndParseSeconds());
    state.counters["file_kib"] = double(file().size) / 1024.0;
}
BENCHMARK(BM_RawReadAndJsonParse)->Unit(benchmark::kMillisecond);

void BM_ArmatureLibraryLoad(benchmark::State& state) {
    // The time reported here also covers removeAll(), which librarySeconds() leaves out of the
    // seconds it returns.
    for (auto _ : state) benchmark::DoNotOptimize(librarySeconds());
    state.counters["file_kib"] = double(file().size) / 1024.0;
}
BENCHMARK(BM_ArmatureLibraryLoad)->Unit(benchmark::kMillisecond);

// Both, interleaved, so that machine load hits them alike; reports the ratio.
void BM_LoadOverReadParse(benchmark::State& state) {
    double raw = 0, load = 0;
    for (auto _ : state) {
        raw += readAndParseSeconds();
        load += librarySeconds();
    }
    // A ratio of sums, not a mean of ratios: raw 2 + 4 and load 5 + 9 give 14 / 6, about 2.33.
    state.counters["ratio"] = load / raw;
}
BENCHMARK(BM_LoadOverReadParse)->Unit(benchmark::kMillisecond);

}  // namespace
