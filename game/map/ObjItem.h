#pragma once
// One object record of a level map: the hero start, a field, an enemy wave,
// a boss or an object of another layer. Waves also make these for each enemy
// they are about to bring out. Created with every field 0 or empty; the map
// reader fills them (and gives -1 to the script fields the map leaves out).

#include <string>

#include "engine/core/ref.h"

// A field with a getter and a setter named after it.
#define JW_MAP_FIELD(Type, Name, Init)                      \
public:                                                     \
    Type get##Name() const { return m_##Name; }             \
    void set##Name(const Type& value) { m_##Name = value; } \
                                                            \
private:                                                    \
    Type m_##Name = Init;

class ObjItem : public engine::Ref {
public:
    static ObjItem* create();

    JW_MAP_FIELD(int, ClassId, 0)
    JW_MAP_FIELD(float, PX, 0.f)
    JW_MAP_FIELD(float, PY, 0.f)
    JW_MAP_FIELD(float, PWidth, 0.f)
    JW_MAP_FIELD(float, PHeight, 0.f)
    JW_MAP_FIELD(int, Type, 0)
    JW_MAP_FIELD(int, FieldId, 0)
    JW_MAP_FIELD(int, Wave, 0)
    JW_MAP_FIELD(float, View, 0.f)
    JW_MAP_FIELD(float, ViewFloat, 0.f)
    JW_MAP_FIELD(float, Activation, 0.f)
    JW_MAP_FIELD(int, Attribute, 0)
    JW_MAP_FIELD(int, Lv, 0)
    JW_MAP_FIELD(int, Speeds, 0)
    JW_MAP_FIELD(std::string, ChName, "")
    JW_MAP_FIELD(int, HeadImageIndex, 0)
    JW_MAP_FIELD(float, View2, 0.f)
    JW_MAP_FIELD(float, ViewFloat2, 0.f)
    JW_MAP_FIELD(float, View3, 0.f)
    JW_MAP_FIELD(float, ViewFloat3, 0.f)
    JW_MAP_FIELD(int, YunHp, 0)
    JW_MAP_FIELD(int, Id0, 0)
    JW_MAP_FIELD(int, Id1, 0)
    JW_MAP_FIELD(int, Id2, 0)
    JW_MAP_FIELD(int, Num0, 0)
    JW_MAP_FIELD(int, Num1, 0)
    JW_MAP_FIELD(int, Num2, 0)
    JW_MAP_FIELD(int, ScriptType, 0)
    JW_MAP_FIELD(int, ScriptId, 0)
};
