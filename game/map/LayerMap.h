#pragma once
// Reads a level's tile map once into two flat record lists: decorations
// (ObjType, from the tile layers and the "zs" object layers) and objects
// (ObjItem: hero start, fields, waves, bosses), plus the level settings,
// which go to GameVariable. The map is never drawn: tile layers serve only as
// placement grids for pictures.

#include <string>

#include "app/LayerBase.h"
#include "engine/core/ref.h"
#include "engine/tilemap/tile_map.h"
#include "map/ObjItem.h"
#include "map/ObjType.h"

class LayerMap : public LayerBase {
public:
    // Reads the map of GlobalsData::_curLevel (the two numbers are not used).
    // Null when the map cannot be read (the reader has logged why).
    static LayerMap* create(int a, int b);
    // Reads the given parsed map (tests and tools).
    static LayerMap* createWithTileMap(engine::tilemap::TileMap* map);

    // "tg1/shiwan.tmx" for any level above 35 as an unsigned number (the
    // prologue -1 included), else "tg1/" + L/6 + L%6 + ".tmx".
    static std::string mapFileForLevel(int level);

    bool init() override;
    void initData() override;
    bool initMap(int a, int b);
    // Both passes over an already parsed map.
    void readMap(engine::tilemap::TileMap* map);

    const engine::RefVector<ObjType>& getDecorations() const { return _decorations; }
    const engine::RefVector<ObjItem>& getObjects() const { return _objects; }
    engine::Size getMapContentSize() const { return _mapSize; }
    engine::tilemap::TileMap* getTileMap() const { return _tileMap.get(); }

private:
    void readTileLayers(engine::tilemap::TileMap* map);
    void readObjectGroups(engine::tilemap::TileMap* map);
    void readDecorationObject(const engine::tilemap::MapObject& object);
    void readObjectRecord(const std::string& layerName, const engine::tilemap::MapObject& object);
    static void readLevelSettings(const engine::tilemap::Properties& props);

    engine::RefVector<ObjType> _decorations;
    engine::RefVector<ObjItem> _objects;
    engine::Size _mapSize;
    engine::RefPtr<engine::tilemap::TileMap> _tileMap;
    const engine::tilemap::TileLayer* _curLayer = nullptr;  // while scanning
};
