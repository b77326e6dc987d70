/*
 * Shows a piece of a texture as a node: setters copy what to show into the sprite, and draw turns
 * it into four transformed corners for the renderer. The create functions allocate a sprite, run
 * an init method and pass the result through finish. A change of texture, rect or frame leads to
 * updateQuad, which places the piece in node space ahead of drawing. The sprite holds its own
 * reference on the texture, and it copies a frame's fields rather than keeping the frame.
 */
#include "engine/render/sprite.h"

#include "engine/core/log.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Ends a create function. A failed object is deleted here, so the caller gets nullptr and has
// nothing to free; a good one is autoreleased, so a caller that wants to keep it must retain it.
template <class T>
T* finish(T* object, bool ok) {
    if (!ok) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace

Sprite::Sprite() { anchor_ = Vec2(0.5f, 0.5f); }

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

bool Sprite::init() { return Node::init(); }

Sprite* Sprite::create() {
    auto* s = new Sprite();
    return finish(s, s->init());
}

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    return finish(s, s->initWithFile(file));
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture* t = TextureCache::instance().addImage(file);
    if (!t) return nullptr;
    return createWithTexture(t, rect);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

// A null texture is refused by initWithTexture, which makes finish delete the new sprite and
// return nullptr.
Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    auto* s = new Sprite();
    return finish(s, s->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    return finish(s, s->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!frame) {
        logError("sprite: no sprite frame named %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite* Sprite::createGrey(const std::string& file) {
    Texture* t = TextureCache::instance().addGreyImage(file);
    return t ? createWithTexture(t) : nullptr;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!init() || !texture) return false;
    setTexture(texture);
    // Has to come after setTexture, which resets the rect to the whole picture when the texture
    // changes.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* t = TextureCache::instance().addImage(file);
    if (!t) return false;
    return initWithTexture(t, Rect(Vec2(), t->getContentSize()), false);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init() || !frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    if (texture == texture_) return;
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    if (texture_) setTextureRect(Rect(Vec2(), texture_->getContentSize()));
}

bool Sprite::setTexture(const std::string& file) {
    Texture* t = TextureCache::instance().addImage(file);
    if (!t) return false;
    setTexture(t);
    return true;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// rect.size is the upright size of the piece even when it is stored turned. Any trim offset from
// an earlier frame is cleared, so the piece ends up centred in untrimmedSize.
void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    frameOffset_ = {};
    untrimmed_ = untrimmedSize;
    setContentSize(untrimmed_);
    updateQuad();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    Texture* t = frame->getTexture();
    // The frame may use the texture already shown, so it is retained before the old reference is
    // dropped; the other order could free it in between.
    if (t) t->retain();
    if (texture_) texture_->release();
    texture_ = t;
    rect_ = frame->getRect();
    rotated_ = frame->isRotated();
    frameOffset_ = frame->getOffset();
    untrimmed_ = frame->getOriginalSize();
    // The node takes the size before trimming, so frames trimmed differently from equally large
    // originals leave the content size unchanged.
    setContentSize(untrimmed_);
    updateQuad();
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) {
        logError("sprite: no sprite frame named %s", frameName.c_str());
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::createWithTexture(texture_, rect_, rotated_, frameOffset_, untrimmed_);
}

// Trim offset and original size are not compared: two frames with the same texture, rect and
// rotation both count as displayed.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_ &&
           frame->isRotated() == rotated_;
}

void Sprite::updateQuad() {
    // A trimmed piece sits inside the original picture at its offset from
    // the centre.
    quad_.size = rect_.size;
    // Centres the piece, then shifts it by the trim offset. A 60x40 piece of a 100x80 original
    // with offset (5,-10) starts at x = 20 + 5 = 25 and y = 20 - 10 = 10. The input is untrimmed_,
    // not the node's content size.
    quad_.origin.x = (untrimmed_.width - rect_.size.width) * 0.5f + frameOffset_.x;
    quad_.origin.y = (untrimmed_.height - rect_.size.height) * 0.5f + frameOffset_.y;
}

void Sprite::draw(Renderer& renderer, const Affine& transform) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    uint8_t alpha = getDisplayedOpacity();
    if (alpha == 0) return;
    Color3B c = getDisplayedColor();
    Color4B tint(c, alpha);
    float x0 = quad_.getMinX(), x1 = quad_.getMaxX(), y0 = quad_.getMinY(), y1 = quad_.getMaxY();
    // The swap is made on local copies; quad_ stays as it is, so changing a flip needs no
    // updateQuad.
    if (flipX_) std::swap(x0, x1);
    if (flipY_) std::swap(y0, y1);
    // Corners: bottom-left, bottom-right, top-right, top-left of the picture.
    Vec2 corners[4] = {transform.apply({x0, y0}), transform.apply({x1, y0}), transform.apply({x1, y1}),
                       transform.apply({x0, y1})};
    if (!rotated_) {
        renderer.drawTexturedQuad(texture_, rect_, corners, tint, blend_);
        return;
    }
    // Stored turned 90 degrees clockwise: the picture's bottom-left, bottom-
    // right, top-right and top-left are the stored piece's top-left,
    // bottom-left, bottom-right and top-right.
    float iw = 1.f / float(texture_->getPixelWidth()), ih = 1.f / float(texture_->getPixelHeight());
    // drawTriangles wants 0..1 coordinates, and the turned piece spans height across and width
    // down. A 30x50 piece at (10,20) in a 100x100 texture gives u 0.1 to 0.6 and v 0.2 to 0.5.
    float u0 = rect_.origin.x * iw, u1 = (rect_.origin.x + rect_.size.height) * iw;
    float v0 = rect_.origin.y * ih, v1 = (rect_.origin.y + rect_.size.width) * ih;
    const Vec2 uvs[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    rotatedVerts_.resize(4);
    for (int i = 0; i < 4; ++i) rotatedVerts_[size_t(i)] = TexturedVertex{corners[i], tint, uvs[i]};
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static const std::vector<int> kQuad{0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(texture_, rotatedVerts_, kQuad, blend_);
}

}  // namespace engine
