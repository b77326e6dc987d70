#pragma once
// Text from a picture of equal glyph cells (digits for damage numbers,
// counters). Cells run left to right, then top to bottom; the first cell is
// the start character (usually '0') and each following cell the next
// character code. Characters without a cell leave a blank cell-wide gap.
// The anchor is the bottom-left corner unless changed.

#include <string>

#include "engine/core/node.h"
#include "engine/core/renderer.h"

namespace engine {

class Texture;

class LabelAtlas : public Node {
public:
    // nullptr when the picture cannot be loaded or the cell size is not positive.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startCharMap);
    LabelAtlas() = default;
    ~LabelAtlas() override;
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                        int itemHeight, int startCharMap);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Texture* getTexture() const { return texture_; }

    void draw(Renderer& renderer, const Affine& transform) override;

private:
    std::string text_;
    Texture* texture_ = nullptr;
    int itemW_ = 0, itemH_ = 0;
    int start_ = '0';
    int columns_ = 0, cells_ = 0;
};

}  // namespace engine
