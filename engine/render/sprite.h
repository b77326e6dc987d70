#pragma once
// A textured rectangle in the node tree: from a picture file, a sprite frame
// (by name or object) or a texture and rectangle. Tint and opacity come from
// the node's displayed colour and opacity; flipping mirrors the picture inside
// the node without changing the node's transform.

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/renderer.h"

namespace engine {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    // An empty sprite (no texture; draws nothing until one is set).
    static Sprite* create();
    // Whole picture file, or a rectangle of it in pixels. nullptr when the
    // file is missing (logged).
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // nullptr when the sprite frame cache holds no such frame (logged).
    static Sprite* createWithSpriteFrameName(const std::string& name);
    // A sprite showing the luminance-grey copy of a picture file.
    static Sprite* createGrey(const std::string& file);

    Sprite();
    ~Sprite() override;

    bool init() override;
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Replaces the texture and shows all of it.
    void setTexture(Texture* texture);
    bool setTexture(const std::string& file);
    Texture* getTexture() const { return texture_; }
    // The shown piece of the texture in pixels; the content size becomes the
    // untrimmed size (the rect's size unless given).
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    // Shows a frame (texture, rect, rotation, offset and original size).
    void setSpriteFrame(SpriteFrame* frame);
    // Returns false (logged) when the frame is not in the cache.
    bool setSpriteFrame(const std::string& frameName);
    // A new autoreleased frame describing what is shown now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flip) { flipX_ = flip; }
    void setFlippedY(bool flip) { flipY_ = flip; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    // Where the picture's quad lies in node space (after trim offset).
    Rect getQuadRect() const { return quad_; }

    void draw(Renderer& renderer, const Affine& transform) override;

private:
    void updateQuad();

    Texture* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 frameOffset_;
    Size untrimmed_;
    Rect quad_;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    std::vector<TexturedVertex> rotatedVerts_;
};

}  // namespace engine
