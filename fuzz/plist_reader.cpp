// Feeds arbitrary bytes to the property-list reader, then walks whatever it
// accepted through every accessor and the atlas-frame reading paths: the
// reader must turn bad input into an empty value and a log line, never a
// crash or an out-of-bounds read.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/plist/plist.h"

namespace {

size_t walk(const engine::PlistValue& v, int depth) {
    size_t n = v.asString().size() + size_t(v.asInt() & 1) + size_t(v.asBool()) + size_t(v.asDouble() > 0);
    if (depth > 64) return n;
    for (const auto& e : v.array()) n += walk(e, depth + 1);
    for (const auto& [k, e] : v.dict()) n += k.size() + walk(e, depth + 1);
    n += v.at(v.size()).isNone() ? 1 : 0;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    bool ok = false;
    engine::PlistValue v =
        engine::parsePlist(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.plist", &ok);
    if (!ok && !v.isNone()) __builtin_trap();  // a failure must come back empty
    volatile size_t sink = walk(v, 0);
    // The lookups the atlas reader makes.
    const engine::PlistValue& frames = v["frames"];
    for (const auto& [name, entry] : frames.dict())
        sink = sink + entry["frame"].asString().size() + entry["rotated"].asBool() +
               entry["offset"].asString().size();
    sink = sink + v["metadata"]["textureFileName"].asString().size();
    (void)sink;
    return 0;
}
