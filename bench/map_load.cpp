// Reading the heaviest generated level map into decoration and object
// records, beside the raw TMX parse of the same text in the same run. The
// file is read once up front, so both measure work in memory only.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/tilemap/tile_map.h"
#include "map/LayerMap.h"

namespace {

// The map with the most objects (ties: the larger file).
std::string heaviestMap() {
    namespace fs = std::filesystem;
    std::string best;
    size_t bestObjects = 0, bestSize = 0;
    for (const auto& entry : fs::directory_iterator(std::string(JW_SOURCE_DIR) + "/res/tg1")) {
        if (entry.path().extension() != ".tmx") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        size_t objects = 0;
        // The trailing space in the search text keeps "<objectgroup" from being counted. This is a
        // plain text scan, so choosing the map needs no TMX parse.
        for (size_t at = s.find("<object "); at != std::string::npos; at = s.find("<object ", at + 1))
            ++objects;
        // With 300 objects in both files, one of 90 KB replaces one of 80 KB; at equal size too,
        // the one met first stays. The result remains empty if the directory holds no .tmx file.
        if (objects > bestObjects || (objects == bestObjects && s.size() > bestSize)) {
            best = entry.path().filename().string();
            bestObjects = objects;
            bestSize = s.size();
        }
    }
    return best;
}

// Building this also sets the process-wide search path, so a benchmark must call mapText() before
// it creates a map.
struct MapText {
    std::string name;
    std::string xml;
    MapText() {
        auto& fs = engine::FileSystem::instance();
        fs.setDefaultPath(std::string(JW_SOURCE_DIR) + "/");
        fs.setSearchPaths({});
        fs.addSearchPath("res");
        // Relative to the "res" search path; the stream below bypasses the FileSystem and so
        // spells out the full path.
        name = "tg1/" + heaviestMap();
        std::ifstream in(std::string(JW_SOURCE_DIR) + "/res/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        xml = text.str();
    }
};

const MapText& mapText() {
    // Built on the first call and then shared. Each benchmark calls this before its loop, which
    // keeps the directory scan and file read out of the timing.
    static MapText text;
    return text;
}

void BM_RawTmxParse(benchmark::State& state) {
    const MapText& m = mapText();
    for (auto _ : state) {
        engine::tilemap::TileMap* map = engine::tilemap::TileMap::createWithXml(m.xml, m.name);
        benchmark::DoNotOptimize(map);
        // Empties the pool on each pass so that maps do not pile up; this happens inside the timed
        // loop, so releasing them counts too.
        engine::AutoreleasePool::instance().drain();
    }
    state.SetLabel(m.name);
}
BENCHMARK(BM_RawTmxParse)->Unit(benchmark::kMicrosecond);

// Repeats the parse of BM_RawTmxParse and then builds the records, so the difference between the
// two times is the cost of the records.
void BM_MapIntoRecords(benchmark::State& state) {
    const MapText& m = mapText();
    size_t records = 0;
    for (auto _ : state) {
        engine::tilemap::TileMap* tmx = engine::tilemap::TileMap::createWithXml(m.xml, m.name);
        LayerMap* map = LayerMap::createWithTileMap(tmx);
        // Overwritten rather than summed, so the counter shows the records of one map whatever the
        // iteration count.
        records = map->getDecorations().size() + map->getObjects().size();
        benchmark::DoNotOptimize(map);
        engine::AutoreleasePool::instance().drain();
    }
    state.counters["records"] = double(records);
    state.SetLabel(m.name);
}
BENCHMARK(BM_MapIntoRecords)->Unit(benchmark::kMicrosecond);

// The record passes alone, on a map parsed once.
void BM_RecordPassesOnly(benchmark::State& state) {
    const MapText& m = mapText();
    // The RefPtrs hold both objects across the drain in the loop, which would otherwise drop the
    // pool's references while readMap still needs them.
    engine::RefPtr<engine::tilemap::TileMap> tmx(engine::tilemap::TileMap::createWithXml(m.xml, m.name));
    engine::RefPtr<LayerMap> map(LayerMap::createWithTileMap(tmx.get()));
    for (auto _ : state) {
        map->readMap(tmx.get());
        benchmark::DoNotOptimize(map->getObjects().size());
        engine::AutoreleasePool::instance().drain();
    }
    state.SetLabel(m.name);
}
BENCHMARK(BM_RecordPassesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
