#pragma once
// Text drawn from a TrueType font (SDL_ttf): colour, outline, shadow,
// horizontal and vertical alignment and an optional text area with wrapping.
// UTF-8 text of any script the font covers renders, Chinese included. The
// rendered picture is cached and made again only when the text or its style
// changes. The node's displayed colour and opacity tint the whole picture.

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/renderer.h"

namespace engine {

class Texture;
struct LabelFont;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    // fontFile is found through the search paths; when it is missing the
    // default font is used (logged). dimensions (0,0) = as large as the text;
    // a width > 0 wraps lines at that width; a height > 0 fixes the height.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                Size dimensions = Size(0, 0), TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    // The default font (a CJK-capable system font unless changed).
    static Label* create(const std::string& text, float fontSize);

    // Font used when a label names none or its font is missing.
    static void setDefaultFontFile(const std::string& path);
    static const std::string& getDefaultFontFile();

    Label();
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return textColor_; }

    // Outline of `size` pixels around each glyph; size <= 0 disables it.
    void enableOutline(Color4B color, int size);
    void enableShadow(Color4B color = {0, 0, 0, 128}, Size offset = Size(2, -2));
    void disableEffect();
    int getOutlineSize() const { return outlineSize_; }

    void setHorizontalAlignment(TextHAlignment a);
    void setVerticalAlignment(TextVAlignment a);
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        setHorizontalAlignment(h);
        setVerticalAlignment(v);
    }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    // Extra space between lines in points (may be negative).
    void setLineSpacing(float spacing);

    void setBlendMode(BlendMode mode) { blend_ = mode; }

    // The content size follows the text: it is laid out (measured) at once on
    // every change, while the picture itself is made on the next draw. A
    // label with both dimensions set is as large as they are whatever its
    // text, so its lines are measured only when they are needed (drawing,
    // getLineCount): texts that change every frame but are never drawn, as
    // in headless runs, cost no measuring.
    // Number of lines in the current layout.
    int getLineCount() const;
    // How often the text picture was made (re-rendering only on change).
    int getRenderCount() const { return renders_; }
    // The text picture, made now if a change is pending (nullptr for no text).
    Texture* getTexture();

    void draw(Renderer& renderer, const Affine& transform) override;

private:
    void relayout();
    // Splits the text into measured lines when that is still pending.
    void layoutLines();
    void render();
    // This label's font at its size, opened or found again only when the
    // font, the size, the search paths or the default font change.
    LabelFont* font();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 20.f;
    Color4B textColor_{255, 255, 255, 255};
    int outlineSize_ = 0;
    Color4B outlineColor_{0, 0, 0, 255};
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 128};
    Size shadowOffset_{2, -2};
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Size dimensions_;
    float lineSpacing_ = 0.f;
    BlendMode blend_ = BlendMode::Alpha;

    bool dirty_ = true;
    bool linesPending_ = false;
    LabelFont* font_ = nullptr;
    int fontPoints_ = 0;
    unsigned fontSearchRevision_ = 0;
    unsigned fontDefaultRevision_ = 0;
    Texture* texture_ = nullptr;
    std::vector<std::string> lines_;
    std::vector<int> lineWidths_;
    int lineHeight_ = 0;
    Size textSize_;  // the picture's size in pixels
    int renders_ = 0;
};

}  // namespace engine
