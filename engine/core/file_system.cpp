/*
 * Resolves names against a default path and an ordered list of search paths, reads and lists what
 * it finds, and provides the player's writable directory. Stored directories are either empty or
 * end in '/', so full paths are built by plain concatenation, and an empty default path means the
 * working directory. Lookups go to the disk each time; searchRevision_ only tells callers when
 * their own remembered results are stale. moveAside() and writeFileAtomically() use the given path
 * directly, without the search paths.
 */
#include "engine/core/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

// Folder name under the desktop data directory.
constexpr const char* kGameFolder = "journey-west";

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// "save" becomes "save/" and "save/" stays. Empty stays empty, since a lone "/" would mean the
// root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    // stat() follows symbolic links, so a link to a regular file counts and a dangling one does
    // not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates `dir` and its parents; true when it exists afterwards.
bool makeDirectories(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Decides the result by looking, because create_directories() also returns false when the
    // directory was already there.
    return isDirectory(dir);
}

}  // namespace

FileSystem& FileSystem::instance() {
    static FileSystem fs;
    return fs;
}

void FileSystem::setDefaultPath(const std::string& dir) {
    defaultPath_ = dir.empty() ? dir : withSlash(dir);
    ++searchRevision_;
}

void FileSystem::addSearchPath(const std::string& dir) {
    if (dir.empty()) return;
    std::string d = withSlash(dir);
    // Compared as text after the slash is added: "res" and "res/" are the same, "./res" is
    // another. A duplicate keeps its earlier place and leaves the revision alone.
    for (const auto& existing : searchPaths_)
        if (existing == d) return;
    searchPaths_.push_back(d);
    ++searchRevision_;
}

void FileSystem::setSearchPaths(const std::vector<std::string>& dirs) {
    searchPaths_.clear();
    // Raised here so that clearing the list with an empty argument also counts as a change.
    ++searchRevision_;
    for (const auto& d : dirs) addSearchPath(d);
}

// With default path "/game/" and search path "res/", "a.png" is tried as "/game/a.png", then
// "/game/res/a.png". A directory of that name does not match, and the search goes on.
std::string FileSystem::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolute(name)) return isRegularFile(name) ? name : "";
    // The default path itself comes first, then each search path in order.
    std::string candidate = defaultPath_ + name;
    if (isRegularFile(candidate)) return candidate;
    for (const auto& sp : searchPaths_) {
        std::string base = isAbsolute(sp) ? sp : defaultPath_ + sp;
        candidate = base + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileSystem::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileSystem::isDirectoryExist(const std::string& name) const {
    if (name.empty()) return false;
    if (isAbsolute(name)) return isDirectory(name);
    if (isDirectory(defaultPath_ + name)) return true;
    for (const auto& sp : searchPaths_) {
        std::string base = isAbsolute(sp) ? sp : defaultPath_ + sp;
        if (isDirectory(base + name)) return true;
    }
    return false;
}

std::optional<std::string> FileSystem::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // For an empty file this sets the fail bit of ss only, so the result is an empty string and
    // not nullopt.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

// Lists the first matching directory only and does not merge matches from several search paths.
// Subdirectories are included, the order is unspecified, and no match gives an empty list.
std::vector<std::string> FileSystem::listDirectory(const std::string& dir) const {
    std::vector<std::string> names;
    std::string found;
    if (isAbsolute(dir)) {
        if (isDirectory(dir)) found = dir;
    } else if (isDirectory(defaultPath_ + dir)) {
        found = defaultPath_ + dir;
    } else {
        for (const auto& sp : searchPaths_) {
            std::string base = isAbsolute(sp) ? sp : defaultPath_ + sp;
            if (isDirectory(base + dir)) {
                found = base + dir;
                break;
            }
        }
    }
    if (found.empty()) return names;
    std::error_code ec;
    // The error_code forms do not throw; an error ends the loop and the names gathered so far are
    // returned.
    for (auto it = std::filesystem::directory_iterator(found, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

std::string FileSystem::getWritablePath() const {
    if (writablePath_.empty()) {
        std::string base;
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // A relative XDG_DATA_HOME is ignored. With HOME=/home/u the result is
        // "/home/u/.local/share/journey-west/"; without HOME it starts at the working directory.
        if (xdg && isAbsolute(xdg)) {
            base = withSlash(xdg);
        } else {
            const char* home = std::getenv("HOME");
            base = withSlash(home && *home ? home : ".") + ".local/share/";
        }
        writablePath_ = base + kGameFolder + "/";
    }
    // Checked on each call, so a directory deleted meanwhile is created again. The path is
    // returned even when that fails.
    if (!isDirectory(writablePath_) && !makeDirectories(writablePath_))
        logError("cannot create the writable directory %s", writablePath_.c_str());
    return writablePath_;
}

void FileSystem::setWritablePath(const std::string& dir) {
    // An empty value makes the next getWritablePath() work out the default again.
    writablePath_ = dir.empty() ? dir : withSlash(dir);
}

std::string FileSystem::moveAside(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + ".broken-" + stamp;
    std::string target = base;
    struct stat st;
    // rename() would replace an existing file, so a free name is sought first: the base, then
    // "-1", "-2" and so on. lstat() makes even a dangling link count as taken.
    for (int n = 1; ::lstat(target.c_str(), &st) == 0; ++n) target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        logError("cannot move %s aside to %s: %s", path.c_str(), target.c_str(), std::strerror(errno));
        return "";
    }
    return target;
}

bool FileSystem::writeFileAtomically(const std::string& path, const std::string& data,
                                     const std::function<void()>& beforeRename) {
    // Placed beside the target so that both are on one file system, which rename() needs.
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        logError("cannot write %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // The call stands before "&& ok" so that it runs even after a failed step; fclose() in
    // particular must always run. fflush() comes before fsync(), which sees only what has left the
    // stdio buffer.
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        logError("cannot write %s: %s", tmp.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // At this point the temporary file is complete and closed while path still has its old
    // content.
    if (beforeRename) beforeRename();
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        logError("cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself is only durable once the directory entry is on disk.
    const size_t slash = path.find_last_of('/');
    std::string dir;
    // "save/a.dat" gives "save", "a.dat" gives "." and "/a.dat" gives "/".
    if (slash == std::string::npos)
        dir.assign(1, '.');
    else if (slash == 0)
        dir.assign(1, '/');
    else
        dir.assign(path, 0, slash);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    // The new data is already in place, so a directory that cannot be opened does not turn the
    // result into a failure.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

}  // namespace engine
