/*
 * Draws a string as one textured quad per character, cut from a grid of equal cells in a picture
 * taken from the texture cache. initWithString derives the grid from the picture's size, setString
 * stores the text and resizes the node, and draw looks up the cells afresh on every call.
 */
#include "engine/render/label_atlas.h"

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {

LabelAtlas::~LabelAtlas() {
    // Balances the retain in initWithString; still null when init failed before the picture was
    // loaded.
    if (texture_) texture_->release();
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
    auto* l = new LabelAtlas();
    if (!l->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap)) {
        l->release();
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    if (!init()) return false;
    if (itemWidth <= 0 || itemHeight <= 0) {
        logError("label atlas %s: bad cell size %dx%d", charMapFile.c_str(), itemWidth, itemHeight);
        return false;
    }
    Texture* t = TextureCache::instance().addImage(charMapFile);
    if (!t) return false;
    t->retain();
    texture_ = t;
    itemW_ = itemWidth;
    itemH_ = itemHeight;
    start_ = startCharMap;
    // Integer division drops partial cells at the edges: a 100x40 picture with 16x20 cells gives 6
    // columns and 12 cells.
    columns_ = t->getPixelWidth() / itemWidth;
    cells_ = columns_ * (t->getPixelHeight() / itemHeight);
    if (cells_ == 0)
        logError("label atlas %s: picture smaller than one %dx%d cell", charMapFile.c_str(), itemWidth,
                 itemHeight);
    // Must follow the cell size assignments, since setString computes the content size from them.
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    setContentSize(Size(float(itemW_) * float(text_.size()), float(itemH_)));
}

void LabelAtlas::draw(Renderer& renderer, const Affine& transform) {
    // No columns means no cells, so this also keeps the % and / below from dividing by zero.
    if (!texture_ || cells_ == 0) return;
    uint8_t alpha = getDisplayedOpacity();
    if (alpha == 0) return;
    Color4B tint(getDisplayedColor(), alpha);
    float w = float(itemW_), h = float(itemH_);
    for (size_t i = 0; i < text_.size(); ++i) {
        // The unsigned cast keeps bytes above 127 from turning negative. With start '0' and 6
        // columns of 16x20 cells, '7' is cell 7: column 1, row 1, source corner (16, 20).
        int cell = int(static_cast<unsigned char>(text_[i])) - start_;
        if (cell < 0 || cell >= cells_) continue;
        Rect src(float((cell % columns_) * itemW_), float((cell / columns_) * itemH_), w, h);
        float x = float(i) * w;
        Vec2 corners[4] = {transform.apply({x, 0}), transform.apply({x + w, 0}), transform.apply({x + w, h}),
                           transform.apply({x, h})};
        renderer.drawTexturedQuad(texture_, src, corners, tint);
    }
}

}  // namespace engine
