/*
 * Turns the JSON design tables into maps of typed rows keyed by id and answers lookups on them.
 * Loading runs one table at a time through a single shared document: a read method parses its file
 * into doc_, and the matching fill method copies the rows out before the next read overwrites it.
 * Bad input is logged and degraded rather than fatal: an unusable file yields no rows, a bad row
 * is skipped, and a missing or mistyped value becomes a default. The maps own the rows, so a
 * pointer from a lookup lives no longer than its row.
 */
#include "data/ReadData.h"

#include <rapidjson/error/en.h>

#include <cstdlib>

#include "engine/core/file_system.h"
#include "engine/core/log.h"

namespace {

// Owned here: created by the first getInstance() and released by destroyInstance().
ReadData* g_instance = nullptr;

// atoi on a piece that is not NUL-terminated in the source text.
int atoiPiece(const std::string& piece) { return static_cast<int>(std::strtol(piece.c_str(), nullptr, 10)); }

// The table is const but the row it returns is not, so a write through the pointer changes the
// shared table for later lookups.
template <class T>
T* findIn(const std::map<int, std::unique_ptr<T>>& table, int id) {
    // find() rather than operator[], which would insert a null row for an unknown id and distort
    // the row counts.
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second.get();
}

}  // namespace

int SceneData::getLevelForWaveType(int type) const {
    switch (type) {
        case 0:
            return lv0;
        case 1:
            return lv1;
        case 2:
            return lv2;
        case 3:
            return lv3;
        case 4:
            return lv4;
        case 5:
            return lv5;
        // A level of 0 can also come from a row that lacks the key, so callers can't tell an
        // unknown type from an absent value.
        default:
            return 0;
    }
}

ReadData* ReadData::getInstance() {
    if (!g_instance) {
        // The pointer is set before loadAll() runs, so a getInstance() call made during loading
        // gets this same, partly filled object instead of starting a second load.
        g_instance = new ReadData();
        g_instance->loadAll();
    }
    return g_instance;
}

// Frees the rows along with the maps, so pointers obtained from earlier lookups must be dropped
// first. Calling it with no instance does nothing.
void ReadData::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

// No fill looks at another table, so the order of these calls carries no dependency. What matters
// is that a table is filled before the next read replaces the document.
void ReadData::loadAll() {
    readPerson();
    readEquips();
    readSkills();
    readGoods();
    readBoxs();
    readDropOut();
    readEvaluate();
    readSceneData();
    readPondData();
    readTaskData();
    // The document is only a loading buffer.
    doc_.SetArray();
}

bool ReadData::readandCreat(const std::string& path) {
    auto text = engine::FileSystem::instance().getStringFromFile(path);
    if (!text) {
        engine::logError("data table %s is missing or unreadable; its table stays empty", path.c_str());
        // Without this reset the document would still hold the previous table, and a fill run
        // afterwards would read those rows as its own.
        doc_.SetArray();
        return false;
    }
    return parseDocument(text->data(), text->size(), path);
}

bool ReadData::parseDocument(const char* data, size_t size, const std::string& what) {
    if (size == 0) {
        engine::logError("data table %s is empty; its table stays empty", what.c_str());
        doc_.SetArray();
        return false;
    }
    // A UTF-8 byte-order mark from a text editor is not part of the JSON.
    if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF &&
        static_cast<unsigned char>(data[1]) == 0xBB && static_cast<unsigned char>(data[2]) == 0xBF) {
        // A file holding nothing but the mark passes the size check above, reaches the parser with
        // length 0 and is rejected there as an empty document.
        data += 3;
        size -= 3;
    }
    // The explicit length means the text needs no terminating NUL. This is not an in-situ parse:
    // strings are copied into the document, so the caller's buffer may go away once this returns.
    doc_.Parse(data, size);
    if (doc_.HasParseError()) {
        engine::logError("data table %s is not valid JSON (%s at offset %zu); its table stays empty",
                         what.c_str(), rapidjson::GetParseError_En(doc_.GetParseError()),
                         doc_.GetErrorOffset());
        doc_.SetArray();
        return false;
    }
    // Valid JSON with an object or a plain value at the root ends here, because the row readers
    // address elements by index.
    if (!doc_.IsArray()) {
        engine::logError("data table %s: the root is not an array; its table stays empty", what.c_str());
        doc_.SetArray();
        return false;
    }
    return true;
}

// Expects a row in 0..getRowCount()-1, since the index is not checked here. The file name serves
// the log line alone.
bool ReadData::rowIsObject(int row, const char* file) const {
    if (doc_[static_cast<rapidjson::SizeType>(row)].IsObject()) return true;
    engine::logWarning("%s row %d is not an object; row skipped", file, row);
    return false;
}

// A newly created document is null rather than an array, hence the type test before Size().
int ReadData::getRowCount() const { return doc_.IsArray() ? static_cast<int>(doc_.Size()) : 0; }

// The common gate of the typed readers: a bad row, a non-object row and a missing key all come
// back as nullptr. A key that is present with JSON null gives a non-null pointer, which the
// readers' type tests then turn into their default. The pointer is valid until the document
// changes.
const rapidjson::Value* ReadData::rowAt(int row, const char* key) const {
    // The negative test has to precede the cast, because SizeType is unsigned and -1 would become
    // a huge index.
    if (!doc_.IsArray() || row < 0 || static_cast<rapidjson::SizeType>(row) >= doc_.Size()) return nullptr;
    const rapidjson::Value& r = doc_[static_cast<rapidjson::SizeType>(row)];
    if (!r.IsObject()) return nullptr;
    // HasMember() comes first because operator[] on an absent key is an assertion failure in
    // RapidJSON, not a null result.
    return r.HasMember(key) ? &r[key] : nullptr;
}

// Tests run from the narrowest type to the widest, and values beyond int keep their low 32 bits:
// 4294967295 fits unsigned and becomes -1, while 4294967297 needs 64 bits and becomes 1. Strings,
// booleans and null read as 0, the same as a missing key.
int ReadData::getJsonKeyInt(int row, const char* key) const {
    const rapidjson::Value* v = rowAt(row, key);
    if (!v) return 0;
    // Only JSON integers count; a fractional number (even 2.0) reads as 0.
    if (v->IsInt()) return v->GetInt();
    if (v->IsUint()) return static_cast<int>(v->GetUint());
    if (v->IsInt64()) return static_cast<int>(static_cast<uint32_t>(v->GetInt64()));
    if (v->IsUint64()) return static_cast<int>(static_cast<uint32_t>(v->GetUint64()));
    return 0;
}

// Differs from getJsonKeyInt() in its default: a missing, fractional or non-numeric value gives
// -1, so a stored 0 stays distinguishable from no value. A stored -1 is not.
int ReadData::getJsonKeyIntBreakLose1(int row, const char* key) const {
    const rapidjson::Value* v = rowAt(row, key);
    if (!v || !(v->IsInt() || v->IsUint() || v->IsInt64() || v->IsUint64())) return -1;
    return getJsonKeyInt(row, key);
}

// Accepts integers as well as fractions, so 5 and 5.0 both read as 5. A number written as a string
// gives 0.
float ReadData::getJsonKeyFloat(int row, const char* key) const {
    const rapidjson::Value* v = rowAt(row, key);
    return v && v->IsNumber() ? static_cast<float>(v->GetDouble()) : 0.f;
}

// A number is not converted to text: 12 without quotes reads as an empty string. Copying by length
// keeps characters after an embedded NUL.
std::string ReadData::getJsonKeyString(int row, const char* key) const {
    const rapidjson::Value* v = rowAt(row, key);
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

// For "3|7|12" the bars at 1 and 3 yield 3 and 7, then the rest from position 4 yields 12. An
// empty piece counts as 0, so "4||9" gives {4, 0, 9}. The last piece is pushed without needing a
// bar, so the result has at least one element.
std::vector<int> ReadData::splitIdList(const std::string& text) {
    std::vector<int> ids;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        if (bar == std::string::npos) {
            ids.push_back(atoiPiece(text.substr(start)));
            break;
        }
        ids.push_back(atoiPiece(text.substr(start, bar - start)));
        // After a trailing bar this equals the text's length, which substr() still accepts and
        // answers with an empty piece.
        start = bar + 1;
    }
    return ids;
}

// ---- the nine tables ----

void ReadData::readPerson() {
    // On failure the fill is skipped and the map is left as it was, not cleared.
    if (readandCreat("data/PersonData.json")) fillPerson();
}

void ReadData::fillPerson() {
    for (int i = 0, n = getRowCount(); i < n; ++i) {
        if (!rowIsObject(i, "data/PersonData.json")) continue;
        auto p = std::make_unique<Person>();
        p->leixing = getJsonKeyInt(i, "leixing");
        p->id = getJsonKeyInt(i, "id");
        p->life_a = getJsonKeyFloat(i, "life_a");
        p->life_b = getJsonKeyFloat(i, "life_b");
        p->life_c = getJsonKeyFloat(i, "life_c");
        p->att_a = getJsonKeyFloat(i, "att_a");
        p->att_b = getJsonKeyFloat(i, "att_b");
        p->fangyu_a = getJsonKeyFloat(i, "fangyu_a");
        p->fangyu_b = getJsonKeyFloat(i, "fangyu_b");
        p->baoji_a = getJsonKeyFloat(i, "baoji_a");
        p->baoji_b = getJsonKeyFloat(i, "baoji_b");
        p->speed = getJsonKeyFloat(i, "speed");
        p->view = getJsonKeyFloat(i, "view");
        p->viewfloat = getJsonKeyFloat(i, "viewfloat");
        p->chname = getJsonKeyString(i, "chname");
        p->imgname = getJsonKeyInt(i, "imgname");
        p->diesound = getJsonKeyString(i, "diesound");
        p->leixing2 = p->leixing;
        // The value indexes an array of three maps, so anything else must be stopped before the
        // store. A row without leixing reads as 0 and is therefore filed as a hero.
        if (p->leixing < 0 || p->leixing > 2) {
            engine::logWarning("data/PersonData.json row %d: leixing %d is not 0, 1 or 2; row skipped", i,
                               p->leixing);
            continue;
        }
        // The keys are copied out first because p is null once it has been moved into the map.
        int kind = p->leixing, id = p->id;
        // Assigning over an existing id frees the earlier row, so pointers to it become invalid.
        // Ids need be unique only within one kind.
        persons_[kind][id] = std::move(p);
    }
}

void ReadData::readEquips() {
    if (readandCreat("data/EquipsData.json")) fillEquips();
}

void ReadData::fillEquips() {
    for (int i = 0, n = getRowCount(); i < n; ++i) {
        if (!rowIsObject(i, "data/EquipsData.json")) continue;
        auto e = std::make_unique<Equip>();
        e->id = getJsonKeyInt(i, "id");
        e->gradelevel = getJsonKeyInt(i, "gradelevel");
        e->pipei = getJsonKeyInt(i, "pipei");
        e->name = getJsonKeyString(i, "name");
        e->bujian = getJsonKeyInt(i, "bujian");
        e->naili = getJsonKeyInt(i, "naili");
        e->att = getJsonKeyInt(i, "att");
        e->fangyu = getJsonKeyInt(i, "fangyu");
        e->baoji = getJsonKeyInt(i, "baoji");
        e->shuxing = getJsonKeyInt(i, "shuxing");
        e->jianshe = getJsonKeyInt(i, "jianshe");
        e->quanneng = getJsonKeyInt(i, "quanneng");
        e->jingtong = getJsonKeyInt(i, "jingtong");
        e->baoli = getJsonKeyInt(i, "baoli");
        e->huifu = getJsonKeyInt(i, "huifu");
        e->a = getJsonKeyInt(i, "a");
        e->a_num = getJsonKeyInt(i, "a_num");
        e->b = getJsonKeyInt(i, "b");
        e->b_num = getJsonKeyInt(i, "b_num");
        e->c = getJsonKeyInt(i, "c");
        e->c_num = getJsonKeyInt(i, "c_num");
        e->zhanli = getJsonKeyInt(i, "zhanli");
        e->shoujia = getJsonKeyInt(i, "shoujia");
        int id = e->id;
        // A row without a usable id is filed under 0 and replaces whatever row was there.
        equips_[id] = std::move(e);
    }
}

void ReadData::readSkills() {
    if (readandCreat("data/SkillsData.json")) fillSkills();
}

void ReadData::fillSkills() {
    for (int i = 0, n = getRowCount(); i < n; ++i) {
        if (!rowIsObject(i, "data/SkillsData.json")) continue;
        auto s = std::make_unique<Skill>();
        s->hero = getJsonKeyInt(i, "hero");
        s->id = getJsonKeyInt(i, "id");
        s->a = getJsonKeyFloat(i, "a");
        s->a1 = getJsonKeyFloat(i, "a1");
        s->b2 = getJsonKeyFloat(i, "b2");
        s->b1 = getJsonKeyFloat(i, "b1");
        s->miaoshu = getJsonKeyString(i, "miaoshu");
        // Same guard as for persons: hero selects one of three maps, and a missing hero counts as
        // 0.
        if (s->hero < 0 || s->hero > 2) {
            engine::logWarning("data/SkillsData.json row %d: hero %d is not 0, 1 or 2; row skipped", i,
                               s->hero);
            continue;
        }
        int hero = s->hero, id = s->id;
        skills_[hero][id] = std::move(s);
    }
}

void ReadData::readGoods() {
    if (readandCreat("data/GoodsData.json")) fillGoods();
}

void ReadData::fillGoods() {
    for (int i = 0, n = getRowCount(); i < n; ++i) {
        if (!rowIsObject(i, "data/GoodsData.json")) continue;
        auto g = std::make_unique<Goods>();
        g->id = getJsonKeyInt(i, "id");
        g->name = getJsonKeyString(i, "name");
        g->shuoming = getJsonKeyString(i, "shuoming");
        g->bujian = getJsonKeyInt(i, "bujian");
        g->shoujia = getJsonKeyInt(i, "shoujia");
        g->diaoluo = getJsonKeyInt(i, "diaoluo");
        g->num = getJsonKeyInt(i, "num");
        int id = g->id;
        goods_[id] = std::move(g);
    }
}

void ReadData::readBoxs() {
    if (readandCreat("data/BoxData.json")) fillBoxs();
}

void ReadData::fillBoxs() {
    for (int i = 0, n = getRowCount(); i < n; ++i) {
        if (!rowIsObject(i, "data/BoxData.json")) continue;
        auto b = std::make_unique<Box>();
        b->id = getJsonKeyInt(i, "id");
        // The ids must be one quoted string. A missing key, a bare number or a JSON array reads as
        // "" and so becomes the single id 0, not an empty list.
        b->bianhao = splitIdList(getJsonKeyString(i, "bianhao"));
        int id = b->id;
        boxes_[id] = std::move(b);
    }
}

void ReadData::readDropOut() {
    if (readandCreat("data/EquipDownData.json")) fillDropOut();
}

void ReadData::fillDropOut() {
    for (int i = 0, n = getRowCount(); i < n; ++i) {
        if (!rowIsObject(i, "data/EquipDownData.json")) continue;
        auto d = std::make_unique<Drop>();
        d->id = getJsonKeyInt(i, "id");
        // The lv fields and goodspro may be fractional. The remaining fields here go through the
        // integer reader, so writing equipnum as 2.0 would load it as 0.
        d->lv1 = getJsonKeyFloat(i, "lv1");
        d->lv2 = getJsonKeyFloat(i, "lv2");
        d->lv3 = getJsonKeyFloat(i, "lv3");
        d->lv4 = getJsonKeyFloat(i, "lv4");
        d->lv5 = getJsonKeyFloat(i, "lv5");
        d->xiangzi = getJsonKeyInt(i, "xiangzi");
        d->equipnum = getJsonKeyInt(i, "equipnum");
        d->goods = getJsonKeyInt(i, "goods");
        d->goodspro = getJsonKeyFloat(i, "goodspro");
        d->total1yuanbao = getJsonKeyInt(i, "total1yuanbao");
        d->total2id = getJsonKeyInt(i, "total2id");
        d->total3money = getJsonKeyInt(i, "total3money");
        d->add = getJsonKeyInt(i, "add");
        d->addlv = getJsonKeyInt(i, "addlv");
        int id = d->id;
        drops_[id] = std::move(d);
    }
}

void ReadData::readSceneData() {
    if (readandCreat("data/SceneData.json")) fillSceneData();
}

void ReadData::fillSceneData() {
    for (int i = 0, n = getRowCount(); i < n; ++i) {
        if (!rowIsObject(i, "data/SceneData.json")) continue;
        auto s = std::make_unique<SceneData>();
        // This table is keyed by sceneid; a row that carries just "id" would land under 0.
        s->sceneid = getJsonKeyInt(i, "sceneid");
        // Unlike the lv values of drops and ponds these are integers, so a fractional level loads
        // as 0.
        s->lv0 = getJsonKeyInt(i, "0lv");
        s->lv1 = getJsonKeyInt(i, "1lv");
        s->lv2 = getJsonKeyInt(i, "2lv");
        s->lv3 = getJsonKeyInt(i, "3lv");
        s->lv4 = getJsonKeyInt(i, "4lv");
        s->lv5 = getJsonKeyInt(i, "5lv");
        s->exp = getJsonKeyInt(i, "exp");
        s->money = getJsonKeyInt(i, "money");
        s->moneypro = getJsonKeyFloat(i, "moneypro");
        s->attribute = getJsonKeyInt(i, "attribute");
        int id = s->sceneid;
        scenes_[id] = std::move(s);
    }
}

void ReadData::readPondData() {
    if (readandCreat("data/luckData.json")) fillPondData();
}

void ReadData::fillPondData() {
    for (int i = 0, n = getRowCount(); i < n; ++i) {
        if (!rowIsObject(i, "data/luckData.json")) continue;
        auto p = std::make_unique<Pond>();
        p->id = getJsonKeyInt(i, "id");
        p->lv1 = getJsonKeyFloat(i, "lv1");
        p->lv2 = getJsonKeyFloat(i, "lv2");
        p->lv3 = getJsonKeyFloat(i, "lv3");
        p->lv4 = getJsonKeyFloat(i, "lv4");
        // Parsed as for boxes, so a pond without the key holds the single id 0.
        p->bianhao = splitIdList(getJsonKeyString(i, "bianhao"));
        int id = p->id;
        ponds_[id] = std::move(p);
    }
}

void ReadData::readTaskData() {
    if (readandCreat("data/TaskData.json")) fillTaskData();
}

void ReadData::fillTaskData() {
    for (int i = 0, n = getRowCount(); i < n; ++i) {
        if (!rowIsObject(i, "data/TaskData.json")) continue;
        auto t = std::make_unique<TaskData>();
        t->id = getJsonKeyInt(i, "id");
        t->name = getJsonKeyString(i, "name");
        t->describe0 = getJsonKeyString(i, "describe0");
        t->describe1 = getJsonKeyString(i, "describe1");
        t->yuanbao = getJsonKeyInt(i, "yuanbao");
        t->money = getJsonKeyInt(i, "money");
        // The one field read with the -1 default, which matches the struct's initial value and
        // leaves 0 usable as a real nameid.
        t->nameid = getJsonKeyIntBreakLose1(i, "nameid");
        t->num = getJsonKeyInt(i, "num");
        // A missing startnum loads as 0, which makes the task a one-time task.
        t->startnum = getJsonKeyInt(i, "startnum");
        t->lvnum = getJsonKeyInt(i, "lvnum");
        t->imgname = getJsonKeyInt(i, "imgname");
        int id = t->id;
        // A duplicate id shrinks the table: rows with ids 0, 1, 1 give a getTaskCount() of 2, with
        // the last row kept for id 1.
        taskData_[id] = std::move(t);
    }
}

// ---- lookups ----

Person* ReadData::getPerson(int leixing, int id) const {
    // Rejects a bad kind before it indexes the array; a caller sees the same nullptr as for an
    // unknown id.
    if (leixing < 0 || leixing > 2) return nullptr;
    return findIn(persons_[leixing], id);
}

size_t ReadData::getPersonCount(int leixing) const {
    // Counts stored rows, so skipped and replaced rows of the file are not included.
    return leixing < 0 || leixing > 2 ? 0 : persons_[leixing].size();
}

Equip* ReadData::getEquip(int id) const { return findIn(equips_, id); }

Skill* ReadData::getSkill(int hero, int id) const {
    // Skill ids are looked up per hero, so the same id may name a different skill for another
    // hero.
    if (hero < 0 || hero > 2) return nullptr;
    return findIn(skills_[hero], id);
}

Goods* ReadData::getGoods(int id) const { return findIn(goods_, id); }
Box* ReadData::getBox(int id) const { return findIn(boxes_, id); }
Drop* ReadData::getDrop(int id) const { return findIn(drops_, id); }
SceneData* ReadData::getSceneData(int id) const { return findIn(scenes_, id); }
Pond* ReadData::getPond(int id) const { return findIn(ponds_, id); }
TaskData* ReadData::getTaskData(int id) const { return findIn(taskData_, id); }
