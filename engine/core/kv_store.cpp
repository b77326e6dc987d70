/*
 * Holds the settings in memory as a map from key to text and converts to bool, int or float only
 * when a getter asks. The first getter, setter or flush() loads the file through ensureLoaded(),
 * and load() replaces the contents later on. Typed setters turn the value into text and go through
 * setStringForKey(), which writes the whole map or, inside a batch, marks it dirty for endBatch().
 * Loading happens within const getters, which is why the map, path and loaded flag are mutable.
 */
#include "engine/core/kv_store.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/file_system.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kDefaultFile = "settings.json";

// Succeeds only when strtoll reads to the end of the text: for "12.5" it stops at the point, so
// the result is false and *out stays untouched.
bool parseInt(const std::string& text, int* out) {
    if (text.empty()) return false;
    // strtoll sets errno on a range error but does not clear it, so a stale value would otherwise
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    *out = static_cast<int>(v);
    return true;
}

bool parseFloat(const std::string& text, float* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (*end != '\0') return false;
    *out = v;
    return true;
}

}  // namespace

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    return store;
}

void KeyValueStore::ensureLoaded() const {
    if (loaded_) return;
    loadFrom(path_.empty() ? FileSystem::instance().getWritablePath() + kDefaultFile : path_);
}

void KeyValueStore::load(const std::string& path) {
    loadFrom(path.empty() ? FileSystem::instance().getWritablePath() + kDefaultFile : path);
}

void KeyValueStore::loadFrom(const std::string& path) const {
    // Set before any early return, so a missing or broken file is tried once and not again on
    // every getter.
    loaded_ = true;
    path_ = path;
    // Changes held only in memory, such as those of an open batch, are dropped here.
    values_.clear();

    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return;  // no file yet: a fresh store

    std::string text;
    bool readOk = false;
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream ss;
            ss << in.rdbuf();
            readOk = !in.bad();
            text = ss.str();
        }
    }
    std::string problem;
    rapidjson::Document doc;
    if (!readOk) {
        problem = "cannot be read";
    } else {
        doc.Parse(text.data(), text.size());
        if (doc.HasParseError())
            problem = std::string("is not valid JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) +
                      " at offset " + std::to_string(doc.GetErrorOffset()) + ")";
        else if (!doc.IsObject())
            problem = "is not a JSON object";
    }
    if (problem.empty()) {
        // Indexed walk: iterator comparisons of this JSON library are
        // ambiguous under C++20 for some compilers.
        for (rapidjson::SizeType i = 0, n = doc.MemberCount(); i < n; ++i) {
            const auto& member = *(doc.MemberBegin() + i);
            std::string key(member.name.GetString(), member.name.GetStringLength());
            const auto& v = member.value;
            if (v.IsString()) {
                values_[key] = std::string(v.GetString(), v.GetStringLength());
            } else if (v.IsBool()) {
                // Plain JSON booleans and numbers become the text a setter would have stored, so
                // the getters deal with one form only.
                values_[key] = v.GetBool() ? "true" : "false";
            } else if (v.IsInt()) {
                values_[key] = std::to_string(v.GetInt());
            } else if (v.IsNumber()) {
                char buf[32];
                // Nine significant digits restore any finite float. A file value of 3000000000
                // does not fit an int, so it lands here and is kept as "3e+09".
                std::snprintf(buf, sizeof buf, "%.9g", static_cast<float>(v.GetDouble()));
                values_[key] = buf;
            }
            // Other kinds (arrays, objects, null) are not ours; skip them.
        }
        return;
    }
    // The bad file must move away before anything is set, because the next write replaces what is
    // at path_.
    std::string aside = FileSystem::moveAside(path);
    if (aside.empty())
        logError("settings file %s %s and could not be moved aside; starting with empty settings",
                 path.c_str(), problem.c_str());
    else
        logError("settings file %s %s; kept it as %s and starting with empty settings", path.c_str(),
                 problem.c_str(), aside.c_str());
}

// Writes every value as a JSON string, even one read as a number. Arrays, objects and nulls
// skipped by the load are not in the map, so they vanish from the file here.
bool KeyValueStore::writeFile() const {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    for (const auto& [k, v] : values_) {
        w.Key(k.data(), static_cast<rapidjson::SizeType>(k.size()));
        w.String(v.data(), static_cast<rapidjson::SizeType>(v.size()));
    }
    w.EndObject();
    std::string data(buf.GetString(), buf.GetSize());
    data.push_back('\n');
    return FileSystem::writeFileAtomically(path_, data, beforeRename_);
}

bool KeyValueStore::hasKey(const std::string& key) const {
    ensureLoaded();
    return values_.count(key) != 0;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool fallback) const {
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    // A number also counts as a bool: "0" gives false and "7" true, while "yes" or "0.5" gives the
    // fallback.
    int n = 0;
    return parseInt(it->second, &n) ? n != 0 : fallback;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int fallback) const {
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    int n = 0;
    if (parseInt(it->second, &n)) return n;
    // Text such as "12.5" fails as an integer, is read as a float and then cut towards zero to 12.
    float f = 0.f;
    if (parseFloat(it->second, &f)) return static_cast<int>(f);
    return fallback;
}

float KeyValueStore::getFloatForKey(const std::string& key, float fallback) const {
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    float f = 0.f;
    return parseFloat(it->second, &f) ? f : fallback;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& fallback) const {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    setStringForKey(key, value ? "true" : "false");
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    setStringForKey(key, std::to_string(value));
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", value);
    setStringForKey(key, buf);
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    ensureLoaded();
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;  // nothing new to make durable
    values_[key] = value;
    if (batchDepth_ > 0)
        dirty_ = true;
    else
        writeFile();
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    ensureLoaded();
    if (!values_.erase(key)) return;
    if (batchDepth_ > 0)
        dirty_ = true;
    else
        writeFile();
}

void KeyValueStore::endBatch() {
    if (batchDepth_ == 0) return;
    // With two nested batches the first endBatch() lowers the depth from 2 to 1 and writes
    // nothing; the second reaches 0 and writes if something changed.
    if (--batchDepth_ == 0 && dirty_) {
        dirty_ = false;
        writeFile();
    }
}

bool KeyValueStore::flush() {
    ensureLoaded();
    // Works inside a batch too; the closing endBatch() then writes only if something changed after
    // this.
    dirty_ = false;
    return writeFile();
}

}  // namespace engine
