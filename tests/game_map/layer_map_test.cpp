// Level map loader: file choice, both reading passes, property defaults and
// the real generated maps.

#include "engine/tilemap/tile_map.h"
#include "map/LayerMap.h"
#include "map_env.h"

using engine::tilemap::TileMap;

namespace {

// A 4 x 3 map of 40-point tiles (160 x 120 points) with one tile layer of two
// tiles, a decoration layer, a layer named "Zs" and one of each record kind.
const char* kFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="4" height="3" tilewidth="40" tileheight="40" infinite="0">
 <tileset firstgid="1" name="ground" tilewidth="80" tileheight="40" tilecount="1" columns="1">
  <image source="ground0.png" width="80" height="40"/>
  <tile id="0"><properties>
    <property name="0type" type="int" value="0"/>
    <property name="1layer" type="int" value="1"/>
    <property name="2clearing" type="int" value="3"/>
  </properties></tile>
 </tileset>
 <layer id="1" name="back" width="4" height="3"><data encoding="csv">
0,0,0,0,
0,0,0,1,
1,0,0,0
</data></layer>
 <layer id="2" name="front" width="4" height="3"><data encoding="csv">
0,1,0,0,
0,0,0,0,
0,0,0,0
</data></layer>
 <objectgroup id="3" name="zsTrees">
  <object id="1" x="10" y="20" width="30" height="50"><properties>
    <property name="0type" type="int" value="0"/>
    <property name="1layer" type="int" value="0"/>
    <property name="3name" value="c0_pine.png"/>
    <property name="4fanxiang" type="int" value="1"/>
  </properties></object>
  <object id="2" x="50" y="0" width="20" height="40"><properties>
    <property name="0type" type="int" value="2"/>
    <property name="1layer" type="int" value="1"/>
    <property name="3filename" value="jar"/>
    <property name="4listname" value="idle"/>
    <property name="5fanxiang" type="int" value="0"/>
    <property name="6suofang" type="float" value="1.5"/>
    <property name="7hp" type="int" value="30"/>
    <property name="8money" type="int" value="4"/>
    <property name="9goods" type="int" value="2"/>
  </properties></object>
 </objectgroup>
 <objectgroup id="4" name="Zs">
  <object id="3" x="0" y="0" width="10" height="10"/>
 </objectgroup>
 <objectgroup id="5" name="hero">
  <object id="4" x="100" y="40" width="40" height="40"><properties>
    <property name="z1scriptid" type="int" value="0"/>
  </properties></object>
 </objectgroup>
 <objectgroup id="6" name="enemy">
  <object id="5" x="20" y="0" width="60" height="80"><properties>
    <property name="0field" type="int" value="1"/>
    <property name="1wave" type="int" value="2"/>
    <property name="2id" type="int" value="4"/>
    <property name="2num" type="int" value="3"/>
    <property name="4id" type="int" value="-1"/>
    <property name="4num" type="int" value="0"/>
    <property name="5activation" type="float" value="-200.5"/>
    <property name="z0scripttype" type="int" value="2"/>
    <property name="z1scriptid" type="int" value="7"/>
  </properties></object>
 </objectgroup>
 <objectgroup id="7" name="field">
  <object id="6" x="0" y="0" width="160" height="120"><properties>
    <property name="0type" type="int" value="1"/>
  </properties></object>
 </objectgroup>
 <objectgroup id="8" name="boss">
  <object id="7" x="120" y="0" width="40" height="40"><properties>
    <property name="0type" type="int" value="3"/>
    <property name="1wave" type="int" value="1"/>
    <property name="2field" type="int" value="1"/>
    <property name="3view" type="float" value="150"/>
    <property name="4viewfloat" type="float" value="60"/>
    <property name="5activation" type="float" value="300"/>
    <property name="6attribute" type="int" value="2"/>
    <property name="7lv" type="int" value="9"/>
    <property name="8speed" type="int" value="120"/>
    <property name="9view" type="float" value="360"/>
    <property name="10viewfloat" type="float" value="100"/>
    <property name="11view" type="float" value="520"/>
    <property name="12viewfloat" type="float" value="120"/>
    <property name="13yunhp" type="float" value="2.9"/>
  </properties></object>
 </objectgroup>
 <objectgroup id="9" name="all">
  <object id="8" x="0" y="0" width="10" height="10"><properties>
    <property name="0exp" type="float" value="1.5"/>
    <property name="1bj" value="far3.png"/>
    <property name="2money" type="int" value="5"/>
    <property name="3moneyPro" type="float" value="0.25"/>
    <property name="7goods" type="int" value="6"/>
  </properties></object>
 </objectgroup>
</map>)";

// Builds the map from the text above without touching the disk. The path is still needed, because
// its folder is put in front of picture names, as in tg1/ground0.png. EXPECT is used since the
// fatal ASSERT macros work only in functions that return void.
LayerMap* loadFixture() {
    TileMap* tmx = TileMap::createWithXml(kFixture, "tg1/fixture.tmx");
    EXPECT_NE(tmx, nullptr);
    return LayerMap::createWithTileMap(tmx);
}

}  // namespace

class LayerMapTest : public MapEnvTest {};

// The two digits in the file name are the level divided by 6 and the remainder: 7 gives 1 and 1,
// 35 gives 5 and 5. From 36 on the shiwan map is used, and negative levels land there too, because
// as unsigned numbers they are very large.
TEST_F(LayerMapTest, FileChoiceComparesTheLevelUnsigned) {
    const std::pair<int, const char*> cases[] = {
        {0, "tg1/00.tmx"},      {7, "tg1/11.tmx"},      {35, "tg1/55.tmx"},
        {36, "tg1/shiwan.tmx"}, {-1, "tg1/shiwan.tmx"}, {-7, "tg1/shiwan.tmx"},
    };
    for (const auto& [level, file] : cases) EXPECT_EQ(LayerMap::mapFileForLevel(level), file) << level;
}

TEST_F(LayerMapTest, TileLayersPlaceOnePicturePerTileAtItsLowerLeftCorner) {
    LayerMap* map = loadFixture();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapContentSize(), engine::Size(160, 120));
    const auto& decs = map->getDecorations();
    // The order matters here and in the next test, which reads the two objects at index 3 and 4,
    // after the three tiles.
    ASSERT_EQ(decs.size(), 5u);  // 3 tiles, 2 "zsTrees" objects; "Zs" holds none
    // Column by column, each column top to bottom, layer by layer.
    struct Expect {
        float x, y;
        int z;
    } tiles[] = {{0, 0, 0}, {120, 40, 0}, {40, 80, 1}};
    // Rows count down from the top while y counts up from the bottom, so y is (3 - 1 - row) * 40.
    // The tile in column 3, row 1 lands at 120, 40, and the one in the top row at y 80. Its z of 1
    // is the index of the second tile layer.
    for (size_t i = 0; i < 3; ++i) {
        ObjType* t = decs.at(i);
        EXPECT_EQ(t->getPX(), tiles[i].x) << i;
        EXPECT_EQ(t->getPY(), tiles[i].y) << i;
        EXPECT_EQ(t->getOrderZ(), tiles[i].z) << i;
        EXPECT_EQ(t->getImgName(), "tg1/ground0.png");
        // The size is that of the picture, 80 x 40, not of the 40-point cell, so a picture can
        // reach over the next cell.
        EXPECT_EQ(t->getPWidth(), 80);
        EXPECT_EQ(t->getPHeight(), 40);
        EXPECT_EQ(t->getLay(), 1);
        EXPECT_EQ(t->getClearing(), 3);
    }
}

TEST_F(LayerMapTest, DecorationObjectsRecordTheirTopEdge) {
    LayerMap* map = loadFixture();
    ASSERT_NE(map, nullptr);
    ObjType* pine = map->getDecorations().at(3);
    EXPECT_EQ(pine->getPX(), 10);
    // TMX y 20 down from the top of a 120-point map, 50 high: bottom edge at
    // 50, top edge at 100.
    EXPECT_EQ(pine->getPY(), 100);
    EXPECT_EQ(pine->getType(), 0);
    EXPECT_EQ(pine->getLay(), 0);
    EXPECT_EQ(pine->getImgName(), "tg1/c0_pine.png");
    EXPECT_EQ(pine->getFanXiang(), 1);
    EXPECT_EQ(pine->getOrderZ(), 0);

    ObjType* jar = map->getDecorations().at(4);
    // This object starts at the very top of the map, y 0, so its top edge is the map's full height
    // of 120.
    EXPECT_EQ(jar->getPY(), 120);
    // For type 2 the properties name an animation and a movement where the type 0 object above
    // names a picture; scale, hit points, money and goods are read as well.
    EXPECT_EQ(jar->getType(), 2);
    EXPECT_EQ(jar->getAnimName(), "jar");
    EXPECT_EQ(jar->getListName(), "idle");
    EXPECT_FLOAT_EQ(jar->getSuoFang(), 1.5f);
    EXPECT_EQ(jar->getHP(), 30);
    EXPECT_EQ(jar->getMoney(), 4);
    EXPECT_EQ(jar->getGoods(), 2);
    EXPECT_EQ(jar->getImgName(), "");
}

TEST_F(LayerMapTest, ObjectLayersDispatchOnTheirExactName) {
    LayerMap* map = loadFixture();
    ASSERT_NE(map, nullptr);
    const auto& objs = map->getObjects();
    ASSERT_EQ(objs.size(), 5u);  // Zs, hero, enemy, field, boss; "all" makes none
    // Records keep the order of the layers in the file, and the class id tells the layer they came
    // from: Zs 8, hero 0, enemy 3, field 2, boss 4. The name match is case-sensitive, so "Zs"
    // makes a record here while "zsTrees" fills the decorations.
    int ids[] = {8, 0, 3, 2, 4};
    for (size_t i = 0; i < objs.size(); ++i) EXPECT_EQ(objs.at(i)->getClassId(), ids[i]) << i;

    // Script fields: -1 when missing, the value (even 0) when present.
    EXPECT_EQ(objs.at(0)->getScriptType(), -1);
    EXPECT_EQ(objs.at(0)->getScriptId(), -1);
    EXPECT_EQ(objs.at(1)->getScriptType(), -1);
    // The hero has a script id of 0 but no script type, which shows that a present zero is kept
    // apart from a missing property.
    EXPECT_EQ(objs.at(1)->getScriptId(), 0);

    ObjItem* hero = objs.at(1);
    EXPECT_EQ(hero->getPX(), 100);
    // Object records store the bottom edge, unlike decorations: 120 - 40 - 40 = 40, where the top
    // edge would be 80.
    EXPECT_EQ(hero->getPY(), 40);
    EXPECT_EQ(hero->getPWidth(), 40);
}

TEST_F(LayerMapTest, WaveFieldAndBossRecordsCarryTheirProperties) {
    LayerMap* map = loadFixture();
    ASSERT_NE(map, nullptr);
    ObjItem* wave = map->getObjects().at(2);
    EXPECT_EQ(wave->getFieldId(), 1);
    // On an enemy record getType() holds the "1wave" property; the boss record below keeps its
    // wave in getWave() and has a separate type.
    EXPECT_EQ(wave->getType(), 2);
    EXPECT_EQ(wave->getId0(), 4);
    EXPECT_EQ(wave->getNum0(), 3);
    // The three id and number pairs come from the properties numbered 2, 3 and 4. A missing pair
    // reads as 0, unlike the script fields, which read as -1; the -1 in the third pair is written
    // in the map.
    EXPECT_EQ(wave->getId1(), 0);  // "3id"/"3num" missing
    EXPECT_EQ(wave->getNum1(), 0);
    EXPECT_EQ(wave->getId2(), -1);
    // The distance may be negative and keeps its fraction.
    EXPECT_FLOAT_EQ(wave->getActivation(), -200.5f);
    EXPECT_EQ(wave->getScriptType(), 2);
    EXPECT_EQ(wave->getScriptId(), 7);

    EXPECT_EQ(map->getObjects().at(3)->getType(), 1);

    ObjItem* boss = map->getObjects().at(4);
    EXPECT_EQ(boss->getType(), 3);
    EXPECT_EQ(boss->getWave(), 1);
    EXPECT_EQ(boss->getFieldId(), 1);
    // The boss has three view ranges, each with its own float value: properties 3 and 4, then 9
    // and 10, then 11 and 12.
    EXPECT_FLOAT_EQ(boss->getView(), 150);
    EXPECT_FLOAT_EQ(boss->getViewFloat(), 60);
    EXPECT_FLOAT_EQ(boss->getActivation(), 300);
    EXPECT_EQ(boss->getAttribute(), 2);
    EXPECT_EQ(boss->getLv(), 9);
    EXPECT_EQ(boss->getSpeeds(), 120);
    EXPECT_FLOAT_EQ(boss->getView2(), 360);
    EXPECT_FLOAT_EQ(boss->getViewFloat2(), 100);
    EXPECT_FLOAT_EQ(boss->getView3(), 520);
    EXPECT_FLOAT_EQ(boss->getViewFloat3(), 120);
    // The property is a float but the record holds a whole number, so 2.9 is cut to 2, not rounded
    // to 3.
    EXPECT_EQ(boss->getYunHp(), 2);
    EXPECT_EQ(boss->getChName(), "");
    EXPECT_EQ(boss->getHeadImageIndex(), 0);
}

TEST_F(LayerMapTest, SettingsGoToTheLevelVariablesWithMissingOnesAsZero) {
    auto* v = GameVariable::getInstance();
    // These two checks must come before the load, since loading any map overwrites the starting
    // values.
    EXPECT_EQ(v->getEqBoxId(), -1);  // before any map
    EXPECT_EQ(v->getGoodsBoxId(), -1);
    // Only the side effect matters here: the "all" layer creates no record and writes its settings
    // straight into GameVariable.
    ASSERT_NE(loadFixture(), nullptr);
    EXPECT_FLOAT_EQ(v->getExp(), 1.5f);
    EXPECT_EQ(v->getBjName(), "far3.png");
    EXPECT_EQ(v->getMoneyNum(), 5);
    EXPECT_FLOAT_EQ(v->getMoneyPro(), 0.25f);
    // The fixture has no equipment box setting, yet the value changes from -1 to 0, so a missing
    // property is written as zero and not skipped. The goods box has one, 6.
    EXPECT_EQ(v->getEqBoxId(), 0);
    EXPECT_EQ(v->getEqMaxNum(), 0);
    EXPECT_EQ(v->getGoodsBoxId(), 6);
}

TEST_F(LayerMapTest, RealGeneratedMapsLoadIntoRecords) {
    // The levels cover the first and last numbered maps, two in between and, through -1, the
    // shiwan map.
    for (int level : {0, 5, 23, 35, -1}) {
        // LayerMap::create() takes the level from this global, so it has to be set before the
        // call.
        GlobalsData::_curLevel = level;
        LayerMap* map = LayerMap::create(0, 0);
        ASSERT_NE(map, nullptr) << level;
        EXPECT_GT(map->getMapContentSize().width, 1280) << level;
        EXPECT_EQ(map->getMapContentSize().height, 720) << level;
        int heroes = 0, fields = 0, waves = 0, bosses = 0;
        for (ObjItem* o : map->getObjects()) {
            // Each comparison counts as 0 or 1, so the sums give the number of records per class
            // id.
            heroes += o->getClassId() == 0;
            fields += o->getClassId() == 2;
            waves += o->getClassId() == 3;
            bosses += o->getClassId() == 4;
        }
        EXPECT_EQ(heroes, 1) << level;
        EXPECT_GE(fields, 2) << level;
        EXPECT_GE(waves, fields * 2) << level;
        // Levels 5, 23, 35 and -1 must have exactly one boss. For level 0 the expected value is
        // the count itself, so any number passes.
        EXPECT_EQ(bosses, level == 5 || level == 23 || level == 35 || level == -1 ? 1 : bosses) << level;
        EXPECT_GT(map->getDecorations().size(), 0u) << level;
        EXPECT_FALSE(GameVariable::getInstance()->getBjName().empty()) << level;
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(LayerMapTest, UnreadableMapFailsWithALogLine) {
    // With no search paths and a default folder that does not exist, the map file cannot be found
    // anywhere.
    engine::FileSystem::instance().setSearchPaths({});
    engine::FileSystem::instance().setDefaultPath("/nonexistent/");
    GlobalsData::_curLevel = 3;
    EXPECT_EQ(LayerMap::create(0, 0), nullptr);
    // This check is fatal because the next line reads the last entry, which needs a list that is
    // not empty.
    ASSERT_FALSE(errors_.empty());
    // Level 3 gives 0 and 3, hence 03.tmx; the log line has to name the file that could not be
    // read.
    EXPECT_NE(errors_.back().find("tg1/03.tmx"), std::string::npos) << errors_.back();
}
