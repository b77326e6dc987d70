#pragma once
// Reader for TMX tile maps as saved by the Tiled editor (orthogonal maps;
// tile layers in CSV or base64 with optional zlib/gzip; embedded and
// external tile sets; object groups with typed properties). The map is read
// once into plain data; nothing is drawn. Object rectangles are converted to
// y-up game coordinates measured from the map's bottom edge (see
// docs/formats/tilemap.md).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine::tilemap {

struct Property {
    std::string name;
    std::string type;   // "string", "int", "float", "bool", "color", "file", "object", "class"
    std::string value;  // exactly as written in the file
};

// Named properties in file order. Getters read the text the way the game
// wants: integers are the decimal number the text starts with, floats a
// decimal fraction, missing names give the fallback.
class Properties {
public:
    const Property* find(const std::string& name) const;
    bool has(const std::string& name) const { return find(name) != nullptr; }
    std::string getString(const std::string& name, const std::string& fallback = "") const;
    int getInt(const std::string& name, int fallback = 0) const;
    float getFloat(const std::string& name, float fallback = 0.f) const;
    bool getBool(const std::string& name, bool fallback = false) const;
    const std::vector<Property>& all() const { return items_; }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    void add(Property p);

    // The conversions on their own, for callers holding a value.
    static int toInt(const std::string& text);
    static float toFloat(const std::string& text);

private:
    std::vector<Property> items_;
};

struct TileImage {
    std::string source;  // resolved relative to the file that names it
    Size size;
};

struct TileSet {
    uint32_t firstGid = 1;
    std::string name;
    std::string source;  // the .tsx file for external tile sets, else ""
    int tileWidth = 0, tileHeight = 0;
    int tileCount = 0, columns = 0;
    TileImage image;                           // the tile set's picture (may be empty for image collections)
    std::map<int, Properties> tileProperties;  // by local tile id
    std::map<int, TileImage> tileImages;       // image-collection tiles, by local id
};

struct TileLayer {
    std::string name;
    int zOrder = 0;  // index among the map's tile layers
    int width = 0, height = 0;
    bool visible = true;
    float opacity = 1.f;
    Properties properties;
    std::vector<uint32_t> gids;  // row by row from the top-left, flip flags removed
    std::vector<uint8_t> flags;  // Tiled's flip bits (gid >> 29) per tile

    // Global id at tile column x, row y (row 0 at the top); 0 outside.
    uint32_t gidAt(int x, int y) const;
};

struct MapObject {
    int id = 0;
    std::string name;
    std::string type;
    // Lower-left corner in game points (y up from the map's bottom edge).
    float x = 0.f, y = 0.f;
    float width = 0.f, height = 0.f;
    float yTmx = 0.f;  // the raw TMX y (down from the top)
    uint32_t gid = 0;  // tile objects; 0 otherwise
    Properties properties;
};

struct ObjectGroup {
    std::string name;
    int zOrder = 0;  // index among the map's object groups
    bool visible = true;
    Properties properties;
    std::vector<MapObject> objects;
};

class TileMap : public Ref {
public:
    // Reads a map through the file system's search paths. Returns an
    // autoreleased map, or nullptr after logging an error naming the file.
    static TileMap* create(const std::string& file);
    // Parses TMX text; `file` names it in log lines and is the base for
    // relative paths (external tile sets are read through the file system).
    static TileMap* createWithXml(const std::string& xml, const std::string& file);

    const std::string& getFileName() const { return file_; }
    Size getMapSize() const { return mapSize_; }    // in tiles
    Size getTileSize() const { return tileSize_; }  // in points
    Size getMapSizeInPixels() const {
        return {mapSize_.width * tileSize_.width, mapSize_.height * tileSize_.height};
    }
    const Properties& getProperties() const { return properties_; }
    const std::vector<TileSet>& getTileSets() const { return tileSets_; }
    const std::vector<TileLayer>& getLayers() const { return layers_; }
    const std::vector<ObjectGroup>& getObjectGroups() const { return groups_; }
    const TileLayer* getLayer(const std::string& name) const;
    const ObjectGroup* getObjectGroup(const std::string& name) const;

    // The tile set a global id belongs to (the one with the largest firstgid
    // not above it), or nullptr for 0 and ids below every tile set.
    const TileSet* getTileSetForGid(uint32_t gid) const;
    // Properties of a tile by global id; nullptr when it has none.
    const Properties* getPropertiesForGid(uint32_t gid) const;
    // Picture and size for a global id: the tile's own image in an image
    // collection, else its tile set's image. nullptr when unknown.
    const TileImage* getImageForGid(uint32_t gid) const;

    // Lower-left corner, in points, of the tile at column x, row y.
    Vec2 tileOrigin(int x, int y) const;

private:
    friend class TmxParser;
    std::string file_;
    Size mapSize_, tileSize_;
    Properties properties_;
    std::vector<TileSet> tileSets_;  // sorted by firstGid
    std::vector<TileLayer> layers_;
    std::vector<ObjectGroup> groups_;
};

// Helpers exposed for tests and tools.
// Joins `relative` onto the folder of `baseFile` and removes "." and "dir/.."
// steps lexically (leading ".." steps are kept).
std::string resolveRelativePath(const std::string& baseFile, const std::string& relative);

}  // namespace engine::tilemap
