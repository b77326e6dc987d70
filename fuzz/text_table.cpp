// Text-table reader on arbitrary bytes.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "data/TextTable.h"
#include "engine/core/log.h"

// Parses each input into a fresh map with log output dropped, and traps when a parse that reports
// failure has still put entries into the map; an accepted input only has to parse without
// crashing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogLevel(engine::LogLevel::Error);
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::map<std::string, std::string> table;
    bool ok = texttable::parse(reinterpret_cast<const char*>(data), size, &table, "fuzz");
    if (!ok && !table.empty()) __builtin_trap();  // a failed read leaves nothing behind
    return 0;
}
