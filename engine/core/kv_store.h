#pragma once
// Key/value settings store (bool, int, float, string) kept in one file in
// the writable directory. Every change is written through atomically: the
// whole store goes to a temporary file, which is flushed to disk and then
// renamed over the old one, so a crash mid-write never loses the previous
// state. An unreadable file is kept aside under a dated backup name and the
// store starts empty.
//
// File format: one JSON object whose members are all strings, e.g.
//   {"levelpass0": "50", "z_isfirst": "false", "_heroexp0": "12.5"}
// Booleans are "true"/"false", integers decimal, floats printed with enough
// digits to read back the same float. The default file is "settings.json"
// in the writable directory.

#include <functional>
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
    // Groups several sets into one write: between beginBatch() and the
    // matching endBatch() changes stay in memory; endBatch() writes once if
    // anything changed. Batches nest.
    void beginBatch() { ++batchDepth_; }
    void endBatch();
    // Re-reads from the file at `path` ("" = default file in the writable
    // directory). Used at start-up and by tests simulating a restart.
    void load(const std::string& path = "");
    const std::string& getFilePath() const { return path_; }

    // Test hook: runs after the temporary file is on disk and before it is
    // renamed over the store (tests use it to simulate a crash there).
    void setBeforeRenameHook(std::function<void()> hook) { beforeRename_ = std::move(hook); }

private:
    void ensureLoaded() const;
    void loadFrom(const std::string& path) const;
    bool writeFile() const;
    mutable std::map<std::string, std::string> values_;
    mutable std::string path_;
    mutable bool loaded_ = false;
    std::function<void()> beforeRename_;
    int batchDepth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
