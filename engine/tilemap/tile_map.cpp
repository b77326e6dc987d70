/*
 * Reads a Tiled TMX map from XML into a TileMap and answers questions about its tiles.
 * TileMap::create loads the text and hands it to createWithXml, which lets a TmxParser fill the
 * map in place; the first failed step logs one message and the whole map is released. The parser
 * stores the map and tile sizes before it reads the child elements, since layers take their size
 * from the map and objects need its height to turn y upward. Tile sets are sorted last, by first
 * gid, and the gid lookups rely on that order. Raw tile ids are split once, while a layer is read,
 * into a gid and three flag bits.
 */
#include "engine/tilemap/tile_map.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

#include "engine/core/file_system.h"
#include "engine/core/log.h"

namespace engine::tilemap {

// ---------------------------------------------------------------- properties

const Property* Properties::find(const std::string& name) const {
    // A linear search by exact name. The returned pointer points into items_, so a later add() can
    // leave it dangling.
    for (const auto& p : items_)
        if (p.name == name) return &p;
    return nullptr;
}

// Names stay unique, so find() has at most one match. A replaced property keeps the position of
// the first one with that name.
void Properties::add(Property p) {
    // A later duplicate replaces the earlier one, like Tiled's own reader.
    for (auto& existing : items_)
        if (existing.name == p.name) {
            existing = std::move(p);
            return;
        }
    items_.push_back(std::move(p));
}

// The fallback stands in for a missing name only; a property that exists with an empty value
// returns the empty string.
std::string Properties::getString(const std::string& name, const std::string& fallback) const {
    const Property* p = find(name);
    return p ? p->value : fallback;
}

int Properties::toInt(const std::string& text) {
    // The decimal integer the text starts with; the fractional part of a
    // float property is cut off ("2.9" -> 2).
    const char* s = text.c_str();
    while (*s && std::isspace(static_cast<unsigned char>(*s))) ++s;
    // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE from
    // earlier code would otherwise be taken for an overflow here.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    // No digits were consumed ("", "abc"), which counts as 0.
    if (end == s) return 0;
    // Clamps instead of wrapping: "99999999999" gives INT_MAX. When long itself overflows, strtol
    // returns LONG_MIN or LONG_MAX, so the sign of v still tells which end to clamp to. Where long
    // is 32 bits only the ERANGE test can catch this.
    if (errno == ERANGE || v > INT_MAX) return v < 0 ? INT_MIN : INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

float Properties::toFloat(const std::string& text) {
    // from_chars is used because it ignores the locale, so "1.5" reads the same where the decimal
    // sign is a comma. It accepts neither leading spaces nor a plus sign, hence the skipping by
    // hand. Text after the number is ignored: "1.5px" gives 1.5.
    const char* s = text.c_str();
    const char* e = s + text.size();
    while (s < e && std::isspace(static_cast<unsigned char>(*s))) ++s;
    if (s < e && *s == '+') ++s;
    float v = 0.f;
    auto r = std::from_chars(s, e, v);
    // Out-of-range text leaves v untouched, and the result is 0 rather than infinity.
    if (r.ec == std::errc::result_out_of_range) return 0.f;
    if (r.ec != std::errc()) return 0.f;
    return v;
}

int Properties::getInt(const std::string& name, int fallback) const {
    const Property* p = find(name);
    if (!p) return fallback;
    // Booleans are stored as the words "true" and "false", which toInt would both turn into 0.
    if (p->type == "bool") return p->value == "true" ? 1 : 0;
    return toInt(p->value);
}

float Properties::getFloat(const std::string& name, float fallback) const {
    const Property* p = find(name);
    if (!p) return fallback;
    if (p->type == "bool") return p->value == "true" ? 1.f : 0.f;
    return toFloat(p->value);
}

bool Properties::getBool(const std::string& name, bool fallback) const {
    const Property* p = find(name);
    if (!p) return fallback;
    // The words are tested whatever the declared type is; other text counts as a number, so "2" is
    // true while "" and "yes" are false.
    if (p->value == "true") return true;
    if (p->value == "false") return false;
    return toInt(p->value) != 0;
}

// ---------------------------------------------------------------- layers

uint32_t TileLayer::gidAt(int x, int y) const {
    // Cells outside the layer read as gid 0, the empty tile, so callers may probe neighbours past
    // the edge.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Rows are stored one after another from the top: in a layer 10 wide, cell (3, 2) is index 23.
    // The size test below also covers a layer whose gids have not been filled.
    size_t i = size_t(y) * size_t(width) + size_t(x);
    return i < gids.size() ? gids[i] : 0;
}

// ---------------------------------------------------------------- paths

std::string resolveRelativePath(const std::string& baseFile, const std::string& relative) {
    // Joins the folder of baseFile with the relative path, then normalises the result part by
    // part. "maps/a/level.tmx" with "../tiles/t.tsx" becomes "maps/a/../tiles/t.tsx" and then
    // "maps/tiles/t.tsx". This works on text alone and does not touch the disk.
    std::string joined;
    if (!relative.empty() && relative[0] == '/') {
        joined = relative;
    } else {
        // The slash is kept in the prefix; a base file without a folder contributes nothing.
        size_t slash = baseFile.rfind('/');
        joined = (slash == std::string::npos ? std::string() : baseFile.substr(0, slash + 1)) + relative;
    }
    bool absolute = !joined.empty() && joined[0] == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    // The last part ends at joined.size(), which moves start one past the size and ends the loop.
    // Empty parts, from doubled or trailing slashes, are dropped.
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        std::string part = joined.substr(start, end - start);
        if (part.empty() || part == ".") {
            // skip
        } else if (part == "..") {
            // A ".." cancels the part before it, unless that is itself an unresolved "..". With
            // nothing to cancel, a relative path keeps it ("../x" stays as it is), while an
            // absolute path drops it because nothing lies above the root.
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    return out;
}

// ---------------------------------------------------------------- decoding

namespace {

// A map larger than this is refused rather than allocated (4096 x 4096).
constexpr uint64_t kMaxTiles = 16u * 1024u * 1024u;
// Upper bound for one side of a tile or an image, in pixels. Values up to it convert to float
// exactly.
constexpr int kMaxPixels = 1 << 20;

// Decodes by shifting six bits per character into acc and taking a byte out whenever eight are
// there. White space is skipped, since the text in a map file is usually indented and broken into
// lines. Returns nullopt on a character outside the alphabet.
std::optional<std::string> decodeBase64(const char* text, size_t length) {
    // Built once, on first use. Entries are signed so that -1 can mark characters outside the
    // alphabet.
    static const auto table = [] {
        std::array<int8_t, 256> t{};
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = int8_t(i);
        return t;
    }();
    std::string out;
    out.reserve(length / 4 * 3 + 3);
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c)) continue;
        // Padding adds no bits; the leftover bits of the last group are simply not written. "TQ=="
        // gives 19 and 16, so acc is 1232 with 12 bits; shifting right by 4 yields 77, the letter
        // "M", and 4 bits remain unused.
        if (c == '=') {
            padding = true;
            continue;
        }
        if (padding) return std::nullopt;  // data after the padding
        int v = table[c];
        if (v < 0) return std::nullopt;
        // Old bits run off the top of the unsigned value harmlessly, since at most 12 low bits are
        // still waiting to be written.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((acc >> bits) & 0xff));
        }
    }
    return out;
}

// Inflates zlib (windowBits 15) or gzip (15 + 16) data; fails when the output
// would exceed `limit` bytes.
std::optional<std::string> inflateData(const std::string& in, int windowBits, size_t limit,
                                       std::string& error) {
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK) {
        error = "cannot start the decompressor";
        return std::nullopt;
    }
    // The output grows as it comes, so a tiny file claiming a huge map does
    // not allocate the whole map up front; one byte past the limit is enough
    // to know there is too much.
    std::string out;
    // For a 10 x 10 layer the limit is 400 bytes and the buffer 401. The spare byte also gives
    // inflate room to reach the end of the stream when the data fits exactly.
    out.resize(std::min<size_t>(limit + 1, 64 * 1024));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    size_t produced = 0;
    int rc = Z_OK;
    while (true) {
        // Set again on each round, because the resize below may have moved the buffer.
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        zs.avail_out = static_cast<uInt>(out.size() - produced);
        rc = inflate(&zs, Z_NO_FLUSH);
        produced = out.size() - zs.avail_out;
        if (rc != Z_OK) break;  // the end, or an error
        if (produced > limit) break;
        if (zs.avail_out == 0) {
            // The size is still below limit + 1 here: a full buffer of that size would have left
            // the loop at the test above. So each resize really grows and the loop makes progress.
            out.resize(std::min(out.size() * 2, limit + 1));
        } else if (zs.avail_in == 0) {
            break;  // input ended before the stream did
        }
    }
    // Done before the results are judged, so that every way out of the loop frees the
    // decompressor's state.
    inflateEnd(&zs);
    if (produced > limit) {
        error = "more tile data than the layer holds";
        return std::nullopt;
    }
    // Only a stream that reached its end mark is accepted; input cut short leaves rc at Z_OK or an
    // error code and ends up here too.
    if (rc != Z_STREAM_END) {
        error = "corrupt compressed data";
        return std::nullopt;
    }
    out.resize(produced);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- parser

class TmxParser {
public:
    TmxParser(TileMap& map, const std::string& file) : map_(map), file_(file) {}

    bool parse(const std::string& xml);

private:
    // Returns false in every case, so a caller can log and give up in one statement.
    bool fail(const std::string& what) {
        logError("tile map %s: %s", file_.c_str(), what.c_str());
        return false;
    }
    bool readProperties(const pugi::xml_node& owner, Properties& out, const std::string& where);
    bool readTileSet(const pugi::xml_node& node, uint32_t firstGid, const std::string& baseFile,
                     TileSet& out);
    bool readImage(const pugi::xml_node& image, const std::string& baseFile, TileImage& out);
    bool readLayer(const pugi::xml_node& node, TileLayer& out);
    bool readLayerData(const pugi::xml_node& data, TileLayer& out);
    bool readObjectGroup(const pugi::xml_node& node, ObjectGroup& out);

    // Filled directly while parsing, so after a failure it holds whatever was read up to then and
    // must be thrown away.
    TileMap& map_;
    std::string file_;
};

namespace {

// Attribute readers that tell "absent" from "present but not a number".
bool readInt(const pugi::xml_node& n, const char* name, int& out, bool required, std::string& error) {
    pugi::xml_attribute a = n.attribute(name);
    // An absent optional attribute is a success that leaves out untouched, so callers set their
    // default beforehand. Only a required one fills in the error.
    if (!a) {
        if (required) error = std::string("missing attribute '") + name + "' on <" + n.name() + ">";
        return !required;
    }
    const char* s = a.value();
    const char* e = s + std::strlen(s);
    long long v = 0;
    auto r = std::from_chars(s, e, v);
    // The whole text must be a number: "", "12px" and " 12" are refused. Parsing into long long
    // lets "3000000000" be read and then rejected by the range test.
    if (r.ec != std::errc() || r.ptr != e || v < INT_MIN || v > INT_MAX) {
        error = std::string("attribute '") + name + "' on <" + n.name() + "> is not an integer: '" + s + "'";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool readFloat(const pugi::xml_node& n, const char* name, float& out, std::string& error) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return true;
    const char* s = a.value();
    const char* e = s + std::strlen(s);
    if (s < e && *s == '+') ++s;
    float v = 0.f;
    auto r = std::from_chars(s, e, v);
    // from_chars also accepts "inf" and "nan", which would spread through later position
    // arithmetic, so only finite numbers pass.
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v)) {
        error = std::string("attribute '") + name + "' on <" + n.name() + "> is not a number: '" + a.value() +
                "'";
        return false;
    }
    out = v;
    return true;
}

bool readBoolAttr(const pugi::xml_node& n, const char* name, bool fallback) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return fallback;
    // Tiled writes these attributes as 0 or 1; a present value other than "0" counts as true.
    return std::string_view(a.value()) != "0";
}

}  // namespace

bool TmxParser::readProperties(const pugi::xml_node& owner, Properties& out, const std::string& where) {
    // An owner without <properties> gives a null node whose child range is empty, so the loop does
    // nothing and the call succeeds.
    for (pugi::xml_node p : owner.child("properties").children("property")) {
        Property prop;
        prop.name = p.attribute("name").value();
        if (prop.name.empty()) return fail("a property of " + where + " has no name");
        // Tiled leaves the type out for plain strings.
        prop.type = p.attribute("type") ? p.attribute("type").value() : "string";
        static const char* known[] = {"string", "int", "float", "bool", "color", "file", "object", "class"};
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return prop.type == k; }) ==
            std::end(known))
            return fail("property '" + prop.name + "' of " + where + " has unknown type '" + prop.type + "'");
        // The members of a class property are nested elements and are not read; the property is
        // kept with an empty value so that its name can still be found.
        if (prop.type == "class") {
            prop.value.clear();
        } else if (p.attribute("value")) {
            prop.value = p.attribute("value").value();
        } else {
            // Multi-line strings are written as the element's text.
            prop.value = p.text().get();
        }
        out.add(std::move(prop));
    }
    return true;
}

// Sizes are optional and stay 0 when absent. baseFile is the file that holds the element, which
// for an external tile set is the tile set file and not the map.
bool TmxParser::readImage(const pugi::xml_node& image, const std::string& baseFile, TileImage& out) {
    std::string error;
    int w = 0, h = 0;
    if (!readInt(image, "width", w, false, error) || !readInt(image, "height", h, false, error))
        return fail(error);
    if (w < 0 || h < 0 || w > kMaxPixels || h > kMaxPixels) return fail("image size out of range");
    std::string source = image.attribute("source").value();
    // An empty source must stay empty. Resolving it would give the folder of baseFile, and
    // getImageForGid would then take that for a picture.
    out.source = source.empty() ? std::string() : resolveRelativePath(baseFile, source);
    out.size = Size(float(w), float(h));
    return true;
}

bool TmxParser::readTileSet(const pugi::xml_node& node, uint32_t firstGid, const std::string& baseFile,
                            TileSet& out) {
    std::string error;
    // Comes from the map, which decides where the ids of a tile set begin; the same external file
    // can start at another gid in another map.
    out.firstGid = firstGid;
    out.name = node.attribute("name").value();
    if (!readInt(node, "tilewidth", out.tileWidth, false, error) ||
        !readInt(node, "tileheight", out.tileHeight, false, error) ||
        !readInt(node, "tilecount", out.tileCount, false, error) ||
        !readInt(node, "columns", out.columns, false, error))
        return fail(error);
    if (out.tileWidth < 0 || out.tileHeight < 0 || out.tileCount < 0 || out.columns < 0 ||
        out.tileWidth > kMaxPixels || out.tileHeight > kMaxPixels)
        return fail("tile set '" + out.name + "' has a negative or huge size");
    if (pugi::xml_node image = node.child("image"))
        if (!readImage(image, baseFile, out.image)) return false;
    // Tiles are keyed by their id within the set, counted from 0, and not by gid. Only tiles with
    // something to say are listed, so both tables are sparse.
    for (pugi::xml_node tile : node.children("tile")) {
        int id = 0;
        if (!readInt(tile, "id", id, true, error)) return fail(error);
        if (id < 0) return fail("tile set '" + out.name + "' has a negative tile id");
        Properties props;
        if (!readProperties(tile, props, "tile " + std::to_string(id) + " of tile set '" + out.name + "'"))
            return false;
        // Tiles without properties get no entry, which is why getPropertiesForGid returns nullptr
        // for them.
        if (!props.empty()) out.tileProperties[id] = std::move(props);
        if (pugi::xml_node image = tile.child("image")) {
            TileImage ti;
            if (!readImage(image, baseFile, ti)) return false;
            out.tileImages[id] = std::move(ti);
        }
    }
    return true;
}

// Decodes the text into raw 32-bit ids, demands exactly width * height of them, and only then
// writes to the layer. The format is chosen by encoding first and compression second.
bool TmxParser::readLayerData(const pugi::xml_node& data, TileLayer& out) {
    const std::string where = "layer '" + out.name + "'";
    if (!data) return fail(where + " has no <data>");
    if (data.child("chunk")) return fail(where + " holds chunks (infinite maps are not supported)");
    std::string encoding = data.attribute("encoding").value();
    std::string compression = data.attribute("compression").value();
    const size_t count = size_t(out.width) * size_t(out.height);
    std::vector<uint32_t> raw;
    // Reserve no more than the text can hold: every id takes two characters.
    raw.reserve(std::min(count, std::strlen(data.text().get()) / 2 + 1));

    if (encoding == "csv") {
        if (!compression.empty())
            return fail(where + ": CSV data cannot be compressed ('" + compression + "')");
        const char* s = data.text().get();
        const char* e = s + std::strlen(s);
        while (true) {
            while (s < e && (std::isspace(static_cast<unsigned char>(*s)))) ++s;
            if (s >= e) break;
            uint32_t v = 0;
            // Parsing as an unsigned 32-bit number refuses negative ids and larger values, while
            // keeping the flag bits at the top.
            auto r = std::from_chars(s, e, v);
            if (r.ec != std::errc()) return fail(where + ": bad CSV tile id");
            if (raw.size() >= count) return fail(where + ": more tile ids than the layer holds");
            raw.push_back(v);
            s = r.ptr;
            while (s < e && (std::isspace(static_cast<unsigned char>(*s)))) ++s;
            if (s < e) {
                // Ids must be separated by one comma with optional white space around it. A comma
                // after the last id is accepted, because the loop then finds the end of the text.
                if (*s != ',') return fail(where + ": bad CSV separator");
                ++s;
            }
        }
    } else if (encoding == "base64") {
        const char* text = data.text().get();
        auto bytes = decodeBase64(text, std::strlen(text));
        if (!bytes) return fail(where + ": bad base64 data");
        std::string error;
        if (compression == "zlib" || compression == "gzip") {
            // Four bytes per tile is the most a valid layer can hold, so inflateData can stop
            // early on anything longer.
            bytes = inflateData(*bytes, compression == "zlib" ? 15 : 15 + 16, count * 4, error);
            if (!bytes) return fail(where + ": " + compression + " data: " + error);
        } else if (!compression.empty()) {
            return fail(where + ": unsupported compression '" + compression + "' (use zlib, gzip or none)");
        }
        if (bytes->size() % 4 != 0) return fail(where + ": tile data is not a whole number of ids");
        if (bytes->size() / 4 > count) return fail(where + ": more tile ids than the layer holds");
        for (size_t i = 0; i + 3 < bytes->size(); i += 4) {
            const auto* b = reinterpret_cast<const unsigned char*>(bytes->data() + i);
            // Ids are stored lowest byte first, and putting them together by shifts works on any
            // host byte order. The bytes are read as unsigned so that values above 127 do not
            // smear ones over the upper bits.
            raw.push_back(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
        }
    } else if (encoding.empty()) {
        return fail(where +
                    ": XML tile data is not supported (save the map with CSV or base64 layer format)");
    } else {
        return fail(where + ": unsupported encoding '" + encoding + "' (use csv or base64)");
    }
    // Too many ids were refused above, so this catches layers with too few.
    if (raw.size() != count)
        return fail(where + ": " + std::to_string(raw.size()) + " tile ids for " + std::to_string(count) +
                    " tiles");
    out.gids.resize(count);
    out.flags.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // The top three bits are Tiled's flip flags, the lower 29 the gid. Bytes 05 00 00 80 make
        // 0x80000005, which splits into flags 4 and gid 5.
        out.flags[i] = uint8_t(raw[i] >> 29);
        out.gids[i] = raw[i] & 0x1fffffffu;
    }
    return true;
}

bool TmxParser::readLayer(const pugi::xml_node& node, TileLayer& out) {
    std::string error;
    out.name = node.attribute("name").value();
    // The map's size is the truth; the layer's own width and height may be missing but must agree
    // when present.
    out.width = int(map_.mapSize_.width);
    out.height = int(map_.mapSize_.height);
    int w = out.width, h = out.height;
    if (!readInt(node, "width", w, false, error) || !readInt(node, "height", h, false, error))
        return fail(error);
    if (w != out.width || h != out.height) return fail("layer '" + out.name + "' is not the size of the map");
    out.visible = readBoolAttr(node, "visible", true);
    if (!readFloat(node, "opacity", out.opacity, error)) return fail(error);
    if (!readProperties(node, out.properties, "layer '" + out.name + "'")) return false;
    return readLayerData(node.child("data"), out);
}

bool TmxParser::readObjectGroup(const pugi::xml_node& node, ObjectGroup& out) {
    std::string error;
    out.name = node.attribute("name").value();
    out.visible = readBoolAttr(node, "visible", true);
    if (!readProperties(node, out.properties, "object group '" + out.name + "'")) return false;
    // Needed for turning y upward, so parse() stores the map and tile sizes before it reads a
    // group.
    const float mapHeight = map_.getMapSizeInPixels().height;
    for (pugi::xml_node o : node.children("object")) {
        MapObject obj;
        if (!readInt(o, "id", obj.id, false, error)) return fail(error);
        obj.name = o.attribute("name").value();
        // Newer Tiled files may name this attribute "class". It is consulted only when "type" is
        // absent, not when it is empty.
        obj.type = o.attribute("type") ? o.attribute("type").value() : o.attribute("class").value();
        float x = 0.f, y = 0.f;
        if (!readFloat(o, "x", x, error) || !readFloat(o, "y", y, error) ||
            !readFloat(o, "width", obj.width, error) || !readFloat(o, "height", obj.height, error))
            return fail(error);
        if (pugi::xml_attribute g = o.attribute("gid")) {
            const char* s = g.value();
            const char* e = s + std::strlen(s);
            uint32_t gid = 0;
            auto r = std::from_chars(s, e, gid);
            if (r.ec != std::errc() || r.ptr != e)
                return fail("object " + std::to_string(obj.id) + ": bad gid");
            // Flip flags are masked off and not kept. A gid above 0 marks a tile object, which
            // decides how y is read below.
            obj.gid = gid & 0x1fffffffu;
        }
        obj.x = x;
        // The file's own y, down from the top, is kept beside the converted one. In a map 320
        // pixels high, an object at y 100 with height 32 gets obj.y 220 when it is a tile object
        // and 188 otherwise.
        obj.yTmx = y;
        // Tile objects hang from their bottom edge in Tiled; the rest from
        // their top edge. Either way the result is the bottom edge, y up.
        obj.y = obj.gid ? mapHeight - y : mapHeight - y - obj.height;
        if (!readProperties(o, obj.properties, "object " + std::to_string(obj.id) + " in '" + out.name + "'"))
            return false;
        out.objects.push_back(std::move(obj));
    }
    return true;
}

bool TmxParser::parse(const std::string& xml) {
    pugi::xml_document doc;
    pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        return fail(std::string("not valid XML (") + result.description() + " at byte " +
                    std::to_string(result.offset) + ")");
    pugi::xml_node root = doc.child("map");
    if (!root) return fail("no <map> element");
    std::string orientation = root.attribute("orientation").value();
    if (orientation != "orthogonal")
        return fail("orientation '" + orientation + "' is not supported (only orthogonal maps)");
    if (readBoolAttr(root, "infinite", false)) return fail("infinite maps are not supported");
    std::string error;
    int w = 0, h = 0, tw = 0, th = 0;
    if (!readInt(root, "width", w, true, error) || !readInt(root, "height", h, true, error) ||
        !readInt(root, "tilewidth", tw, true, error) || !readInt(root, "tileheight", th, true, error))
        return fail(error);
    if (w <= 0 || h <= 0 || tw <= 0 || th <= 0) return fail("map and tile sizes must be positive");
    // The product is taken in 64 bits because two valid ints, such as 65536 and 65536, would
    // overflow an int.
    if (uint64_t(w) * uint64_t(h) > kMaxTiles || tw > kMaxPixels || th > kMaxPixels)
        return fail("map is too large");
    // With at most 2^24 tiles neither side exceeds 16777216, which a float holds exactly, so
    // readLayer gets the same integers back.
    map_.mapSize_ = Size(float(w), float(h));
    map_.tileSize_ = Size(float(tw), float(th));
    if (!readProperties(root, map_.properties_, "the map")) return false;

    for (pugi::xml_node child : root.children()) {
        std::string_view kind = child.name();
        if (kind == "tileset") {
            int firstGid = 0;
            if (!readInt(child, "firstgid", firstGid, true, error)) return fail(error);
            if (firstGid <= 0) return fail("tile set firstgid must be positive");
            TileSet ts;
            std::string source = child.attribute("source").value();
            if (!source.empty()) {
                // External tile sets are found relative to the map, but the pictures they name
                // relative to the tile set file, so path is passed on as the base below.
                std::string path = resolveRelativePath(file_, source);
                auto text = FileSystem::instance().getStringFromFile(path);
                if (!text) return fail("external tile set '" + path + "' not found");
                pugi::xml_document tsx;
                pugi::xml_parse_result r = tsx.load_buffer(text->data(), text->size());
                pugi::xml_node tsNode = tsx.child("tileset");
                if (!r || !tsNode) return fail("external tile set '" + path + "' is not a valid tile set");
                ts.source = path;
                if (!readTileSet(tsNode, uint32_t(firstGid), path, ts)) return false;
            } else if (!readTileSet(child, uint32_t(firstGid), file_, ts)) {
                return false;
            }
            map_.tileSets_.push_back(std::move(ts));
        } else if (kind == "layer") {
            TileLayer layer;
            // Layers and object groups are numbered separately, each from 0 in document order, so
            // a layer and a group can share a zOrder.
            layer.zOrder = int(map_.layers_.size());
            if (!readLayer(child, layer)) return false;
            map_.layers_.push_back(std::move(layer));
        } else if (kind == "objectgroup") {
            ObjectGroup group;
            group.zOrder = int(map_.groups_.size());
            if (!readObjectGroup(child, group)) return false;
            map_.groups_.push_back(std::move(group));
        }
        // <imagelayer>, <group>, <editorsettings> and the rest are not needed.
    }
    // getTileSetForGid stops at the first set that starts beyond the gid, which needs ascending
    // order whatever the file's order was.
    std::stable_sort(map_.tileSets_.begin(), map_.tileSets_.end(),
                     [](const TileSet& a, const TileSet& b) { return a.firstGid < b.firstGid; });
    return true;
}

// ---------------------------------------------------------------- map

TileMap* TileMap::create(const std::string& file) {
    auto text = FileSystem::instance().getStringFromFile(file);
    if (!text) {
        logError("tile map %s: file not found", file.c_str());
        return nullptr;
    }
    return createWithXml(*text, file);
}

// file names the map in log messages and is the base for relative paths; it is not opened here, so
// XML built in memory works as well.
TileMap* TileMap::createWithXml(const std::string& xml, const std::string& file) {
    auto* map = new TileMap();
    map->file_ = file;
    TmxParser parser(*map, file);
    if (!parser.parse(xml)) {
        // Gives up the only reference, discarding the partly filled map.
        map->release();
        return nullptr;
    }
    // The caller must take its own reference to keep the map beyond the current autorelease round.
    map->autorelease();
    return map;
}

const TileLayer* TileMap::getLayer(const std::string& name) const {
    // With duplicate names the first in document order wins. The pointer refers into the map and
    // is valid only as long as the map is.
    for (const auto& l : layers_)
        if (l.name == name) return &l;
    return nullptr;
}

const ObjectGroup* TileMap::getObjectGroup(const std::string& name) const {
    for (const auto& g : groups_)
        if (g.name == name) return &g;
    return nullptr;
}

const TileSet* TileMap::getTileSetForGid(uint32_t gid) const {
    // Accepts raw ids with flip flags still set; gid 0 means no tile and so has no tile set.
    gid &= 0x1fffffffu;
    if (gid == 0) return nullptr;
    const TileSet* found = nullptr;
    // Keeps the last set that starts at or before the gid: with sets starting at 1 and 101, gid
    // 150 finds the second. Only starts are compared, not tileCount, so a gid past the end of the
    // last set still finds that set.
    for (const auto& ts : tileSets_) {
        if (ts.firstGid > gid) break;
        found = &ts;
    }
    return found;
}

const Properties* TileMap::getPropertiesForGid(uint32_t gid) const {
    const TileSet* ts = getTileSetForGid(gid);
    if (!ts) return nullptr;
    // The flags are masked again because the call above cleared only its own copy. Gid 150 in a
    // set starting at 101 is local tile 49.
    int local = int((gid & 0x1fffffffu) - ts->firstGid);
    auto it = ts->tileProperties.find(local);
    return it == ts->tileProperties.end() ? nullptr : &it->second;
}

const TileImage* TileMap::getImageForGid(uint32_t gid) const {
    const TileSet* ts = getTileSetForGid(gid);
    if (!ts) return nullptr;
    int local = int((gid & 0x1fffffffu) - ts->firstGid);
    auto it = ts->tileImages.find(local);
    // A tile's own picture goes before the sheet shared by the whole set, so both image
    // collections and single-sheet sets work. Without either the result is nullptr.
    if (it != ts->tileImages.end()) return &it->second;
    return ts->image.source.empty() ? nullptr : &ts->image;
}

Vec2 TileMap::tileOrigin(int x, int y) const {
    // The bottom-left corner of a cell, y up, while rows count down from the top; hence y + 1.
    // With 10 rows of 32 pixels, row 0 starts at 320 - 32 = 288 and row 9 at 0.
    return {float(x) * tileSize_.width, getMapSizeInPixels().height - float(y + 1) * tileSize_.height};
}

}  // namespace engine::tilemap
