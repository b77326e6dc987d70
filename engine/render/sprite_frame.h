#pragma once
// A sprite frame is a named piece of a texture atlas: the texture, the
// rectangle in pixels, whether the piece is stored turned 90 degrees
// clockwise, the offset of the trimmed piece from the centre of the original
// picture (points, y up) and the original (untrimmed) size.
//
// SpriteFrameCache reads atlas frame lists (XML property lists, see
// docs/formats/atlas.md) and hands out frames by name.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Texture;

class SpriteFrame : public Ref {
public:
    // The whole rect of a picture file (loaded through the texture cache).
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect);
    // rect: the piece in texture pixels with its un-rotated width and height.
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false,
                                          Vec2 offset = {}, Size originalSize = {});
    ~SpriteFrame() override;

    Texture* getTexture() const { return texture_; }
    void setTexture(Texture* texture);
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }
    SpriteFrame* clone() const;  // autoreleased

private:
    SpriteFrame() = default;
    Texture* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Reads a frame list; the texture is metadata.textureFileName (relative to
    // the list's folder) or, when absent, the list's name with ".png". Returns
    // false (logged with the file name) when the list or its texture is bad.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    bool addSpriteFramesWithFile(const std::string& plistPath, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plistPath, Texture* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plistPath) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plistPath);
    void removeSpriteFramesFromTexture(Texture* texture);
    // Drops every frame that only the cache still references.
    void removeUnusedSpriteFrames();
    void removeAllSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache() = delete;  // lives for the whole process
    std::unordered_map<std::string, SpriteFrame*> frames_;
    // Full path of each loaded list -> the frame names it added.
    std::unordered_map<std::string, std::vector<std::string>> loadedFiles_;
};

}  // namespace engine
