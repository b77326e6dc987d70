#pragma once
// Key/value settings store (bool, int, float, string) kept in one file in
// the writable directory. Every change is written through atomically: the
// whole store goes to a temporary file, which is flushed to disk and then
// renamed over the old one, so a crash mid-write never loses the previous
// state. An unreadable file is kept aside under a dated backup name and the
// store starts empty.

#include <map>
#include <string>

namespace engine {

class KeyValueStore {
public:
    static KeyValueStore& instance();

    bool getBoolForKey(const std::string& key, bool fallback = false) const;
    int getIntegerForKey(const std::string& key, int fallback = 0) const;
    float getFloatForKey(const std::string& key, float fallback = 0.f) const;
    std::string getStringForKey(const std::string& key, const std::string& fallback = "") const;
    bool hasKey(const std::string& key) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes now (set* already does; kept for callers that batch).
    bool flush();
    // Re-reads from the file at `path` ("" = default file in the writable
    // directory). Used at start-up and by tests simulating a restart.
    void load(const std::string& path = "");
    const std::string& getFilePath() const { return path_; }

private:
    void ensureLoaded() const;
    std::map<std::string, std::string> values_;
    std::string path_;
    mutable bool loaded_ = false;
};

}  // namespace engine
