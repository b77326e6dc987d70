/*
 * Turns a level's tile map into records for the rest of the game. Tiles and the objects of "zs"
 * groups become ObjType records in _decorations, and other objects become ObjItem records in
 * _objects, except that the group "all" fills the GameVariable singleton. create() chooses the
 * file from GlobalsData::_curLevel, while createWithTileMap() takes a map already loaded; both end
 * in readMap().
 */
#include "map/LayerMap.h"

#include "app/Create.h"
#include "app/globals_data.h"
#include "engine/core/log.h"
#include "map/GameVariable.h"

using engine::tilemap::MapObject;
using engine::tilemap::Properties;
using engine::tilemap::TileMap;

ObjItem* ObjItem::create() {
    auto* item = new ObjItem();
    item->autorelease();
    return item;
}

ObjType* ObjType::create() {
    auto* item = new ObjType();
    item->autorelease();
    return item;
}

GameVariable* GameVariable::getInstance() {
    // Created on the first call and never deleted, so the pointer can be used until the process
    // ends.
    static GameVariable* instance = new GameVariable();
    return instance;
}

LayerMap* LayerMap::create(int a, int b) {
    auto* layer = createWithInit<LayerMap>();
    // Both arguments are ignored by initMap; the level has to be set in GlobalsData::_curLevel
    // beforehand.
    if (!layer || !layer->initMap(a, b)) return nullptr;
    return layer;
}

LayerMap* LayerMap::createWithTileMap(TileMap* map) {
    auto* layer = createWithInit<LayerMap>();
    if (!layer || !map) return nullptr;
    layer->readMap(map);
    return layer;
}

std::string LayerMap::mapFileForLevel(int level) {
    // Unsigned on purpose: the prologue (-1) and anything past the last
    // level read the prologue map.
    auto l = static_cast<unsigned>(level);
    if (l > 35) return "tg1/shiwan.tmx";
    // Six levels to a group, counted from 0: level 13 reads "tg1/21.tmx" and level 35, the last,
    // "tg1/55.tmx".
    return "tg1/" + std::to_string(l / 6) + std::to_string(l % 6) + ".tmx";
}

bool LayerMap::init() {
    if (!LayerBase::init()) return false;
    initData();
    initView();
    return true;
}

void LayerMap::initData() {
    // Never shown and never touched.
    setVisible(false);
}

bool LayerMap::initMap(int, int) {
    std::string file = mapFileForLevel(GlobalsData::_curLevel);
    TileMap* map = TileMap::create(file);
    if (!map) {
        engine::logError("level map %s could not be read", file.c_str());
        return false;
    }
    readMap(map);
    return true;
}

void LayerMap::readMap(TileMap* map) {
    _tileMap = map;
    // Emptied first, so reading another map does not add to the old records.
    _decorations.clear();
    _objects.clear();
    // Must be set before readTileLayers, which needs the height to flip the rows.
    _mapSize = map->getMapSizeInPixels();
    readTileLayers(map);
    readObjectGroups(map);
}

void LayerMap::readTileLayers(TileMap* map) {
    const float tileW = map->getTileSize().width;
    const float tileH = map->getTileSize().height;
    const float mapH = _mapSize.height;
    for (const auto& layer : map->getLayers()) {
        _curLayer = &layer;
        for (int x = 0; x < layer.width; ++x) {
            for (int y = 0; y < layer.height; ++y) {
                uint32_t gid = layer.gidAt(x, y);
                // In the tile map format, gid 0 is an empty cell.
                if (gid == 0) continue;
                auto* rec = ObjType::create();
                rec->setOrderZ(layer.zOrder);
                rec->setPX(float(x) * tileW);
                // Map rows count down from the top, while records measure up from the bottom to
                // the tile's lower edge. With a height of 640 and tiles of 32, row 0 gives 608 and
                // row 19 gives 0.
                rec->setPY(mapH - float(y) * tileH - tileH);
                if (const auto* set = map->getTileSetForGid(gid)) {
                    // A tile set without a picture of its own has one for each tile, so the
                    // picture is then looked up by gid.
                    const auto* image = set->image.source.empty() ? map->getImageForGid(gid) : &set->image;
                    if (image) {
                        rec->setImgName(image->source);
                        rec->setPWidth(image->size.width);
                        rec->setPHeight(image->size.height);
                    }
                }
                // Tiles without properties keep the ObjType defaults for these fields.
                if (const Properties* props = map->getPropertiesForGid(gid)) {
                    rec->setType(props->getInt("0type"));
                    rec->setLay(props->getInt("1layer"));
                    rec->setClearing(props->getInt("2clearing"));
                }
                _decorations.pushBack(rec);
            }
        }
    }
    _curLayer = nullptr;
}

void LayerMap::readObjectGroups(TileMap* map) {
    for (const auto& group : map->getObjectGroups()) {
        // Case-sensitive: "zsTrees" holds decorations, "Zs" does not.
        const bool decorations = group.name.compare(0, 2, "zs") == 0;
        for (const auto& object : group.objects) {
            if (decorations)
                readDecorationObject(object);
            else
                readObjectRecord(group.name, object);
        }
    }
}

void LayerMap::readDecorationObject(const MapObject& object) {
    const Properties& p = object.properties;
    auto* rec = ObjType::create();
    // Decorations stand on the top edge of their rectangle.
    rec->setPX(object.x);
    rec->setPY(object.y + object.height);
    rec->setPWidth(object.width);
    rec->setPHeight(object.height);
    rec->setType(p.getInt("0type"));
    rec->setLay(p.getInt("1layer"));
    rec->setClearing(p.getInt("2clearing"));
    // Type 2 reads its own three values and then falls through to share the animation fields of
    // type 1. The number in a key is part of its name: the same setting is "4fanxiang" for type 0
    // but "5fanxiang" for types 1 and 2. Other types are still recorded, with the common fields
    // only.
    switch (rec->getType()) {
        case 0:
            rec->setImgName("tg1/" + p.getString("3name"));
            rec->setFanXiang(p.getInt("4fanxiang"));
            break;
        case 2:
            rec->setHP(p.getInt("7hp"));
            rec->setMoney(p.getInt("8money"));
            rec->setGoods(p.getInt("9goods"));
            [[fallthrough]];
        case 1:
            rec->setAnimName(p.getString("3filename"));
            rec->setListName(p.getString("4listname"));
            rec->setFanXiang(p.getInt("5fanxiang"));
            rec->setSuoFang(p.getFloat("6suofang"));
            break;
        default:
            break;
    }
    _decorations.pushBack(rec);
}

void LayerMap::readObjectRecord(const std::string& layerName, const MapObject& object) {
    const Properties& p = object.properties;
    // Settings leave no record behind, so this returns before an ObjItem is made.
    if (layerName == "all") {
        readLevelSettings(p);
        return;
    }
    auto* rec = ObjItem::create();
    rec->setPX(object.x);
    rec->setPY(object.y);
    rec->setPWidth(object.width);
    rec->setPHeight(object.height);
    // The default of -1 keeps an object without a script apart from one whose script type or id is
    // 0.
    rec->setScriptType(p.getInt("z0scripttype", -1));
    rec->setScriptId(p.getInt("z1scriptid", -1));
    // Group names must match exactly. Any name not listed here gets class 8 and only the common
    // fields.
    if (layerName == "hero") {
        rec->setClassId(0);
    } else if (layerName == "enemy") {
        rec->setClassId(3);
        rec->setFieldId(p.getInt("0field"));
        // For enemies the wave is stored as the type; bosses below have a separate wave field.
        rec->setType(p.getInt("1wave"));
        rec->setId0(p.getInt("2id"));
        rec->setNum0(p.getInt("2num"));
        rec->setId1(p.getInt("3id"));
        rec->setNum1(p.getInt("3num"));
        rec->setId2(p.getInt("4id"));
        rec->setNum2(p.getInt("4num"));
        rec->setActivation(p.getFloat("5activation"));
    } else if (layerName == "field") {
        rec->setClassId(2);
        rec->setType(p.getInt("0type"));
    } else if (layerName == "boss") {
        rec->setClassId(4);
        rec->setType(p.getInt("0type"));
        rec->setWave(p.getInt("1wave"));
        rec->setFieldId(p.getInt("2field"));
        rec->setView(p.getFloat("3view"));
        rec->setViewFloat(p.getFloat("4viewfloat"));
        rec->setActivation(p.getFloat("5activation"));
        rec->setAttribute(p.getInt("6attribute"));
        rec->setLv(p.getInt("7lv"));
        rec->setSpeeds(p.getInt("8speed"));
        rec->setView2(p.getFloat("9view"));
        rec->setViewFloat2(p.getFloat("10viewfloat"));
        rec->setView3(p.getFloat("11view"));
        rec->setViewFloat3(p.getFloat("12viewfloat"));
        // Read as a float and then cut to a whole number, so 150.7 becomes 150.
        rec->setYunHp(static_cast<int>(p.getFloat("13yunhp")));
    } else {
        rec->setClassId(8);
    }
    _objects.pushBack(rec);
}

void LayerMap::readLevelSettings(const Properties& p) {
    // Every field is overwritten, so nothing from an earlier level is left. If the group holds
    // several objects, the last one read wins.
    auto* v = GameVariable::getInstance();
    v->setExp(p.getFloat("0exp"));
    v->setBjName(p.getString("1bj"));
    v->setMoneyNum(p.getInt("2money"));
    v->setMoneyPro(p.getFloat("3moneyPro"));
    v->setEqBoxId(p.getInt("4equip"));
    v->setEqBoxPro(p.getFloat("5equipPro"));
    v->setEqMaxNum(p.getInt("6equipNum"));
    v->setGoodsBoxId(p.getInt("7goods"));
    v->setGoodsBoxPro(p.getFloat("8goodsPro"));
}
