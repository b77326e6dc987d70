// Per-frame cost of armature playback: 200 armatures of 20 bones each, every
// bone key-framed (position, rotation, scale, colour, display switches), one
// 20 ms logic frame at a time. Reports microseconds per frame and the share
// of the 20 ms frame budget (goal: at most 2 %).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/armature/armature.h"
#include "engine/armature/armature_reader.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

using namespace engine;

namespace {

// Builds one looping movement as JSON text, reads it once and creates 200 armatures from that
// single result, all children of a scene the director runs. Each benchmark makes its own Fixture
// before its loop, so the setup is not timed, and the Fixture's destructor resets the director for
// the next one. The loops then step the armatures directly, step them through the director, or
// only read their contours.
constexpr int kArmatures = 200;
constexpr int kBones = 20;
constexpr float kFrameSeconds = 0.02f;

std::string makeDescription() {
    std::string bones, tracks;
    for (int b = 0; b < kBones; ++b) {
        if (b) {
            bones += ",";
            tracks += ",";
        }
        // The root gets an empty string and so no parent key; bone 5, for example, hangs from bone
        // 2.
        std::string parent = b == 0 ? "" : ",\"parent\":\"b" + std::to_string((b - 1) / 2) + "\"";
        bones += "{\"name\":\"b" + std::to_string(b) + "\"" + parent +
                 ",\"x\":10,\"y\":5,\"displays\":[null,null],"
                 "\"contours\":[{\"points\":[[0,0],[10,0],[10,10],[0,10]]}]}";
        tracks += "{\"bone\":\"b" + std::to_string(b) + "\",\"frames\":[";
        for (int k = 0; k <= 6; ++k) {
            if (k) tracks += ",";
            // Key 3 becomes frame 30 with x 13, rotation 8, scaleX 1.3, display 1, opacity 215 and
            // sineInOut. The scale is made by appending k as a decimal digit, so it only rises
            // evenly while k stays below 10: 10 would give 1.10.
            tracks += "{\"frame\":" + std::to_string(k * 10) + ",\"x\":" + std::to_string(10 + k) +
                      ",\"rotation\":" + std::to_string((k % 2) * 15 - 7) + ",\"scaleX\":1." +
                      std::to_string(k) + ",\"display\":" + std::to_string(k % 2) +
                      ",\"opacity\":" + std::to_string(200 + k * 5) + ",\"tween\":\"" +
                      (k % 2 ? "sineInOut" : "linear") + "\"}";
        }
        // One event per bone at frames 0, 2, ... 38, all within the 60 frames, so they are spread
        // out instead of firing together.
        tracks += "],\"events\":[{\"frame\":" + std::to_string(b * 2) + ",\"text\":\"e\"}]}";
    }
    return "{\"format\":\"armature\",\"version\":1,\"armatures\":[{\"name\":\"bench\",\"bones\":[" + bones +
           "],\"movements\":[{\"name\":\"walk\",\"duration\":60,\"loop\":true,\"bones\":[" + tracks +
           "]}]}]}";
}

struct Fixture {
    Fixture() {
        setLogLevel(LogLevel::Error);
        auto r = readArmatureDescription(makeDescription(), "bench.ExportJson");
        // On failure the fixture stays empty, with no scene and no armatures, and entries[0] is
        // never touched.
        if (!r.ok) {
            logError("%s", r.error.c_str());
            return;
        }
        scene = Scene::create();
        Director::instance().runWithScene(scene.get());
        for (int i = 0; i < kArmatures; ++i) {
            Armature* a = Armature::create(r.data.entries[0].armature, r.data.entries[0].animation);
            // The listener captures this, so the Fixture must stay at one address and outlive the
            // armatures' updates.
            a->setFrameEventListener([this](Bone*, const std::string&, int, int) { ++events; });
            a->setPosition(float(i * 6), 160.f);
            if (i % 2) a->setScaleX(-1.f);
            a->play(0);
            // Armature 7 starts 0.14 s in and armature 49 0.98 s; the offsets repeat after 50, so
            // four armatures share each phase.
            a->update(kFrameSeconds * float(i % 50));  // spread the phases
            scene->addChild(a);
            armatures.push_back(a);
        }
    }
    // Runs before the members are destroyed, so scene still holds its reference while the director
    // lets go.
    ~Fixture() { Director::instance().reset(); }
    RefPtr<Scene> scene;
    // Plain pointers; the only owning handle kept here is scene, to which each armature is added.
    std::vector<Armature*> armatures;
    long events = 0;
};

void report(benchmark::State& state) {
    // kIsRate divides by the elapsed seconds and kInvert flips the result, leaving time per
    // iteration. 1000 iterations in 0.25 s: 0.001 / 0.25 = 0.004, inverted 250 microseconds.
    state.counters["us_per_frame"] = benchmark::Counter(
        double(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The same run gives 1000 * 0.02 / 100 = 0.2, then 0.2 / 0.25 = 0.8, inverted 1.25 percent,
    // which matches 250 microseconds out of 20 ms.
    state.counters["budget_percent"] =
        benchmark::Counter(double(state.iterations()) * kFrameSeconds / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Stepping every armature by hand.
void BM_Update200x20(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        for (Armature* a : f.armatures) a->update(kFrameSeconds);
    }
    benchmark::DoNotOptimize(f.events);
    report(state);
}
BENCHMARK(BM_Update200x20)->Unit(benchmark::kMicrosecond);

// The same through the director's frame (hook, snapshot, scene checks).
void BM_DirectorFrame200x20(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) Director::instance().mainLoopStep(kFrameSeconds);
    benchmark::DoNotOptimize(f.events);
    report(state);
}
BENCHMARK(BM_DirectorFrame200x20)->Unit(benchmark::kMicrosecond);

// Contour reads of one attack test per armature and frame on top.
void BM_ContoursPerFrame200x20(benchmark::State& state) {
    Fixture f;
    size_t n = 0;
    for (auto _ : state) {
        // Nothing advances the armatures in this loop, so the figure is the cost of the reads
        // alone, on an unchanging pose.
        for (Armature* a : f.armatures) n += a->getAttackContours().size();
    }
    benchmark::DoNotOptimize(n);
    report(state);
}
BENCHMARK(BM_ContoursPerFrame200x20)->Unit(benchmark::kMicrosecond);

// The same test reading bounding rectangles only.
void BM_ContourBoundsPerFrame200x20(benchmark::State& state) {
    Fixture f;
    std::vector<Rect> rects;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so once it has grown, later iterations append
        // without allocating for it.
        rects.clear();
        for (Armature* a : f.armatures) a->appendContourBounds(ContourKind::Attack, rects);
    }
    benchmark::DoNotOptimize(rects.data());
    report(state);
}
BENCHMARK(BM_ContourBoundsPerFrame200x20)->Unit(benchmark::kMicrosecond);

}  // namespace
