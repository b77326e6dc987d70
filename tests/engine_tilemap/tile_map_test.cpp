// The fixtures tiled_*.tmx were written by the Tiled editor (1.8.2) itself,
// one per layer data format, from the same map.
#include "engine/tilemap/tile_map.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/core/log.h"

using engine::tilemap::TileMap;

namespace {

const std::string kFixtures = std::string(JW_SOURCE_DIR) + "/tests/engine_tilemap/fixtures";

// Collects error lines while alive.
struct LogCapture {
    std::vector<std::string> errors;
    engine::LogSink previous;
    // The installed lambda holds this object's address, so a LogCapture must stay where it was
    // built and must not be copied while it is in use.
    LogCapture() {
        previous = engine::setLogSink([this](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Error) errors.push_back(text);
        });
    }
    // Puts back the sink that was active before, so nested captures work as long as they end in
    // reverse order of creation.
    ~LogCapture() { engine::setLogSink(previous); }
    bool mentions(const std::string& needle) const {
        for (const auto& e : errors)
            if (e.find(needle) != std::string::npos) return true;
        return false;
    }
};

// Points the process-wide FileSystem at the fixtures folder with no search folders, so a bare name
// such as tiled_csv.tmx resolves there. This is done before each test because other tests may have
// left other paths in the same instance.
class TileMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileSystem::instance().setDefaultPath(kFixtures);
        engine::FileSystem::instance().setSearchPaths({});
    }
    // Maps are handed out autoreleased, as the game gets them.
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }
};

}  // namespace

class TileMapEncodings : public TileMapTest, public ::testing::WithParamInterface<const char*> {};

// Runs once for each layer data format. The expected values are the same for all four files, so a
// decoder that gets byte order, length or decompression wrong shows up here.
TEST_P(TileMapEncodings, TiledWrittenMapReadsTheSame) {
    engine::RefPtr<TileMap> map(TileMap::create(GetParam()));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getMapSize(), engine::Size(6, 4));
    EXPECT_EQ(map->getTileSize(), engine::Size(32, 32));
    EXPECT_EQ(map->getMapSizeInPixels(), engine::Size(192, 128));
    EXPECT_EQ(map->getProperties().getString("level"), "demo");

    ASSERT_EQ(map->getLayers().size(), 2u);
    const auto& ground = map->getLayers()[0];
    EXPECT_EQ(ground.name, "ground");
    EXPECT_EQ(ground.zOrder, 0);
    EXPECT_EQ(map->getLayers()[1].zOrder, 1);
    // Row by row from the top, six ids to a row, so column 5 of row 2 is index 2 * 6 + 5 = 17,
    // which holds 3. Id 0 marks an empty cell.
    const std::vector<uint32_t> expected = {1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0,
                                            0, 0, 0, 0, 0, 3, 1, 1, 0, 0, 3, 0};
    EXPECT_EQ(ground.gids, expected);
    EXPECT_EQ(ground.gidAt(5, 2), 3u);
    EXPECT_EQ(ground.gidAt(6, 0), 0u);  // outside the layer
    // A horizontally flipped tile keeps its id; the flip bit is kept apart.
    const auto& deco = map->getLayers()[1];
    EXPECT_EQ(deco.gidAt(5, 0), 2u);
    // TMX keeps the flips in the highest bits of the 32-bit id, the horizontal one in bit 31.
    // Shifted down by 29 that bit becomes 4. Index 5 is column 5 of row 0.
    EXPECT_EQ(deco.flags[5], 4u);
    EXPECT_EQ(deco.properties.getString("note"), "second layer");

    // Embedded tile set with per-tile properties; external .tsx with its own.
    ASSERT_EQ(map->getTileSets().size(), 2u);
    // A tile set covers a range of ids starting at its first one: ids 1 and 2 belong to tree,
    // whose 64 by 32 image fits two 32-pixel tiles, and rocks begins at 3.
    const auto* tree = map->getTileSetForGid(2);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->name, "tree");
    EXPECT_EQ(tree->image.source, "tree.png");
    EXPECT_EQ(tree->image.size, engine::Size(64, 32));
    ASSERT_NE(map->getPropertiesForGid(2), nullptr);
    EXPECT_EQ(map->getPropertiesForGid(2)->getInt("0type"), 1);
    // Tile 1 has no properties of its own, and that gives null and not an empty set, so callers
    // must check before use.
    EXPECT_EQ(map->getPropertiesForGid(1), nullptr);
    const auto* rocks = map->getTileSetForGid(3);
    ASSERT_NE(rocks, nullptr);
    EXPECT_EQ(rocks->name, "rocks");
    EXPECT_EQ(rocks->source, "rocks.tsx");
    EXPECT_EQ(rocks->image.source, "rock.png");
    EXPECT_EQ(map->getPropertiesForGid(3)->getInt("0type"), 2);
    EXPECT_EQ(map->getPropertiesForGid(3)->getInt("2clearing"), 1);
    EXPECT_EQ(map->getTileSetForGid(0), nullptr);

    ASSERT_EQ(map->getObjectGroups().size(), 3u);
    EXPECT_EQ(map->getObjectGroups()[0].name, "hero");
    EXPECT_EQ(map->getObjectGroups()[2].name, "zsTrees");
    EXPECT_EQ(map->getObjectGroup("enemy")->objects.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(AllLayerFormats, TileMapEncodings,
                         ::testing::Values("tiled_csv.tmx", "tiled_base64.tmx", "tiled_zlib.tmx",
                                           "tiled_gzip.tmx"));

TEST_F(TileMapTest, PropertiesOfEveryType) {
    engine::RefPtr<TileMap> map(TileMap::create("tiled_zlib.tmx"));
    ASSERT_TRUE(map);
    const auto& wave = map->getObjectGroup("enemy")->objects[0];
    const auto& p = wave.properties;
    EXPECT_EQ(wave.name, "wave");
    EXPECT_EQ(wave.type, "wave");
    EXPECT_EQ(p.find("0field")->type, "int");
    EXPECT_EQ(p.getInt("0field"), 1);
    EXPECT_EQ(p.find("13yunhp")->type, "float");
    EXPECT_FLOAT_EQ(p.getFloat("13yunhp"), 2.9f);
    EXPECT_EQ(p.getInt("13yunhp"), 2);  // cut toward zero
    EXPECT_FLOAT_EQ(p.getFloat("5activation"), 0.75f);
    EXPECT_EQ(p.find("boss")->type, "bool");
    EXPECT_TRUE(p.getBool("boss"));
    // TMX stores the text true here, which has no leading number and would give 0 through toInt,
    // so getInt has to treat the bool type by itself.
    EXPECT_EQ(p.getInt("boss"), 1);
    EXPECT_EQ(p.find("name")->type, "string");
    EXPECT_EQ(p.getString("name"), "Red boy");
    EXPECT_EQ(p.find("tint")->type, "color");
    EXPECT_EQ(p.getString("tint"), "#ff112233");
    EXPECT_EQ(p.find("pic")->type, "file");
    EXPECT_EQ(p.getString("pic"), "tree.png");
    EXPECT_EQ(p.find("link")->type, "object");
    EXPECT_EQ(p.getInt("link"), 1);
    // Missing properties give the caller's fallback.
    EXPECT_EQ(p.getInt("z1scriptid", -1), -1);
    EXPECT_EQ(p.getString("absent"), "");
    EXPECT_FLOAT_EQ(p.getFloat("absent"), 0.f);
}

TEST(TileMapProperties, TextConversionsFollowTheLeadingNumber) {
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
    } cases[] = {{"42", 42, 42.f},   {"-7", -7, -7.f},  {"2.9", 2, 2.9f}, {"12abc", 12, 12.f},
                 {"abc", 0, 0.f},    {"", 0, 0.f},      {"  5", 5, 5.f},  {"99999999999", INT32_MAX, 1e11f},
                 {"1e3", 1, 1000.f}, {"-0.5", 0, -0.5f}};
    // toInt and toFloat part ways on 1e3: the integer scan stops at the e and gives 1, the float
    // scan takes the exponent and gives 1000. Text with no number at the start gives 0 in both.
    // 99999999999 is held at INT32_MAX instead of wrapping; as a float it rounds to within the
    // tolerance of 1e11.
    for (const auto& c : cases) {
        EXPECT_EQ(engine::tilemap::Properties::toInt(c.text), c.asInt) << c.text;
        EXPECT_FLOAT_EQ(engine::tilemap::Properties::toFloat(c.text), c.asFloat) << c.text;
    }
}

TEST_F(TileMapTest, ObjectRectanglesAreMeasuredFromTheBottomEdge) {
    engine::RefPtr<TileMap> map(TileMap::create("tiled_csv.tmx"));
    ASSERT_TRUE(map);
    // Map height 4 * 32 = 128 points: y_game = 128 - y_tmx - height.
    const auto& hero = map->getObjectGroup("hero")->objects[0];
    EXPECT_FLOAT_EQ(hero.x, 32.f);
    // The game's y axis points up and Tiled's points down, so the height is subtracted too: 128 -
    // 48 - 64 = 16 is the lower edge.
    EXPECT_FLOAT_EQ(hero.y, 128.f - 48.f - 64.f);
    EXPECT_FLOAT_EQ(hero.width, 40.f);
    EXPECT_FLOAT_EQ(hero.height, 64.f);
    EXPECT_FLOAT_EQ(hero.yTmx, 48.f);
    const auto& enemy = map->getObjectGroup("enemy")->objects;
    EXPECT_FLOAT_EQ(enemy[0].x, 100.5f);
    EXPECT_FLOAT_EQ(enemy[0].y, 128.f - 20.f - 30.f);
    // A tile object hangs from its bottom edge in Tiled.
    EXPECT_EQ(enemy[1].gid, 3u);
    // For an object with a tile id, y in the file already is the bottom edge, so the height is not
    // subtracted again: 128 - 128 = 0.
    EXPECT_FLOAT_EQ(enemy[1].y, 0.f);
    const auto& trees = map->getObjectGroup("zsTrees")->objects;
    EXPECT_FLOAT_EQ(trees[0].y, 0.f);    // covers the whole map
    EXPECT_FLOAT_EQ(trees[1].y, 118.f);  // a point object
    EXPECT_FLOAT_EQ(trees[1].width, 0.f);
    // Tiles: column 1, row 1 has its lower-left corner at (32, 64).
    EXPECT_EQ(map->tileOrigin(1, 1), engine::Vec2(32, 64));
    // The lower edge of a row is 128 - (row + 1) * 32: row 1 gives 64, and the last row, 3, gives
    // 0.
    EXPECT_EQ(map->tileOrigin(0, 3), engine::Vec2(0, 0));
}

TEST_F(TileMapTest, TiledCanRewriteTheMapWithEmbeddedTileSets) {
    // Proves the reader against whatever Tiled writes today, when installed.
    if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "tiled not installed";
    auto dir = std::filesystem::temp_directory_path() / ("jw_tmx_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The map refers to its tile set and images by relative name, so they must sit beside the
    // copy.
    for (const char* f : {"tiled_csv.tmx", "rocks.tsx", "tree.png", "rock.png"})
        std::filesystem::copy_file(kFixtures + "/" + f, dir / f,
                                   std::filesystem::copy_options::overwrite_existing);
    // The offscreen platform lets Tiled, a Qt program, run without a display. The embed option
    // moves the external rocks tile set into the exported map.
    std::string cmd = "cd '" + dir.string() +
                      "' && QT_QPA_PLATFORM=offscreen tiled --embed-tilesets --export-map tmx tiled_csv.tmx "
                      "embedded.tmx >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    engine::RefPtr<TileMap> map(TileMap::create((dir / "embedded.tmx").string()));
    ASSERT_TRUE(map);
    ASSERT_EQ(map->getTileSets().size(), 2u);
    EXPECT_EQ(map->getTileSets()[1].source, "");  // now embedded
    EXPECT_EQ(map->getPropertiesForGid(3)->getInt("0type"), 2);
    // The map was opened by a full path, so the image name is joined to that folder; in the
    // fixtures above, opened by bare name, tree.png stays as it is.
    EXPECT_EQ(map->getImageForGid(3)->source, (dir / "rock.png").string());
    std::filesystem::remove_all(dir);
}

namespace {

// Builds a 2 by 2 map with one layer around the given data element, so a valid payload holds
// exactly 4 ids, or 16 bytes in binary form. extra is placed among the attributes of the map
// element, which is how the infinite case is made.
std::string mapWithData(const std::string& dataElement, const char* orientation = "orthogonal",
                        const char* extra = "") {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"") +
           orientation + "\" width=\"2\" height=\"2\" tilewidth=\"16\" tileheight=\"16\" " + extra +
           ">\n <layer id=\"1\" name=\"l\" width=\"2\" height=\"2\">\n  " + dataElement +
           "\n </layer>\n</map>\n";
}

}  // namespace

TEST_F(TileMapTest, MalformedMapsAreRejectedWithTheFileNamed) {
    // The layers from mapWithData need 4 ids, so 3 and 5 must both fail, and so must packed data
    // that unpacks to too much, to too little or breaks off. The huge map asks for 100000 * 100000
    // = 10,000,000,000 cells, more than 32 bits can count, so a plain int product cannot be used
    // to check its size.
    struct Case {
        const char* what;
        std::string xml;
        const char* expectInLog;
    } cases[] = {
        {"zstd", mapWithData("<data encoding=\"base64\" compression=\"zstd\">KLUv/SAQgQAA</data>"), "zstd"},
        {"unknown encoding", mapWithData("<data encoding=\"hex\">00</data>"), "hex"},
        {"xml tiles", mapWithData("<data><tile gid=\"1\"/><tile/><tile/><tile/></data>"), "XML tile data"},
        {"compressed csv", mapWithData("<data encoding=\"csv\" compression=\"zlib\">1,2,3,4</data>"), "CSV"},
        {"too few ids", mapWithData("<data encoding=\"csv\">1,2,3</data>"), "3 tile ids for 4"},
        {"too many ids", mapWithData("<data encoding=\"csv\">1,2,3,4,5</data>"), "more tile ids"},
        {"bad csv", mapWithData("<data encoding=\"csv\">1,x,3,4</data>"), "bad CSV"},
        {"bad base64", mapWithData("<data encoding=\"base64\">!!!!</data>"), "base64"},
        {"corrupt zlib", mapWithData("<data encoding=\"base64\" compression=\"zlib\">AAAAAAAA</data>"),
         "zlib"},
        {"zlib too long",
         mapWithData(
             "<data encoding=\"base64\" compression=\"zlib\">eJxjZGBgYAJiZiBmAWJWIAYAAKAAEA==</data>"),
         "more tile data"},
        {"gzip too short",
         mapWithData("<data encoding=\"base64\" "
                     "compression=\"gzip\">H4sIALmLNGsC/2NkYGBgAmJmIAYAkyLgsAwAAAA=</data>"),
         "3 tile ids for 4"},
        {"zlib cut off",
         mapWithData("<data encoding=\"base64\" compression=\"zlib\">eJxjZGBgYAJiZiBmAWIA</data>"),
         "corrupt"},
        {"short base64", mapWithData("<data encoding=\"base64\">AQAAAA==</data>"), "1 tile ids for 4"},
        {"isometric", mapWithData("<data encoding=\"csv\">0,0,0,0</data>", "isometric"), "isometric"},
        {"infinite", mapWithData("<data encoding=\"csv\">0,0,0,0</data>", "orthogonal", "infinite=\"1\""),
         "infinite"},
        {"not xml", "<map width=", "not valid XML"},
        {"no map", "<?xml version=\"1.0\"?><tileset/>", "no <map>"},
        {"missing size", "<map orientation=\"orthogonal\" width=\"2\" tilewidth=\"1\" tileheight=\"1\"/>",
         "height"},
        {"text size",
         "<map orientation=\"orthogonal\" width=\"two\" height=\"2\" tilewidth=\"1\" tileheight=\"1\"/>",
         "not an integer"},
        {"huge",
         "<map orientation=\"orthogonal\" width=\"100000\" height=\"100000\" tilewidth=\"1\" "
         "tileheight=\"1\"/>",
         "too large"},
        {"negative",
         "<map orientation=\"orthogonal\" width=\"-2\" height=\"2\" tilewidth=\"1\" tileheight=\"1\"/>",
         "positive"},
        {"missing tsx",
         "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"1\" tileheight=\"1\">"
         "<tileset firstgid=\"1\" source=\"nowhere.tsx\"/></map>",
         "nowhere.tsx"},
        {"bad object",
         "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"1\" tileheight=\"1\">"
         "<objectgroup name=\"g\"><object id=\"1\" x=\"ten\" y=\"0\"/></objectgroup></map>",
         "not a number"},
        {"bad property type",
         "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"1\" tileheight=\"1\">"
         "<properties><property name=\"a\" type=\"vector\" value=\"1\"/></properties></map>",
         "unknown type"},
        {"layer size",
         "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"1\" tileheight=\"1\">"
         "<layer name=\"l\" width=\"3\" height=\"2\"><data encoding=\"csv\">0</data></layer></map>",
         "not the size"},
    };
    for (const auto& c : cases) {
        // A new capture for each row, so the count below covers this one load.
        LogCapture log;
        EXPECT_EQ(TileMap::createWithXml(c.xml, "maps/bad.tmx"), nullptr) << c.what;
        // One failure gives exactly one error line. ASSERT is needed because the messages below
        // read errors[0].
        ASSERT_EQ(log.errors.size(), 1u) << c.what;
        EXPECT_TRUE(log.mentions("maps/bad.tmx")) << c.what << ": " << log.errors[0];
        EXPECT_TRUE(log.mentions(c.expectInLog)) << c.what << ": " << log.errors[0];
    }
}

TEST_F(TileMapTest, MissingFileIsLogged) {
    LogCapture log;
    EXPECT_EQ(TileMap::create("tg1/none.tmx"), nullptr);
    EXPECT_TRUE(log.mentions("tg1/none.tmx"));
}

TEST(TileMapPaths, RelativeSourcesJoinTheMapFolder) {
    using engine::tilemap::resolveRelativePath;
    // The map's file name is dropped and the rest is joined step by step: for a/b/c.tmx and
    // ./d/../e.png, the dot is skipped, d is added and removed again, leaving a/b/e.png. A .. with
    // no folder left to remove is kept, so 00.tmx with ../up.png gives ../up.png. An absolute
    // source ignores the map's folder.
    struct Case {
        const char* base;
        const char* rel;
        const char* out;
    } cases[] = {
        {"tg1/00.tmx", "tree.png", "tg1/tree.png"},  {"tg1/00.tmx", "../image/tree.png", "image/tree.png"},
        {"00.tmx", "tree.png", "tree.png"},          {"00.tmx", "../up.png", "../up.png"},
        {"a/b/c.tmx", "./d/../e.png", "a/b/e.png"},  {"/abs/m.tmx", "t.png", "/abs/t.png"},
        {"tg1/00.tmx", "/root/t.png", "/root/t.png"}};
    for (const auto& c : cases)
        EXPECT_EQ(resolveRelativePath(c.base, c.rel), c.out) << c.base << " + " << c.rel;
}
