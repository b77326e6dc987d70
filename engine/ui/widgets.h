#pragma once
// The widget kinds of screen layouts (docs/formats/layout.md).

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/ui/widget.h"

namespace engine {
class Texture;
}

namespace engine::ui {

// A picture for a widget: a sprite frame of that name when the sprite-frame
// cache has one, else a picture file through the search paths. nullptr when
// neither exists (no log line; callers say what was missing).
Sprite* createPictureSprite(const std::string& picture);
// Full path of a picture file through the search paths ("" when missing).
std::string resolvePictureFile(const std::string& picture);

// While one lives on this thread, each picture name found once is not looked
// up again (sprite-frame cache, search paths, texture cache): a layout names
// the same few pictures hundreds of times. For work that changes neither the
// sprite frames nor the search paths meanwhile; forget() drops what was
// found when it may have (armatures loaded halfway). Scopes nest.
class PictureLookupScope {
public:
    PictureLookupScope();
    ~PictureLookupScope();
    PictureLookupScope(const PictureLookupScope&) = delete;
    PictureLookupScope& operator=(const PictureLookupScope&) = delete;
    static void forget();
};

// Panel: a rectangle with an optional background colour or picture that may
// clip its children to its box.
class Layout : public Widget {
public:
    static Layout* create();
    const char* getKind() const override { return "panel"; }
    Layout();

    void setBackgroundColor(Color3B c);
    void setBackgroundColorOpacity(uint8_t o) { bgOpacity_ = o; }
    void setBackgroundColorEnabled(bool on) { bgColorOn_ = on; }
    bool isBackgroundColorEnabled() const { return bgColorOn_; }
    Color3B getBackgroundColor() const { return bgColor_; }
    uint8_t getBackgroundColorOpacity() const { return bgOpacity_; }
    bool setBackgroundImage(const std::string& picture);
    const std::string& getBackgroundImage() const { return bgPicture_; }
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }

    void visit(Renderer& renderer, const Affine& parent) override;
    void collectChildClips(const Affine& world, std::vector<Rect>& out) const override;
    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    Widget* createCloneInstance() const override { return Layout::create(); }
    void copySpecialProperties(const Widget* model) override;

private:
    bool bgColorOn_ = false;
    Color3B bgColor_;
    uint8_t bgOpacity_ = 255;
    std::string bgPicture_;
    RefPtr<Sprite> bgSprite_;
    bool clipping_ = false;
};
using Panel = Layout;

// A picture widget.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& picture);
    const char* getKind() const override { return "image"; }

    // Returns false when the picture is unknown (the view then shows nothing).
    bool loadTexture(const std::string& picture);
    const std::string& getPicture() const { return picture_; }
    void setFlippedX(bool f);
    void setFlippedY(bool f);
    Sprite* getRenderer() const { return sprite_.get(); }

    void setContentSize(Size s) override;
    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    Widget* createCloneInstance() const override { return ImageView::create(); }
    void copySpecialProperties(const Widget* model) override;

private:
    void fitSprite();
    std::string picture_;
    RefPtr<Sprite> sprite_;
    bool flipX_ = false, flipY_ = false;
    bool explicitSize_ = false;
};

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    const char* getKind() const override { return "button"; }
    Button();

    // Missing pictures fall back to the normal one; false when the normal
    // picture is unknown.
    bool loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    bool loadTextureNormal(const std::string& picture);
    bool loadTexturePressed(const std::string& picture);
    bool loadTextureDisabled(const std::string& picture);
    const std::string& getNormalPicture() const { return normalPic_; }
    const std::string& getPressedPicture() const { return pressedPic_; }
    const std::string& getDisabledPicture() const { return disabledPic_; }
    // Zoom while pressed when there is no pressed picture.
    void setPressedScale(float s) { pressedScale_ = s; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& font);
    std::string getTitleFontName() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(Color3B c);
    Color3B getTitleColor() const { return titleColor_; }
    Label* getTitleRenderer() const { return title_.get(); }

    // Which look is shown now: 0 normal, 1 pressed, 2 disabled.
    int getShownLook() const;

    void setContentSize(Size s) override;
    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    Widget* createCloneInstance() const override { return Button::create(); }
    void copySpecialProperties(const Widget* model) override;

private:
    void ensureTitle();
    void placeLooks();
    std::string normalPic_, pressedPic_, disabledPic_;
    RefPtr<Sprite> normal_, pressed_, disabled_;
    RefPtr<Label> title_;
    Color3B titleColor_;
    float pressedScale_ = 1.1f;
    bool explicitSize_ = false;
};

// A TrueType text.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& font, float size);
    // How a text looks, all given at once: the text is laid out once instead
    // of again after each property (layouts make hundreds of texts).
    struct Style {
        std::string font;  // "" = the default font
        float size = 20.f;
        Size area;  // a box to wrap and align in; (0, 0) = as large as the text
        TextHAlignment hAlign = TextHAlignment::Left;
        TextVAlignment vAlign = TextVAlignment::Top;
        int outlineWidth = 0;  // 0 = no outline
        Color4B outlineColour{0, 0, 0, 255};
    };
    static Text* create(const std::string& text, const Style& style);
    const char* getKind() const override { return "text"; }
    Text();

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontName(const std::string& font);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(Color4B c);
    Color4B getTextColor() const;
    void enableOutline(Color4B colour, int width = 1);
    int getOutlineSize() const;
    Color4B getOutlineColor() const { return outlineColor_; }
    // A box the text wraps and aligns in; (0, 0) = as large as the text.
    void setTextAreaSize(Size s);
    Size getTextAreaSize() const { return area_; }
    void setTextHorizontalAlignment(TextHAlignment a);
    void setTextVerticalAlignment(TextVAlignment a);
    TextHAlignment getTextHorizontalAlignment() const;
    TextVAlignment getTextVerticalAlignment() const;
    Label* getRenderer() const { return label_.get(); }

    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    // A text whose label makeLabel() makes later.
    struct NoLabel {};
    explicit Text(NoLabel) {}
    void makeLabel(const std::string& text, const Style& style);
    Widget* createCloneInstance() const override { return Text::create(); }
    void copySpecialProperties(const Widget* model) override;
    void syncSize();

    RefPtr<Label> label_;
    Size area_;
    Color4B outlineColor_{0, 0, 0, 255};
};

// Bitmap-font text. Drawn through the TrueType renderer: when its font
// description cannot be used the default font at the given size stands in.
class TextBMFont : public Text {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    static TextBMFont* create(const std::string& text, const std::string& fntFile, const Style& style);
    const char* getKind() const override { return "bmtext"; }
    TextBMFont() = default;
    void setFntFile(const std::string& file);
    const std::string& getFntFile() const { return fntFile_; }

protected:
    explicit TextBMFont(NoLabel n) : Text(n) {}
    Widget* createCloneInstance() const override { return TextBMFont::create(); }
    void copySpecialProperties(const Widget* model) override;

private:
    std::string fntFile_;
};

// Characters drawn from equal cells of one picture (digits mostly).
class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& picture, int cellWidth,
                             int cellHeight, const std::string& startChar);
    const char* getKind() const override { return "atlastext"; }
    TextAtlas();

    // False when the picture is missing or the cell size is not positive.
    bool setProperty(const std::string& text, const std::string& picture, int cellWidth, int cellHeight,
                     const std::string& startChar);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getPicture() const { return picture_; }
    Size getCellSize() const { return Size(float(cellW_), float(cellH_)); }
    char getStartChar() const { return start_; }

    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    Widget* createCloneInstance() const override { return TextAtlas::create(); }
    void copySpecialProperties(const Widget* model) override;

private:
    std::string text_, picture_;
    Texture* texture_ = nullptr;  // held by the texture cache
    RefPtr<Ref> textureHold_;
    int cellW_ = 0, cellH_ = 0;
    char start_ = '0';
};

// A bar showing a share of its picture.
class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };  // the edge the bar grows from
    static LoadingBar* create();
    static LoadingBar* create(const std::string& picture, float percent = 100.f);
    const char* getKind() const override { return "loadingbar"; }

    bool loadTexture(const std::string& picture);
    const std::string& getPicture() const { return picture_; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }

    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    Widget* createCloneInstance() const override { return LoadingBar::create(); }
    void copySpecialProperties(const Widget* model) override;

private:
    std::string picture_;
    RefPtr<Sprite> sprite_;
    float percent_ = 100.f;
    Direction direction_ = Direction::Left;
};

// A clipped view over a larger inner container that the player drags.
class ScrollView : public Layout {
public:
    enum class Direction { None, Vertical, Horizontal, Both };
    static ScrollView* create();
    const char* getKind() const override { return "scrollview"; }
    ScrollView();
    bool init() override;

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    // Never smaller than the view.
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const;
    Layout* getInnerContainer() const { return inner_.get(); }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }

    // 0 = top (or left), 100 = bottom (or right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(Vec2 percent);
    void jumpToTop() { jumpToPercentVertical(0.f); }
    void jumpToBottom() { jumpToPercentVertical(100.f); }
    void jumpToLeft() { jumpToPercentHorizontal(0.f); }
    void jumpToRight() { jumpToPercentHorizontal(100.f); }
    // Moves the inner container by a drag delta, kept inside the edges.
    void scrollBy(Vec2 delta);

    // Children go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildren() override;

    void setContentSize(Size s) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;

protected:
    Widget* createCloneInstance() const override { return ScrollView::create(); }
    void copySpecialProperties(const Widget* model) override;
    void copyClonedChildren(const Widget* model) override;
    void clampInner();

    RefPtr<Layout> inner_;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;
};

// A scroll view whose children are items laid out one after another.
class ListView : public ScrollView {
public:
    static ListView* create();
    const char* getKind() const override { return "listview"; }

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(size_t index) const;
    const RefVector<Widget>& getItems() const { return items_; }
    size_t getIndex(Widget* item) const;  // npos-like: SIZE_MAX when absent
    void setItemsMargin(float m);
    float getItemsMargin() const { return margin_; }
    // Lays the items out again (after an item changed its size).
    void refreshView();

protected:
    Widget* createCloneInstance() const override { return ListView::create(); }
    void copySpecialProperties(const Widget* model) override;
    void copyClonedChildren(const Widget* model) override;

private:
    RefVector<Widget> items_;
    float margin_ = 0.f;
};

// A sector of a picture from 12 o'clock, clockwise: the cool-down overlay.
class RadialProgress : public Widget {
public:
    static RadialProgress* create();
    static RadialProgress* create(const std::string& picture);
    const char* getKind() const override { return "radial"; }

    bool loadTexture(const std::string& picture);
    const std::string& getPicture() const { return picture_; }
    // Clamped to 0..100; 100 shows the whole picture.
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    void setReverseDirection(bool ccw) { reverse_ = ccw; }
    bool isReverseDirection() const { return reverse_; }
    // The fan's outline in node space (centre first), for tests and debugging.
    std::vector<Vec2> sectorPolygon() const;

    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    Widget* createCloneInstance() const override { return RadialProgress::create(); }
    void copySpecialProperties(const Widget* model) override;

private:
    std::string picture_;
    RefPtr<Sprite> sprite_;  // texture and rect of the picture
    float percent_ = 0.f;
    bool reverse_ = false;
};

}  // namespace engine::ui
