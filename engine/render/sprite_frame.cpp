/*
 * Keeps named pieces of textures and fills that store from plist lists. Loading resolves the
 * list's path, finds its texture, checks each entry against the texture's bounds and registers a
 * frame for each valid one. The cache holds two linked records: frames by name, each with a
 * reference of its own, and the names that came from each loaded list, keyed by full path. The
 * second record lets a list be skipped when already loaded and removed as a whole, so bulk
 * removals by texture or by use also update it.
 */
#include "engine/render/sprite_frame.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/plist/plist.h"
#include "engine/render/texture.h"

namespace engine {

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    Texture* t = TextureCache::instance().addImage(textureFile);
    if (!t) return nullptr;
    return createWithTexture(t, rect);
}

// A null texture is accepted, as when a sprite without one describes itself. An original size with
// a zero or negative side means untrimmed and becomes the rect's size.
SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                            Size originalSize) {
    auto* f = new SpriteFrame();
    f->setTexture(texture);
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    f->autorelease();
    return f;
}

// Retaining first keeps the texture alive when it is set again on a frame that holds its last
// reference.
void SpriteFrame::setTexture(Texture* texture) {
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(texture_, rect_, rotated_, offset_, originalSize_);
}

// ---------------------------------------------------------------------------

namespace {

// Reads the numbers of "{{x,y},{w,h}}", "{x,y}" and the like, in order.
bool readNumbers(const std::string& text, float* out, int count) {
    const char* p = text.c_str();
    int n = 0;
    while (*p && n < count) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            double v = std::strtod(p, &end);
            // A lone sign or dot starts like a number but converts to nothing; without this test p
            // would not advance and the loop would not end.
            if (end == p) return false;
            // strtod also accepts forms such as "-inf" and overflows to infinity, so those are
            // refused along with values beyond a million either way.
            if (!std::isfinite(v) || std::fabs(v) > 1.0e6) return false;
            out[n++] = float(v);
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
        } else {
            return false;
        }
    }
    return n == count;
}

// Keeps the trailing slash so that a file name can be appended directly: "ui/icons.plist" gives
// "ui/", and a path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    // Created on first use and not deleted, so no destructor of the cache runs at exit.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return *cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    return addSpriteFramesWithFile(plistPath, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, const std::string& textureFile) {
    std::string full = FileSystem::instance().fullPathForFilename(plistPath);
    if (full.empty()) {
        logError("sprite frames %s: file not found", plistPath.c_str());
        return false;
    }
    // Tested before the plist and texture are read, so loading a list again costs just the path
    // lookup. The texture argument has no effect then.
    if (loadedFiles_.count(full)) return true;
    std::string picture = textureFile;
    if (picture.empty()) {
        bool ok = false;
        PlistValue root = readPlistFile(full, &ok);
        if (!ok) return false;
        std::string name = root["metadata"]["textureFileName"].asString();
        if (!name.empty()) {
            // A name starting with a slash is used as it stands; others are taken relative to the
            // list's folder. For a list at /data/ui/icons.plist, "a.png" becomes /data/ui/a.png,
            // and with no name given the picture is /data/ui/icons.png.
            picture = name[0] == '/' ? name : folderOf(full) + name;
        } else {
            auto dot = full.find_last_of('.');
            picture = (dot == std::string::npos ? full : full.substr(0, dot)) + ".png";
        }
    }
    Texture* texture = TextureCache::instance().addImage(picture);
    if (!texture) {
        logError("sprite frames %s: texture %s cannot be loaded", plistPath.c_str(), picture.c_str());
        return false;
    }
    return addSpriteFramesWithFile(full, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, Texture* texture) {
    if (!texture) {
        logError("sprite frames %s: no texture", plistPath.c_str());
        return false;
    }
    std::string full = FileSystem::instance().fullPathForFilename(plistPath);
    if (full.empty()) {
        logError("sprite frames %s: file not found", plistPath.c_str());
        return false;
    }
    if (loadedFiles_.count(full)) return true;
    bool ok = false;
    PlistValue root = readPlistFile(full, &ok);
    if (!ok) return false;
    const PlistValue& frames = root["frames"];
    if (!frames.isDict()) {
        logError("sprite frames %s: no \"frames\" dictionary", plistPath.c_str());
        return false;
    }
    const float tw = float(texture->getPixelWidth()), th = float(texture->getPixelHeight());
    std::vector<std::string> names;
    int skipped = 0;
    for (const auto& [name, entry] : frames.dict()) {
        // The zeros serve entries without these keys: no offset leaves the piece centred, and a
        // zero source size makes createWithTexture use the rect's size.
        float r[4], off[2] = {0, 0}, src[2] = {0, 0};
        if (!entry.isDict() || !readNumbers(entry["frame"].asString(), r, 4)) {
            logError("sprite frames %s: frame \"%s\" has no valid \"frame\" {{x,y},{w,h}}", plistPath.c_str(),
                     name.c_str());
            ++skipped;
            continue;
        }
        bool rotated = entry["rotated"].asBool(false);
        if (entry.contains("offset") && !readNumbers(entry["offset"].asString(), off, 2)) {
            logError("sprite frames %s: frame \"%s\" has a bad \"offset\"", plistPath.c_str(), name.c_str());
            ++skipped;
            continue;
        }
        if (entry.contains("sourceSize") && !readNumbers(entry["sourceSize"].asString(), src, 2)) {
            logError("sprite frames %s: frame \"%s\" has a bad \"sourceSize\"", plistPath.c_str(),
                     name.c_str());
            ++skipped;
            continue;
        }
        // The piece occupies w x h in the picture, or h x w when turned.
        float occW = rotated ? r[3] : r[2], occH = rotated ? r[2] : r[3];
        // On a 64x64 texture, {{10,20},{30,50}} fits when turned, ending at 10 + 50 = 60 and 20 +
        // 30 = 50, but not upright, where it would end at 20 + 50 = 70.
        if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + occW > tw || r[1] + occH > th) {
            logError("sprite frames %s: frame \"%s\" lies outside its %dx%d texture", plistPath.c_str(),
                     name.c_str(), texture->getPixelWidth(), texture->getPixelHeight());
            ++skipped;
            continue;
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(r[0], r[1], r[2], r[3]), rotated,
                                                            Vec2(off[0], off[1]), Size(src[0], src[1]));
        addSpriteFrame(frame, name);
        names.push_back(name);
    }
    // The list is recorded even when entries were skipped. A false result after this point means
    // that some frames are absent, while the valid ones are ready for use.
    loadedFiles_[full] = std::move(names);
    return skipped == 0;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistPath) const {
    std::string full = FileSystem::instance().fullPathForFilename(plistPath);
    return !full.empty() && loadedFiles_.count(full) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // The cache's own reference is taken before an older frame of that name is released, so adding
    // the same frame again cannot destroy it.
    frame->retain();
    auto [it, inserted] = frames_.try_emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

// The frame is returned without an added reference; a caller that keeps it beyond its removal from
// the cache must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    it->second->release();
    frames_.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    std::string full = FileSystem::instance().fullPathForFilename(plistPath);
    // When the path no longer resolves, the given text is tried as the key, which still matches if
    // the caller passes the full path.
    auto it = loadedFiles_.find(full.empty() ? plistPath : full);
    if (it == loadedFiles_.end()) return;
    // Removing by name changes frames_ alone, so the iterator into loadedFiles_ stays valid until
    // the erase below.
    for (const auto& name : it->second) removeSpriteFrameByName(name);
    loadedFiles_.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture* texture) {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // The pointer is just compared, not followed, so it does not matter if releasing a frame
        // drops the texture's last reference.
        if (it->second->getTexture() == texture) {
            it->second->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    // A list that lost frames counts as not loaded, so adding it again
    // restores them.
    for (auto it = loadedFiles_.begin(); it != loadedFiles_.end();) {
        bool all = true;
        // One lost name is enough: a list of three frames that lost one is forgotten, while its
        // other two stay available by name.
        for (const auto& n : it->second) all = all && frames_.count(n);
        it = all ? std::next(it) : loadedFiles_.erase(it);
    }
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    bool removed = false;
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 means that the cache is the sole holder. Sprites keep the texture and not
        // the frame, so a frame being shown can go without changing the sprite.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = frames_.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // With nothing removed, no list can have lost a frame through this call, so the scan is
    // skipped.
    if (!removed) return;
    for (auto it = loadedFiles_.begin(); it != loadedFiles_.end();) {
        bool all = true;
        for (const auto& n : it->second) all = all && frames_.count(n);
        it = all ? std::next(it) : loadedFiles_.erase(it);
    }
}

void SpriteFrameCache::removeAllSpriteFrames() {
    // The map is emptied before the releases, so anything they set off finds a cache that no
    // longer lists these frames. The clear is needed because a moved-from map has unspecified
    // contents.
    auto old = std::move(frames_);
    frames_.clear();
    loadedFiles_.clear();
    for (auto& [name, f] : old) f->release();
}

}  // namespace engine
