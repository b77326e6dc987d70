#pragma once
// One decoration record of a level map: a static picture, an animated piece
// or a breakable piece, with the drawing layer that shows it (0 background,
// 1 foreground).

#include <string>

#include "map/ObjItem.h"

class ObjType : public engine::Ref {
public:
    static ObjType* create();

    JW_MAP_FIELD(float, PX, 0.f)
    JW_MAP_FIELD(float, PY, 0.f)
    JW_MAP_FIELD(float, PWidth, 0.f)
    JW_MAP_FIELD(float, PHeight, 0.f)
    JW_MAP_FIELD(std::string, ImgName, "")
    JW_MAP_FIELD(int, Type, 0)
    JW_MAP_FIELD(int, Lay, 0)
    JW_MAP_FIELD(int, Clearing, 0)
    JW_MAP_FIELD(std::string, AnimName, "")
    JW_MAP_FIELD(std::string, ListName, "")
    JW_MAP_FIELD(int, FanXiang, 0)
    JW_MAP_FIELD(float, SuoFang, 0.f)
    JW_MAP_FIELD(int, HP, 0)
    JW_MAP_FIELD(int, Money, 0)
    JW_MAP_FIELD(int, Goods, 0)
    JW_MAP_FIELD(int, OrderZ, 0)
    JW_MAP_FIELD(int, ScriptType, 0)
    JW_MAP_FIELD(int, ScriptId, 0)
};
