// Feeds arbitrary bytes to the TMX reader: it must reject or accept without
// crashing or reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/tilemap/tile_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string xml(reinterpret_cast<const char*>(data), size);
    if (engine::tilemap::TileMap* map = engine::tilemap::TileMap::createWithXml(xml, "fuzz/map.tmx")) {
        // Touch every lookup the game uses.
        for (const auto& layer : map->getLayers())
            for (int y = 0; y < layer.height; ++y)
                for (int x = 0; x < layer.width; ++x) {
                    uint32_t gid = layer.gidAt(x, y);
                    if (const auto* p = map->getPropertiesForGid(gid)) (void)p->getInt("0type");
                    (void)map->getImageForGid(gid);
                }
        for (const auto& group : map->getObjectGroups())
            for (const auto& o : group.objects) (void)o.properties.getFloat("5activation");
    }
    engine::AutoreleasePool::instance().drain();
    return 0;
}
