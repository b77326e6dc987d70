/*
 * Collects named values in one process-wide map and joins them into a JSON object on request. The
 * setters turn each value into finished JSON text at once, so toJson() copies values unchanged and
 * quotes only the keys. The map is sorted, so the output order follows the keys and not the order
 * of the calls.
 */
#include "app/GameReport.h"

#include <cmath>
#include <cstdio>

namespace {
// Built on first use, so a setter also works while other static objects are still being
// constructed.
std::map<std::string, std::string>& store() {
    static std::map<std::string, std::string> values;
    return values;
}
}  // namespace

void GameReport::setString(const std::string& key, const std::string& value) { store()[key] = quote(value); }

void GameReport::setNumber(const std::string& key, double value) {
    if (!std::isfinite(value)) {
        store()[key] = "null";  // JSON has no NaN or infinity
        return;
    }
    // 17 significant digits let a double be read back exactly: 0.1 is stored as
    // 0.10000000000000001.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    store()[key] = buf;
}

void GameReport::setInt(const std::string& key, long long value) { store()[key] = std::to_string(value); }
void GameReport::setBool(const std::string& key, bool value) { store()[key] = value ? "true" : "false"; }
// Empty text becomes null, since a key without a value would break the whole object.
void GameReport::setJson(const std::string& key, const std::string& json) {
    store()[key] = json.empty() ? "null" : json;
}
void GameReport::remove(const std::string& key) { store().erase(key); }
void GameReport::clear() { store().clear(); }
const std::map<std::string, std::string>& GameReport::entries() { return store(); }

std::string GameReport::quote(const std::string& text) {
    std::string out = "\"";
    // Read as unsigned so that UTF-8 bytes from 0x80 up are not negative and do not land in the
    // control character branch; they are copied unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

std::string GameReport::toJson() {
    std::string out = "{";
    bool first = true;
    for (const auto& [k, v] : store()) {
        if (!first) out += ",";
        first = false;
        out += quote(k) + ":" + v;
    }
    out += "}";
    return out;
}
