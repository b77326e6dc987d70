/*
 * Serves text lookups from one parsed table held in a function-local static. lookup first settles
 * where the file is, then compares its status with the cached one and calls parse only when
 * something differs. The cache is shared without a lock, so calls must not overlap between
 * threads.
 */
#include "data/TextTable.h"

#include <sys/stat.h>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/plist/plist.h"

namespace texttable {
namespace {

// Holds a single file: switching between paths searches and parses again at each switch. The first
// fields identify the contents of `table`, the last three remember the search result.
struct Cache {
    std::string path;
    long long mtimeNs = -1;
    long long size = -1;
    unsigned long long device = 0, inode = 0;
    bool valid = false;
    std::map<std::string, std::string> table;
    // Where `requested` was last found, while the search paths stay as they
    // were at `searchRevision`.
    std::string requested;
    std::string found;
    unsigned searchRevision = 0;
};

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

bool parse(const char* data, size_t size, std::map<std::string, std::string>* out, const std::string& what) {
    out->clear();
    bool ok = false;
    engine::PlistValue root = engine::parsePlist(std::string_view(data, size), what, &ok);
    if (!ok) return false;
    if (!root.isDict()) {
        engine::logError("text table %s holds no property-list dictionary", what.c_str());
        return false;
    }
    // Nested arrays and dictionaries are skipped without a message; other values are stored as
    // strings.
    for (const auto& [key, value] : root.dict())
        if (!value.isArray() && !value.isDict()) (*out)[key] = value.asString();
    return true;
}

std::string lookup(const std::string& path, const std::string& key) {
    auto& fs = engine::FileSystem::instance();
    Cache& c = cache();
    struct stat st;
    bool statted = false;
    // The remembered place counts only for the same path and search revision, and this call also
    // fills `st` for the comparison below.
    if (!c.found.empty() && c.requested == path && c.searchRevision == fs.getSearchPathRevision())
        statted = ::stat(c.found.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (!statted) {
        // Not looked for yet, the search paths changed or the file went away:
        // search again.
        c.found.clear();
        std::string full = fs.fullPathForFilename(path);
        // `found` stays empty here, so the next call searches again. The parsed table is kept and
        // is reused if the same unchanged file reappears.
        if (full.empty() || ::stat(full.c_str(), &st) != 0) return "";
        c.requested = path;
        c.found = std::move(full);
        c.searchRevision = fs.getSearchPathRevision();
    }
    const std::string& full = c.found;
    long long mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    const auto device = static_cast<unsigned long long>(st.st_dev);
    const auto inode = static_cast<unsigned long long>(st.st_ino);
    // Device and inode catch a file swapped for another of equal size and time.
    if (!c.valid || c.path != full || c.mtimeNs != mtime || c.size != static_cast<long long>(st.st_size) ||
        c.device != device || c.inode != inode) {
        auto text = fs.getStringFromFile(full);
        c.table.clear();
        // An unreadable or malformed file leaves the table empty but is still recorded as valid
        // below, so it is not tried again until its status changes.
        if (text) parse(text->data(), text->size(), &c.table, path);
        c.path = full;
        c.mtimeNs = mtime;
        c.size = static_cast<long long>(st.st_size);
        c.device = device;
        c.inode = inode;
        c.valid = true;
    }
    auto it = c.table.find(key);
    return it == c.table.end() ? std::string() : it->second;
}

void clearCache() { cache() = Cache{}; }

}  // namespace texttable
