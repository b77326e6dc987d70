/*
 * Implements the concrete widgets: panels, pictures, buttons, texts, bars, and scroll and list
 * views. Picture names go through createPictureSprite, which asks the sprite frame cache first and
 * the file system second. Most widgets keep their sprite or label outside the child list, fit it
 * to their size at draw time and draw it through visitInner; the atlas text and the radial sector
 * send their geometry straight to the renderer. Scroll and list views put their children into an
 * inner panel and move that panel. Copies reload pictures by name and then restore the model's
 * size, because loading may change it.
 */
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"

namespace engine::ui {

namespace {

template <class T>
T* make() {
    return createAutoreleased<T>();
}

// For widgets that pass vertices to the renderer themselves and so have to apply their displayed
// colour and opacity by hand.
Color4B tintOf(const Node* n) { return Color4B(n->getDisplayedColor(), n->getDisplayedOpacity()); }

// Places a picture sprite so that it fills `size` from its centre.
void fitInto(Sprite* s, Size size) {
    if (!s) return;
    Size own = s->getContentSize();
    s->setAnchorPoint(Vec2(0.5f, 0.5f));
    s->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    // A picture 50 wide in a widget 100 wide gets scale 2. A zero size on either side falls back
    // to scale 1, which avoids a division by zero. The scale is set afresh on each call, so
    // earlier changes to it do not add up.
    s->setScaleX(own.width > 0 && size.width > 0 ? size.width / own.width : 1.f);
    s->setScaleY(own.height > 0 && size.height > 0 ? size.height / own.height : 1.f);
}

}  // namespace

// Returns the full path, or an empty string when the file is not found. Failed lookups are not
// remembered, so a file that turns up later is found without a change of the search paths.
std::string resolvePictureFile(const std::string& picture) {
    // Layouts name the same few pictures hundreds of times; looking each up
    // through every search path again dominated loading. Found paths are
    // remembered while the search paths stay the same.
    static std::unordered_map<std::string, std::string> found;
    static unsigned revision = 0;
    const FileSystem& fs = FileSystem::instance();
    // A new revision can make the same name lead to another file, so all remembered paths are
    // dropped together.
    if (revision != fs.getSearchPathRevision()) {
        found.clear();
        revision = fs.getSearchPathRevision();
    }
    if (auto it = found.find(picture); it != found.end()) return it->second;
    std::string full = fs.fullPathForFilename(picture);
    if (!full.empty()) found.emplace(picture, full);
    return full;
}

namespace {

// What a picture name was found as while a PictureLookupScope lives: a
// sprite frame, or a file's texture. Held, so neither can go away meanwhile.
struct FoundPicture {
    // One of the two is set: a sprite frame if the cache knew the name, otherwise the file's
    // texture. spriteOf relies on this.
    RefPtr<SpriteFrame> frame;
    RefPtr<Texture> texture;
};

struct PictureMemo {
    // Number of PictureLookupScope objects alive on this thread. Pictures are remembered while it
    // is above zero.
    int scopes = 0;
    std::unordered_map<std::string, FoundPicture> found;
};

PictureMemo& pictureMemo() {
    // Each thread has its own memo and count, so a scope must end on the thread that opened it.
    thread_local PictureMemo memo;
    return memo;
}

// Makes a new sprite on every call; what the memo shares is the frame or texture, so widgets can
// scale and flip their sprites independently.
Sprite* spriteOf(const FoundPicture& f) {
    return f.frame ? Sprite::createWithSpriteFrame(f.frame.get())
                   : Sprite::createWithTexture(f.texture.get());
}

}  // namespace

PictureLookupScope::PictureLookupScope() { ++pictureMemo().scopes; }

PictureLookupScope::~PictureLookupScope() {
    PictureMemo& memo = pictureMemo();
    // Scopes can nest. Leaving an inner one takes the count from 2 to 1 and keeps the pictures;
    // leaving the outer one reaches 0 and releases them.
    if (--memo.scopes == 0) memo.found.clear();
}

// Empties the memo but leaves the count alone, so open scopes go on and fill it again from new
// lookups.
void PictureLookupScope::forget() { pictureMemo().found.clear(); }

// Returns null for an empty name, an unknown file or a texture that fails to load. Failures are
// not put in the memo, so the next call tries again.
Sprite* createPictureSprite(const std::string& picture) {
    if (picture.empty()) return nullptr;
    PictureMemo& memo = pictureMemo();
    const bool remember = memo.scopes > 0;
    if (remember)
        if (auto it = memo.found.find(picture); it != memo.found.end()) return spriteOf(it->second);
    // The frame cache is asked before the file system, so a frame wins over a file with the same
    // name.
    if (SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(picture)) {
        if (remember) memo.found.emplace(picture, FoundPicture{RefPtr<SpriteFrame>(frame), nullptr});
        return Sprite::createWithSpriteFrame(frame);
    }
    std::string full = resolvePictureFile(picture);
    if (full.empty()) return nullptr;
    // As Sprite::create(full) does, with the texture kept for the next time.
    Texture* texture = TextureCache::instance().addImage(full);
    if (!texture) return nullptr;
    if (remember) memo.found.emplace(picture, FoundPicture{nullptr, RefPtr<Texture>(texture)});
    return Sprite::createWithTexture(texture);
}

// ---------------------------------------------------------------- Layout

Layout* Layout::create() { return make<Layout>(); }

// Panels are placed by their lower left corner, unlike the centred anchor that Widget sets.
Layout::Layout() { anchor_ = Vec2(0.f, 0.f); }

// Choosing a colour also switches the fill on; until then draw paints no background colour.
void Layout::setBackgroundColor(Color3B c) {
    bgColor_ = c;
    bgColorOn_ = true;
}

// An empty name removes the picture and counts as success. With a name that cannot be loaded, the
// old picture is gone too and the result is false.
bool Layout::setBackgroundImage(const std::string& picture) {
    bgPicture_ = picture;
    bgSprite_ = RefPtr<Sprite>(createPictureSprite(picture));
    return bool(bgSprite_) || picture.empty();
}

// Adds one rectangle when the panel clips and nothing otherwise. The visit method calls it only
// for a clipping panel, which is why it may use clips.front().
void Layout::collectChildClips(const Affine& world, std::vector<Rect>& out) const {
    if (!clipping_) return;
    // The clip is screen-aligned: the box of the panel's transformed corners.
    Vec2 c[4] = {world.apply({0, 0}), world.apply({size_.width, 0}), world.apply({size_.width, size_.height}),
                 world.apply({0, size_.height})};
    // Starting from the first corner, the loop widens the box to hold all four. A panel of 100 by
    // 50 moved to (20, 30) gives Rect(20, 30, 100, 50); turned by a quarter, it gives a box 50
    // wide and 100 high.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    out.push_back(Rect(x0, y0, x1 - x0, y1 - y0));
}

void Layout::visit(Renderer& renderer, const Affine& parent) {
    // A hidden or unclipped panel needs no clip, so it takes the plain path and leaves the
    // renderer's clip stack alone.
    if (!clipping_ || !isVisible()) {
        Widget::visit(renderer, parent);
        return;
    }
    std::vector<Rect> clips;
    collectChildClips(parent.concat(getNodeToParentTransform()), clips);
    // The push must be matched by the pop below, or the clip would also apply to whatever is drawn
    // after this panel.
    renderer.pushClipRect(clips.front());
    Node::ClipScope deferred(clips.front());
    Widget::visit(renderer, parent);
    renderer.popClipRect();
}

void Layout::draw(Renderer& renderer, const Affine& transform) {
    if (bgColorOn_ && size_.width > 0 && size_.height > 0) {
        // Multiplies the two opacities on a scale of 255: 128 and 128 give 16384 / 255 = 64. The
        // product is formed in unsigned, and the result cannot exceed 255, so it fits the byte.
        uint8_t a = uint8_t(unsigned(bgOpacity_) * getDisplayedOpacity() / 255u);
        if (a > 0)
            renderer.fillPolygon(
                {transform.apply({0, 0}), transform.apply({size_.width, 0}),
                 transform.apply({size_.width, size_.height}), transform.apply({0, size_.height})},
                Color4B(bgColor_, a));
    }
    if (bgSprite_) {
        // Fitting at draw time lets the picture follow later size changes without any hook in
        // setContentSize.
        fitInto(bgSprite_.get(), size_);
        visitInner(bgSprite_.get(), renderer, transform);
    }
}

void Layout::copySpecialProperties(const Widget* model) {
    auto* m = static_cast<const Layout*>(model);
    bgColorOn_ = m->bgColorOn_;
    bgColor_ = m->bgColor_;
    bgOpacity_ = m->bgOpacity_;
    // With no picture name in the model, the lookup is skipped and the fresh copy simply has no
    // background sprite.
    if (!m->bgPicture_.empty()) setBackgroundImage(m->bgPicture_);
    clipping_ = m->clipping_;
}

// ---------------------------------------------------------------- ImageView

ImageView* ImageView::create() { return make<ImageView>(); }

ImageView* ImageView::create(const std::string& picture) {
    ImageView* v = create();
    if (v) v->loadTexture(picture);
    return v;
}

// Replaces the sprite even when the new picture is missing; the widget then keeps its size but
// draws nothing.
bool ImageView::loadTexture(const std::string& picture) {
    picture_ = picture;
    sprite_ = RefPtr<Sprite>(createPictureSprite(picture));
    if (!sprite_) return false;
    // The flips live in the widget because each load makes a new sprite, which would otherwise
    // lose them.
    sprite_->setFlippedX(flipX_);
    sprite_->setFlippedY(flipY_);
    // Calls the Node version on purpose: the override below would set explicitSize_, and later
    // pictures could no longer change the size.
    if (!explicitSize_) Node::setContentSize(sprite_->getContentSize());
    return true;
}

void ImageView::setFlippedX(bool f) {
    flipX_ = f;
    if (sprite_) sprite_->setFlippedX(f);
}

void ImageView::setFlippedY(bool f) {
    flipY_ = f;
    if (sprite_) sprite_->setFlippedY(f);
}

// From here on the size belongs to the caller, and loading another picture stretches it to this
// size.
void ImageView::setContentSize(Size s) {
    explicitSize_ = true;
    Widget::setContentSize(s);
}

void ImageView::draw(Renderer& renderer, const Affine& transform) {
    if (!sprite_) return;
    fitInto(sprite_.get(), size_);
    visitInner(sprite_.get(), renderer, transform);
}

void ImageView::copySpecialProperties(const Widget* model) {
    auto* m = static_cast<const ImageView*>(model);
    flipX_ = m->flipX_;
    flipY_ = m->flipY_;
    // Taken from the model because copying the node properties beforehand may have set the flag
    // through setContentSize.
    explicitSize_ = m->explicitSize_;
    Size keep = m->getContentSize();
    loadTexture(m->picture_);
    // Restores the model's size after loadTexture, which may have replaced it with the picture's
    // own.
    Node::setContentSize(keep);
}

// ---------------------------------------------------------------- Button

Button* Button::create() { return make<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled);
    return b;
}

// Buttons take touches from the start. The widget is not running during construction, so this just
// sets the flag and onEnter registers the listener.
Button::Button() { setTouchEnabled(true); }

// The normal picture alone sets the button's size, and only while no explicit size was given. An
// empty name returns false here, whereas the pressed and disabled pictures are optional.
bool Button::loadTextureNormal(const std::string& picture) {
    normalPic_ = picture;
    normal_ = RefPtr<Sprite>(createPictureSprite(picture));
    if (normal_ && !explicitSize_) Node::setContentSize(normal_->getContentSize());
    return bool(normal_);
}

bool Button::loadTexturePressed(const std::string& picture) {
    pressedPic_ = picture;
    pressed_ = RefPtr<Sprite>(createPictureSprite(picture));
    return bool(pressed_) || picture.empty();
}

bool Button::loadTextureDisabled(const std::string& picture) {
    disabledPic_ = picture;
    disabled_ = RefPtr<Sprite>(createPictureSprite(picture));
    return bool(disabled_) || picture.empty();
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    bool ok = loadTextureNormal(normal);
    // The load stands to the left of && so that it runs even after an earlier failure. With a
    // missing normal picture the other two are still loaded and the result is false.
    ok = loadTexturePressed(pressed) && ok;
    ok = loadTextureDisabled(disabled) && ok;
    return ok;
}

// The title label is made on the first call of a title setter, so buttons without a title carry
// none. Until then the getters report empty strings and a size of 0.
void Button::ensureTitle() {
    if (title_) return;
    title_ = RefPtr<Label>(Label::createWithTTF("", "", 20.f));
    if (title_) title_->setAnchorPoint(Vec2(0.5f, 0.5f));
}

void Button::setTitleText(const std::string& text) {
    ensureTitle();
    if (title_) title_->setString(text);
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontName(const std::string& font) {
    ensureTitle();
    if (title_) title_->setFontFile(font);
}

std::string Button::getTitleFontName() const { return title_ ? title_->getFontFile() : std::string(); }

void Button::setTitleFontSize(float size) {
    ensureTitle();
    if (title_) title_->setFontSize(size);
}

float Button::getTitleFontSize() const { return title_ ? title_->getFontSize() : 0.f; }

void Button::setTitleColor(Color3B c) {
    titleColor_ = c;
    ensureTitle();
    if (title_) title_->setColor(c);
}

void Button::setContentSize(Size s) {
    explicitSize_ = true;
    Widget::setContentSize(s);
}

// The disabled look outranks the pressed one: a button that is not bright shows look 2 even while
// highlighted.
int Button::getShownLook() const {
    if (!isBright()) return 2;
    if (isHighlighted()) return 1;
    return 0;
}

void Button::placeLooks() {
    for (Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()}) fitInto(s, size_);
}

void Button::draw(Renderer& renderer, const Affine& transform) {
    // Must come before the zoom below, as it resets the scales. With a fitted scale of 1 and
    // pressedScale_ of 1.1, each frame draws at 1.1; without the reset the second frame would
    // reach 1.21.
    placeLooks();
    // The normal picture is the fallback when the wanted one is missing. If there is none at all,
    // visitInner ignores the null and the title can still be drawn.
    Sprite* shown = normal_.get();
    int look = getShownLook();
    if (look == 2 && disabled_) shown = disabled_.get();
    if (look == 1 && pressed_) shown = pressed_.get();
    if (look == 1 && !pressed_ && normal_) {
        // No pressed picture: zoom the normal one about the centre.
        normal_->setScaleX(normal_->getScaleX() * pressedScale_);
        normal_->setScaleY(normal_->getScaleY() * pressedScale_);
    }
    visitInner(shown, renderer, transform);
    if (title_ && !title_->getString().empty()) {
        title_->setPosition(Vec2(size_.width * 0.5f, size_.height * 0.5f));
        // The title takes its own colour, not the widget's displayed one, but it fades with the
        // widget's opacity.
        title_->updateDisplayedColor(titleColor_);
        title_->updateDisplayedOpacity(getDisplayedOpacity());
        title_->visit(renderer, transform);
    }
}

void Button::copySpecialProperties(const Widget* model) {
    auto* m = static_cast<const Button*>(model);
    // Set before the load, so that loadTextureNormal sees the model's choice; the exact size is
    // restored right after it.
    explicitSize_ = m->explicitSize_;
    Size keep = m->getContentSize();
    loadTextures(m->normalPic_, m->pressedPic_, m->disabledPic_);
    Node::setContentSize(keep);
    pressedScale_ = m->pressedScale_;
    // Avoids creating a label in the copy when the model never had one.
    if (m->title_) {
        setTitleFontName(m->getTitleFontName());
        setTitleFontSize(m->getTitleFontSize());
        setTitleText(m->getTitleText());
        setTitleColor(m->titleColor_);
    }
}

// ---------------------------------------------------------------- Text

Text* Text::create() { return make<Text>(); }

Text* Text::create(const std::string& text, const std::string& font, float size) {
    Text* t = create();
    if (!t) return nullptr;
    t->setFontName(font);
    t->setFontSize(size);
    t->setString(text);
    return t;
}

// Starts with an empty label of size 20 so that the setters, which do nothing without a label,
// have something to work on.
Text::Text() {
    label_ = RefPtr<Label>(Label::createWithTTF("", "", 20.f));
    if (label_) label_->setAnchorPoint(Vec2(0.f, 0.f));
}

Text* Text::create(const std::string& text, const Style& style) {
    // The NoLabel constructor skips the default label, so makeLabel creates the one label with its
    // final font, area and alignment in one go.
    auto* t = new Text(NoLabel{});
    if (!t->init()) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    t->makeLabel(text, style);
    return t;
}

void Text::makeLabel(const std::string& text, const Style& style) {
    // Negative sides become 0. An area of zero on both sides means that the text sets the widget's
    // size, as syncSize shows.
    area_ = Size(std::max(0.f, style.area.width), std::max(0.f, style.area.height));
    // An outlined text is laid out with its outline only: the empty label
    // costs no measuring.
    const bool outline = style.outlineWidth > 0;
    label_ = RefPtr<Label>(Label::createWithTTF(outline ? std::string() : text, style.font, style.size, area_,
                                                style.hAlign, style.vAlign));
    if (!label_) return;
    label_->setAnchorPoint(Vec2(0.f, 0.f));
    if (outline) {
        // Kept beside the label because copySpecialProperties reads the colour from this field
        // when it copies an outlined text.
        outlineColor_ = style.outlineColour;
        label_->enableOutline(style.outlineColour, style.outlineWidth);
        label_->setString(text);
    }
    syncSize();
}

// Setters that can change the measured text call this afterwards. A text area with a side above
// zero is taken as the size; otherwise the label's own size is used.
void Text::syncSize() {
    if (!label_) return;
    Node::setContentSize(area_.width > 0 || area_.height > 0 ? area_ : label_->getContentSize());
}

void Text::setString(const std::string& text) {
    if (!label_) return;
    label_->setString(text);
    syncSize();
}

const std::string& Text::getString() const {
    // The getter returns a reference, so the fallback must outlive the call; a static string does,
    // a temporary would not.
    static const std::string empty;
    return label_ ? label_->getString() : empty;
}

void Text::setFontName(const std::string& font) {
    if (!label_) return;
    label_->setFontFile(font);
    syncSize();
}

const std::string& Text::getFontName() const {
    static const std::string empty;
    return label_ ? label_->getFontFile() : empty;
}

void Text::setFontSize(float size) {
    if (!label_) return;
    label_->setFontSize(size);
    syncSize();
}

float Text::getFontSize() const { return label_ ? label_->getFontSize() : 0.f; }

void Text::setTextColor(Color4B c) {
    if (label_) label_->setTextColor(c);
}

Color4B Text::getTextColor() const { return label_ ? label_->getTextColor() : Color4B(); }

void Text::enableOutline(Color4B colour, int width) {
    // Stored even without a label. The width is not stored here, since getOutlineSize reads it
    // from the label.
    outlineColor_ = colour;
    if (!label_) return;
    label_->enableOutline(colour, width);
    syncSize();
}

int Text::getOutlineSize() const { return label_ ? label_->getOutlineSize() : 0; }

void Text::setTextAreaSize(Size s) {
    area_ = s;
    if (!label_) return;
    // The label wraps and aligns inside the new area; an area of (0, 0) lets syncSize go back to
    // the measured size.
    label_->setDimensions(s.width, s.height);
    syncSize();
}

void Text::setTextHorizontalAlignment(TextHAlignment a) {
    if (label_) label_->setHorizontalAlignment(a);
}

void Text::setTextVerticalAlignment(TextVAlignment a) {
    if (label_) label_->setVerticalAlignment(a);
}

TextHAlignment Text::getTextHorizontalAlignment() const {
    return label_ ? label_->getHorizontalAlignment() : TextHAlignment::Left;
}

TextVAlignment Text::getTextVerticalAlignment() const {
    return label_ ? label_->getVerticalAlignment() : TextVAlignment::Top;
}

void Text::draw(Renderer& renderer, const Affine& transform) {
    if (!label_ || label_->getString().empty()) return;
    // The label's lower left anchor sits on the widget's origin, so the text starts at the corner
    // of the box.
    label_->setPosition(Vec2(0, 0));
    visitInner(label_.get(), renderer, transform);
}

void Text::copySpecialProperties(const Widget* model) {
    auto* m = static_cast<const Text*>(model);
    // Both labels are needed, as the values are read from one and written into the other.
    if (!m->label_ || !label_) return;
    label_->setFontFile(m->label_->getFontFile());
    label_->setFontSize(m->label_->getFontSize());
    label_->setTextColor(m->label_->getTextColor());
    label_->setAlignment(m->label_->getHorizontalAlignment(), m->label_->getVerticalAlignment());
    if (m->label_->getOutlineSize() > 0) enableOutline(m->outlineColor_, m->label_->getOutlineSize());
    setTextAreaSize(m->area_);
    setString(m->label_->getString());
    // Comes last because the outline, area and string calls above each set the size again through
    // syncSize.
    Node::setContentSize(m->getContentSize());
}

// ---------------------------------------------------------------- TextBMFont

TextBMFont* TextBMFont::create() { return make<TextBMFont>(); }

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* t = create();
    if (!t) return nullptr;
    t->setFntFile(fntFile);
    t->setString(text);
    return t;
}

// The style's font goes to the label, while the fnt file is just recorded for getters and copies.
TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile, const Style& style) {
    auto* t = new TextBMFont(NoLabel{});
    if (!t->init()) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    t->setFntFile(fntFile);
    t->makeLabel(text, style);
    return t;
}

void TextBMFont::setFntFile(const std::string& file) {
    // The engine has no bitmap-font renderer: the text is drawn with the
    // default TrueType font so it stays readable.
    fntFile_ = file;
}

void TextBMFont::copySpecialProperties(const Widget* model) {
    // Text copies the label's content first; the file name is the one thing this class adds.
    Text::copySpecialProperties(model);
    fntFile_ = static_cast<const TextBMFont*>(model)->fntFile_;
}

// ---------------------------------------------------------------- TextAtlas

TextAtlas* TextAtlas::create() { return make<TextAtlas>(); }

TextAtlas* TextAtlas::create(const std::string& text, const std::string& picture, int cellWidth,
                             int cellHeight, const std::string& startChar) {
    TextAtlas* t = create();
    if (t) t->setProperty(text, picture, cellWidth, cellHeight, startChar);
    return t;
}

TextAtlas::TextAtlas() { anchor_ = Vec2(0.5f, 0.5f); }

// Draws text from a picture cut into equal cells. The texture is optional for the other fields:
// text, cells and size are set even if it cannot be loaded, and the result is then false.
bool TextAtlas::setProperty(const std::string& text, const std::string& picture, int cellWidth,
                            int cellHeight, const std::string& startChar) {
    picture_ = picture;
    cellW_ = std::max(0, cellWidth);
    cellH_ = std::max(0, cellHeight);
    // Only the first byte of startChar counts, and an empty string means '0'.
    start_ = startChar.empty() ? '0' : startChar[0];
    texture_ = nullptr;
    textureHold_.reset();
    std::string full = picture.empty() ? std::string() : resolvePictureFile(picture);
    if (!full.empty()) {
        texture_ = TextureCache::instance().addImage(full);
        // The raw pointer is used for drawing, and this reference keeps the texture alive for as
        // long as the widget uses it.
        textureHold_ = RefPtr<Ref>(texture_);
    }
    // Has to follow the cell sizes, since the widget's size is computed from them.
    setString(text);
    return texture_ != nullptr && cellW_ > 0 && cellH_ > 0;
}

void TextAtlas::setString(const std::string& text) {
    text_ = text;
    // One cell per byte: with cells 20 wide, "150" makes the widget 60 wide. A character that
    // takes several bytes in UTF-8 takes as many cells.
    Node::setContentSize(Size(float(cellW_) * float(text_.size()), float(cellH_)));
}

void TextAtlas::draw(Renderer& renderer, const Affine& transform) {
    if (!texture_ || cellW_ <= 0 || cellH_ <= 0) return;
    int columns = texture_->getPixelWidth() / cellW_;
    int rows = texture_->getPixelHeight() / cellH_;
    // A texture smaller than one cell has no full column or row, and leaving here also keeps the
    // divisions below from dividing by zero.
    if (columns <= 0 || rows <= 0) return;
    Color4B tint = tintOf(this);
    for (size_t i = 0; i < text_.size(); ++i) {
        // The casts keep bytes above 127 from turning negative. With start '0', the character '7'
        // gives index 7; in a picture of 5 columns with cells of 20 by 30, that is column 2, row
        // 1, so the source starts at (40, 30).
        int index = int(static_cast<unsigned char>(text_[i])) - int(static_cast<unsigned char>(start_));
        if (index < 0 || index >= columns * rows) continue;  // no cell: a gap
        Rect src(float(index % columns * cellW_), float(index / columns * cellH_), float(cellW_),
                 float(cellH_));
        // The position comes from i and not from the number of cells drawn, so a skipped character
        // leaves its gap and the rest stay in place.
        float x0 = float(i) * float(cellW_), x1 = x0 + float(cellW_), h = float(cellH_);
        Vec2 corners[4] = {transform.apply({x0, 0}), transform.apply({x1, 0}), transform.apply({x1, h}),
                           transform.apply({x0, h})};
        renderer.drawTexturedQuad(texture_, src, corners, tint);
    }
}

void TextAtlas::copySpecialProperties(const Widget* model) {
    auto* m = static_cast<const TextAtlas*>(model);
    // Goes through setProperty so that the texture, the reference on it and the size are all built
    // again from the copied values.
    setProperty(m->text_, m->picture_, m->cellW_, m->cellH_, std::string(1, m->start_));
}

// ---------------------------------------------------------------- LoadingBar

LoadingBar* LoadingBar::create() { return make<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& picture, float percent) {
    LoadingBar* b = create();
    if (!b) return nullptr;
    b->loadTexture(picture);
    b->setPercent(percent);
    return b;
}

bool LoadingBar::loadTexture(const std::string& picture) {
    picture_ = picture;
    sprite_ = RefPtr<Sprite>(createPictureSprite(picture));
    if (sprite_) Node::setContentSize(sprite_->getContentSize());
    return bool(sprite_);
}

// Keeps the value between 0 and 100: -5 becomes 0 and 130 becomes 100. The negated comparison is
// needed because any comparison with NaN is false.
void LoadingBar::setPercent(float percent) {
    if (!(percent >= 0.f)) percent = 0.f;  // NaN too
    percent_ = std::min(percent, 100.f);
}

void LoadingBar::draw(Renderer& renderer, const Affine& transform) {
    if (!sprite_ || percent_ <= 0.f) return;
    // The picture is fitted to the full bar and then cut, so it is uncovered as the value grows
    // and not squeezed.
    fitInto(sprite_.get(), size_);
    if (percent_ >= 100.f) {
        visitInner(sprite_.get(), renderer, transform);
        return;
    }
    // The shown share is clipped on screen; bars stand upright in layouts.
    float w = size_.width * percent_ / 100.f;
    float x0 = direction_ == Direction::Left ? 0.f : size_.width - w;
    Vec2 a = transform.apply({x0, 0}), b = transform.apply({x0 + w, size_.height});
    // A mirrored transform can swap the two corners, so the smaller coordinates and the absolute
    // differences are used to keep the rectangle's size positive.
    renderer.pushClipRect(
        Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)));
    visitInner(sprite_.get(), renderer, transform);
    renderer.popClipRect();
}

void LoadingBar::copySpecialProperties(const Widget* model) {
    auto* m = static_cast<const LoadingBar*>(model);
    loadTexture(m->picture_);
    // Undoes the size that loadTexture took from the picture. The percentage needs no new check,
    // as the model's setter already limited it.
    Node::setContentSize(m->getContentSize());
    percent_ = m->percent_;
    direction_ = m->direction_;
}

// ---------------------------------------------------------------- ScrollView

ScrollView* ScrollView::create() { return make<ScrollView>(); }

ScrollView::ScrollView() {
    setClippingEnabled(true);
    setTouchEnabled(true);
}

// The inner panel is made here and not in the constructor. The other methods therefore test
// inner_, which stays null until this has run.
bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = RefPtr<Layout>(Layout::create());
    if (!inner_) return false;
    inner_->setAnchorPoint(Vec2(0, 0));
    // Must be the Node version: the class's own addChild forwards to inner_, which is already set,
    // and would add the panel to itself.
    Node::addChild(inner_.get(), 0, kInvalidTag);
    return true;
}

void ScrollView::setContentSize(Size s) {
    Layout::setContentSize(s);
    // Passing the panel its own size looks idle but applies the lower limit again, so that it
    // still covers a view that has grown.
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

// Sets the scrolled area, never smaller than the view. With a view 100 high and the panel 100 high
// at y = 0, asking for 300 gives top = 100 and y = -200, so the top edge stays at 100.
void ScrollView::setInnerContainerSize(Size s) {
    if (!inner_) return;
    Size old = inner_->getContentSize();
    s.width = std::max(s.width, size_.width);
    s.height = std::max(s.height, size_.height);
    // Keep the top edge where it was, as a view reads from the top.
    float top = inner_->getPositionY() + old.height;
    inner_->setContentSize(s);
    // A panel that had no height has no top edge to keep, so it is aligned with the top of the
    // view.
    inner_->setPositionY(old.height > 0 ? top - s.height : size_.height - s.height);
    clampInner();
}

Size ScrollView::getInnerContainerSize() const { return inner_ ? inner_->getContentSize() : Size(); }

// Keeps the panel covering the view. A panel 300 high in a view 100 high may have y from -200 to
// 0. The std::min holds the lower limit at or below 0, as std::clamp requires, and a smaller panel
// is set to 0.
void ScrollView::clampInner() {
    if (!inner_) return;
    Size in = inner_->getContentSize();
    Vec2 p = inner_->getPosition();
    p.x = std::clamp(p.x, std::min(0.f, size_.width - in.width), 0.f);
    p.y = std::clamp(p.y, std::min(0.f, size_.height - in.height), 0.f);
    inner_->setPosition(p);
}

void ScrollView::jumpToPercentVertical(float percent) {
    if (!inner_) return;
    percent = std::clamp(percent, 0.f, 100.f);
    float minY = size_.height - inner_->getContentSize().height;
    // Zero percent shows the top and 100 the bottom, while y grows upwards, hence the reversal.
    // With minY = -200, 0 percent gives -200, 25 gives -150 and 100 gives 0.
    inner_->setPositionY(minY * (1.f - percent / 100.f));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    if (!inner_) return;
    percent = std::clamp(percent, 0.f, 100.f);
    float minX = size_.width - inner_->getContentSize().width;
    // Needs no reversal, because zero percent is the left edge, where x is 0.
    inner_->setPositionX(minX * percent / 100.f);
}

void ScrollView::jumpToPercentBothDirection(Vec2 percent) {
    jumpToPercentHorizontal(percent.x);
    jumpToPercentVertical(percent.y);
}

void ScrollView::scrollBy(Vec2 delta) {
    if (!inner_) return;
    // Movement across the allowed direction is dropped, and with None both parts are. The clamp at
    // the end stops the panel at its limits.
    if (direction_ == Direction::Vertical || direction_ == Direction::None) delta.x = 0;
    if (direction_ == Direction::Horizontal || direction_ == Direction::None) delta.y = 0;
    inner_->setPosition(inner_->getPosition() + delta);
    clampInner();
}

// The shorter overloads fill in the child's own z-order and tag and end in the one that takes a
// tag. They test for null because they read from the child.
void ScrollView::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }

void ScrollView::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->getTag() : kInvalidTag);
}

// Callers add to the view as to any node, but the child ends up in the inner panel and scrolls
// with it. The view itself takes it only while no panel exists.
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (inner_)
        inner_->addChild(child, localZOrder, tag);
    else
        Layout::addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (inner_)
        inner_->addChild(child, localZOrder, name);
    else
        Layout::addChild(child, localZOrder, name);
}

void ScrollView::removeAllChildren() {
    // Empties the panel but keeps the panel itself, which the view goes on using.
    if (inner_) inner_->removeAllChildren();
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) { return Layout::onTouchBegan(touch, event); }

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    // Both points are converted so that the difference is in the view's own units: in a view
    // scaled by 2, a drag of 20 world units scrolls by 10.
    Vec2 a = convertToNodeSpace(touch->getPreviousLocation());
    Vec2 b = convertToNodeSpace(touch->getLocation());
    scrollBy(b - a);
    // Called after scrolling because it runs the handler, which may remove and free this view.
    Layout::onTouchMoved(touch, event);
}

void ScrollView::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    auto* m = static_cast<const ScrollView*>(model);
    direction_ = m->direction_;
    bounce_ = m->bounce_;
    if (inner_ && m->inner_) {
        // Size first, then position, written straight to the panel so that the copy starts at the
        // model's scroll offset.
        inner_->setContentSize(m->inner_->getContentSize());
        inner_->setPosition(m->inner_->getPosition());
    }
}

// The model's direct child is its inner panel, and the copy already has one from init. So the
// panel's children are copied, and addChild forwards them to the new panel.
void ScrollView::copyClonedChildren(const Widget* model) {
    auto* m = static_cast<const ScrollView*>(model);
    if (!m->inner_) return;
    for (Node* child : m->inner_->getChildren())
        if (Node* copy = cloneNode(child)) addChild(copy, child->getLocalZOrder(), child->getTag());
}

// ---------------------------------------------------------------- ListView

ListView* ListView::create() { return make<ListView>(); }

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, items_.size()); }

// Ignores null and items already in the list; an index past the end appends. The array items_
// decides the order of the layout, while the inner panel owns the items as children.
void ListView::insertCustomItem(Widget* item, size_t index) {
    if (!item || items_.contains(item)) return;
    index = std::min(index, items_.size());
    items_.insert(index, item);
    ScrollView::addChild(item, item->getLocalZOrder(), item->getTag());
    refreshView();
}

void ListView::removeItem(size_t index) {
    if (index >= items_.size()) return;
    // Holds the item while it is taken out of the array and then from its parent, either of which
    // could otherwise drop the last reference.
    RefPtr<Widget> item(items_.at(index));
    items_.erase(index);
    item->removeFromParent();
    refreshView();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

// Removes from the back and lays out once at the end, where removeItem would do so for every item.
void ListView::removeAllItems() {
    while (!items_.empty()) {
        RefPtr<Widget> item(items_.back());
        items_.erase(items_.size() - 1);
        item->removeFromParent();
    }
    refreshView();
}

Widget* ListView::getItem(size_t index) const { return index < items_.size() ? items_.at(index) : nullptr; }

size_t ListView::getIndex(Widget* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_.at(i) == item) return i;
    // The value for "not found" is larger than any index, so getItem answers null for it and
    // removeItem does nothing.
    return SIZE_MAX;
}

void ListView::setItemsMargin(float m) {
    margin_ = m;
    refreshView();
}

// Lays the items out in two passes: the first adds up their lengths to size the panel, the second
// places them. It runs after each change to the items or the margin; an item resized on its own
// needs another call.
void ListView::refreshView() {
    if (!inner_) return;
    bool horizontal = getDirection() == Direction::Horizontal;
    float total = 0.f;
    for (size_t i = 0; i < items_.size(); ++i) {
        Size s = items_.at(i)->getBoundingBox().size;
        // Margins go between items only: three items of 40 with a margin of 10 make 140. The
        // bounding box is used so that an item's scale counts.
        total += (horizontal ? s.width : s.height) + (i ? margin_ : 0.f);
    }
    Size in = horizontal ? Size(std::max(total, size_.width), size_.height)
                         : Size(size_.width, std::max(total, size_.height));
    inner_->setContentSize(in);
    // Rows start at the left edge, columns at the top of the panel, since y grows upwards.
    float cursor = horizontal ? 0.f : in.height;
    for (size_t i = 0; i < items_.size(); ++i) {
        Widget* item = items_.at(i);
        Size s = item->getBoundingBox().size;
        Vec2 a = item->getAnchorPoint();
        if (horizontal) {
            item->setPosition(Vec2(cursor + a.x * s.width, item->getPositionY()));
            cursor += s.width + margin_;
        } else {
            // Turns the item's top edge into the position of its anchor. With the cursor at 200,
            // height 40 and anchor 0.5, y becomes 180 and the item covers 160 to 200; a margin of
            // 10 puts the next top at 150. The other axis is left as it was.
            item->setPosition(Vec2(item->getPositionX(), cursor - (1.f - a.y) * s.height));
            cursor -= s.height + margin_;
        }
    }
    if (horizontal)
        clampInner();
    else
        jumpToTop();
}

void ListView::copySpecialProperties(const Widget* model) {
    ScrollView::copySpecialProperties(model);
    // Written without setItemsMargin, as the copy has no items to lay out yet; adding them later
    // does it.
    margin_ = static_cast<const ListView*>(model)->margin_;
}

void ListView::copyClonedChildren(const Widget* model) {
    auto* m = static_cast<const ListView*>(model);
    // Items go through pushBackCustomItem so that the copy's items_ is filled in the same order.
    // Copying them as plain children would leave the list empty.
    for (Widget* item : m->items_)
        if (Widget* copy = item->clone()) pushBackCustomItem(copy);
    // Non-item children of the inner container come along too.
    if (!m->inner_) return;
    for (Node* child : m->inner_->getChildren()) {
        auto* w = dynamic_cast<Widget*>(child);
        // Already copied as an item above, so a second copy would show it twice.
        if (w && m->items_.contains(w)) continue;
        if (Node* copy = cloneNode(child))
            ScrollView::addChild(copy, child->getLocalZOrder(), child->getTag());
    }
}

// ---------------------------------------------------------------- RadialProgress

RadialProgress* RadialProgress::create() { return make<RadialProgress>(); }

RadialProgress* RadialProgress::create(const std::string& picture) {
    RadialProgress* r = create();
    if (r) r->loadTexture(picture);
    return r;
}

bool RadialProgress::loadTexture(const std::string& picture) {
    picture_ = picture;
    sprite_ = RefPtr<Sprite>(createPictureSprite(picture));
    if (sprite_) Node::setContentSize(sprite_->getContentSize());
    return bool(sprite_);
}

void RadialProgress::setPercentage(float percent) {
    // Written as a negated test so that NaN also becomes 0.
    if (!(percent >= 0.f)) percent = 0.f;
    percent_ = std::min(percent, 100.f);
}

// Builds the visible sector as a polygon in the widget's own space: the centre, the point at 12
// o'clock, the box corners passed on the way and the end point. The result is empty at zero
// percent or for a box without area.
std::vector<Vec2> RadialProgress::sectorPolygon() const {
    std::vector<Vec2> pts;
    float hw = size_.width * 0.5f, hh = size_.height * 0.5f;
    if (percent_ <= 0.f || hw <= 0.f || hh <= 0.f) return pts;
    const float kTwoPi = 6.2831853f;
    Vec2 c(hw, hh);
    // Angles clockwise from 12 o'clock; a counter-clockwise sector mirrors x.
    auto boundary = [&](float angle) {
        float dx = std::sin(angle), dy = std::cos(angle);
        // Gives the distance along the ray to the side edge, and the next line the one to the top
        // or bottom edge; the smaller is where the ray leaves the box. A nearly zero component
        // gets a huge distance, so the other edge wins and nothing is divided by zero.
        float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        float t = std::min(tx, ty);
        float x = dx * t;
        return Vec2(c.x + (reverse_ ? -x : x), c.y + dy * t);
    };
    float end = kTwoPi * percent_ / 100.f;
    // The angle from 12 o'clock to the upper right corner; the other three follow by symmetry. In
    // a square box they lie at 45, 135, 225 and 315 degrees.
    float corner = std::atan2(hw, hh);
    const float corners[4] = {corner, kTwoPi / 2 - corner, kTwoPi / 2 + corner, kTwoPi - corner};
    pts.push_back(c);
    pts.push_back(boundary(0.f));
    // Without the corners the outline would cut straight across them. For a box of 100 by 100 at
    // 25 percent, the end is 90 degrees and one corner is passed: (50, 50), (50, 100), (100, 100),
    // (100, 50).
    for (float k : corners)
        if (k < end) pts.push_back(boundary(k));
    pts.push_back(boundary(end));
    return pts;
}

void RadialProgress::draw(Renderer& renderer, const Affine& transform) {
    if (!sprite_ || !sprite_->getTexture()) return;
    std::vector<Vec2> poly = sectorPolygon();
    if (poly.size() < 3) return;
    Texture* tex = sprite_->getTexture();
    Rect r = sprite_->getTextureRect();
    float tw = float(tex->getPixelWidth()), th = float(tex->getPixelHeight());
    if (tw <= 0 || th <= 0 || size_.width <= 0 || size_.height <= 0) return;
    Color4B tint = tintOf(this);
    std::vector<TexturedVertex> verts;
    verts.reserve(poly.size());
    // Maps each point to the same place in the picture, so the sector uncovers the picture without
    // distorting it. In a widget of 100 by 100 with a 64 by 64 picture at the origin of a 128 by
    // 128 texture, the point (50, 100) gives u = 32 / 128 = 0.25 and v = 0.
    for (Vec2 p : poly) {
        // Texture v runs down from the picture's top.
        Vec2 uv((r.origin.x + p.x / size_.width * r.size.width) / tw,
                (r.origin.y + (1.f - p.y / size_.height) * r.size.height) / th);
        verts.push_back({transform.apply(p), tint, uv});
    }
    std::vector<int> idx;
    // A triangle fan around the centre, which is vertex 0. The four points of a quarter sector
    // give the triangles 0, 1, 2 and 0, 2, 3.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        idx.push_back(0);
        idx.push_back(int(i));
        idx.push_back(int(i + 1));
    }
    renderer.drawTriangles(tex, verts, idx);
}

void RadialProgress::copySpecialProperties(const Widget* model) {
    auto* m = static_cast<const RadialProgress*>(model);
    loadTexture(m->picture_);
    // Follows the load because loadTexture sets the picture's own size, and the sector is computed
    // from the widget's.
    Node::setContentSize(m->getContentSize());
    percent_ = m->percent_;
    reverse_ = m->reverse_;
}

}  // namespace engine::ui
