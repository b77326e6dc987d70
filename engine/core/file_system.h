#pragma once
// Files with search paths. Relative names are looked up in each search path
// in order (the default path first, then the ones added); absolute names are
// used as they are. The writable directory holds the player's files.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileSystem {
public:
    static FileSystem& instance();

    // The default path (searched first); normally the folder the game runs
    // from. Tests point it at a fixture folder.
    void setDefaultPath(const std::string& dir);
    const std::string& getDefaultPath() const { return defaultPath_; }
    // Appends a search path; relative ones resolve against the default path.
    void addSearchPath(const std::string& dir);
    void setSearchPaths(const std::vector<std::string>& dirs);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Grows whenever the default path or the search paths change, so callers
    // that remember resolved names know when to forget them.
    unsigned getSearchPathRevision() const { return searchRevision_; }

    // Full path of the first existing match, or "" when none exists.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& name) const;
    // Whole-file read; nullopt when the file is missing or unreadable.
    std::optional<std::string> getStringFromFile(const std::string& name) const;
    // Names (not paths) in a directory found through the search paths.
    std::vector<std::string> listDirectory(const std::string& dir) const;

    // The player's writable directory, with a trailing '/'. On desktop an XDG
    // data directory ($XDG_DATA_HOME or ~/.local/share, then the game's
    // folder); tests and the --data-dir flag override it. Created on demand.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    // Keeps an unreadable player file aside instead of losing it: renames
    // `path` to "<path>.broken-YYYYMMDD-HHMMSS" (local time; a "-N" suffix
    // when that name is taken). Returns the new path, "" on failure.
    static std::string moveAside(const std::string& path);
    // Writes `data` to `path` so that a crash at any instant leaves either
    // the old or the new file: temporary file, flush + fsync, rename over
    // the old one, fsync of the directory. `beforeRename` (may be empty)
    // runs between the fsync and the rename.
    static bool writeFileAtomically(const std::string& path, const std::string& data,
                                    const std::function<void()>& beforeRename = {});

private:
    std::string defaultPath_;
    std::vector<std::string> searchPaths_;
    unsigned searchRevision_ = 0;
    mutable std::string writablePath_;
};

}  // namespace engine
