// Table loader on arbitrary bytes: every one of the nine tables is filled
// from the same input, then every loaded record is looked up again.

#include <cstddef>
#include <cstdint>

#include "data/ReadData.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogLevel(engine::LogLevel::Error);
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    // A fresh instance per input; the files it would read at start-up are
    // absent, so only the fuzzed document fills the tables.
    ReadData::destroyInstance();
    ReadData* d = ReadData::getInstance();
    const char* text = reinterpret_cast<const char*>(data);
    if (d->parseDocument(text, size, "fuzz")) {
        d->fillPerson();
        d->fillEquips();
        d->fillSkills();
        d->fillGoods();
        d->fillBoxs();
        d->fillDropOut();
        d->fillSceneData();
        d->fillPondData();
        d->fillTaskData();
        for (int row = -1; row <= d->getRowCount(); ++row) {
            int id = d->getJsonKeyInt(row, "id");
            (void)d->getJsonKeyFloat(row, "lv1");
            (void)d->getJsonKeyString(row, "name");
            (void)d->getJsonKeyIntBreakLose1(row, "nameid");
            for (int k = -1; k <= 3; ++k) {
                (void)d->getPerson(k, id);
                (void)d->getSkill(k, id);
            }
            if (Box* b = d->getBox(id)) {
                if (b->bianhao.empty()) __builtin_trap();  // a list always has one element
            }
            (void)d->getEquip(id);
            (void)d->getGoods(id);
            (void)d->getDrop(id);
            (void)d->getSceneData(id);
            (void)d->getPond(id);
            (void)d->getTaskData(id);
        }
    }
    // The id-list splitter on the raw bytes too.
    std::string raw(text, size);
    if (ReadData::splitIdList(raw).empty()) __builtin_trap();
    return 0;
}
