#include "engine/render/label.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

std::string& defaultFont() {
    static std::string path = "/usr/share/fonts/truetype/arphic/ukai.ttc";
    return path;
}

// One open font per file and outline width, shared by the labels of every
// size: opening a large CJK font again per size is dear (the hinter surveys
// every character of each face it is given once), and a screen uses many
// sizes of one font. The face is switched to a label's size before each use;
// a face set to a size measures and draws as one opened at that size.
// Switching drops the font library's rendered glyphs, though, so a size that
// keeps coming back (a cool-down count redrawn every frame beside other
// texts) gets a face of its own after a few switches: one survey, once,
// instead of glyphs drawn afresh at every switch.
struct SharedFace {
    TTF_Font* font = nullptr;
    int points = 0;  // the size the face is set to now
    std::string path;
    int outline = 0;
};

// With the game's brush font a switch costs the next render about 0.3 ms,
// and a face of its own about 2 ms once (0.3 to open, the rest at its first
// render): two switches are enough to tell a size that keeps coming back.
constexpr int kSwitchesBeforeOwnFace = 2;

}  // namespace

// A font at one size, as labels hold it (stable for the whole process).
struct LabelFont {
    SharedFace* face;
    int points;
    int switches = 0;
    TTF_Font* own = nullptr;  // a face of its own, once the size is switched to often
};

namespace {

// The face set to this font's size; nullptr when the size cannot be set.
TTF_Font* use(LabelFont* f) {
    if (!f) return nullptr;
    if (f->own) return f->own;
    SharedFace& face = *f->face;
    if (face.points != f->points && ++f->switches > kSwitchesBeforeOwnFace) {
        if (TTF_Font* own = TTF_OpenFont(face.path.c_str(), f->points)) {
            if (face.outline > 0) TTF_SetFontOutline(own, face.outline);
            f->own = own;
            return own;
        }
        f->switches = std::numeric_limits<int>::min();  // could not be opened: keep switching
    }
    if (face.points != f->points) {
        if (TTF_SetFontSize(face.font, f->points) != 0) {
            logError("label: cannot set a font to %d points: %s", f->points, TTF_GetError());
            face.points = 0;
            return nullptr;
        }
        face.points = f->points;
    }
    return face.font;
}

using FaceTable = std::map<std::pair<std::string, int>, SharedFace*>;
using FontTable = std::map<std::tuple<std::string, int, int>, LabelFont*>;

FaceTable& openFaces() {
    static auto& faces = *new FaceTable();
    return faces;
}

FontTable& openFonts() {
    static auto& fonts = *new FontTable();
    return fonts;
}

// Fonts are closed and the font library shut down at process exit, so the
// leak checker (which runs after later-registered exit handlers) sees none.
void closeAllFonts() {
    for (auto& [key, font] : openFonts()) {
        if (font->own) TTF_CloseFont(font->own);
        delete font;
    }
    openFonts().clear();
    for (auto& [key, face] : openFaces()) {
        TTF_CloseFont(face->font);
        delete face;
    }
    openFaces().clear();
    TTF_Quit();
}

// Every style change lays a label out again, each time asking for its font:
// the search-path lookup of a font name is remembered while the search paths
// stay the same (found names only, so a font installed later is still found).
std::string resolveFontFile(const std::string& fontFile) {
    static auto& found = *new std::map<std::string, std::string>();
    static unsigned revision = 0;
    const FileSystem& fs = FileSystem::instance();
    if (revision != fs.getSearchPathRevision()) {
        found.clear();
        revision = fs.getSearchPathRevision();
    }
    if (auto it = found.find(fontFile); it != found.end()) return it->second;
    std::string path = fs.fullPathForFilename(fontFile);
    if (!path.empty()) found.emplace(fontFile, path);
    return path;
}

unsigned& defaultFontRevision() {
    static unsigned revision = 0;
    return revision;
}

// Fonts already opened under the name a label gives, per point size and
// outline: a new label in a known font costs one lookup and no copies of
// the name. Emptied when the search paths or the default font change, as
// the same name may then mean another file; names that were not found are
// never kept, so a font installed later is still found.
struct OpenedByName {
    int pointSize;
    int outline;
    LabelFont* font;
};
using FontsByName = std::map<std::string, std::vector<OpenedByName>, std::less<>>;

FontsByName& fontsByName() {
    static auto& fonts = *new FontsByName();
    static unsigned searchRevision = 0, defaultRevision = 0;
    const unsigned now = FileSystem::instance().getSearchPathRevision();
    if (searchRevision != now || defaultRevision != defaultFontRevision()) {
        fonts.clear();
        searchRevision = now;
        defaultRevision = defaultFontRevision();
    }
    return fonts;
}

// Opened fonts live for the whole process (main thread only).
// fellBack is set when the default font stands in for the named one.
LabelFont* openFontByPath(const std::string& fontFile, int pointSize, int outline, bool& fellBack) {
    static bool ttfReady = false;
    if (!ttfReady) {
        if (TTF_Init() != 0) {
            logError("label: cannot start the font library: %s", TTF_GetError());
            return nullptr;
        }
        ttfReady = true;
        std::atexit(closeAllFonts);
    }
    auto& fonts = openFonts();
    static auto& reported = *new std::set<std::string>();
    std::string path = fontFile.empty() ? defaultFont() : resolveFontFile(fontFile);
    if (path.empty()) {
        if (reported.insert(fontFile).second)
            logError("label: font %s not found; using %s", fontFile.c_str(), defaultFont().c_str());
        path = defaultFont();
        fellBack = true;
    }
    auto key = std::make_tuple(path, pointSize, outline);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    auto& faces = openFaces();
    if (auto it = faces.find({path, outline}); it != faces.end()) {
        auto* sized = new LabelFont{it->second, pointSize};
        fonts[key] = sized;
        return sized;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
    if (!font && path != defaultFont()) {
        if (reported.insert(path).second)
            logError("label: cannot open font %s (%s); using %s", path.c_str(), TTF_GetError(),
                     defaultFont().c_str());
        fellBack = true;
        return openFontByPath(defaultFont(), pointSize, outline, fellBack);
    }
    if (!font) {
        if (reported.insert(path).second)
            logError("label: cannot open font %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    auto* face = new SharedFace{font, pointSize, path, outline};
    faces[{path, outline}] = face;
    auto* sized = new LabelFont{face, pointSize};
    fonts[key] = sized;
    return sized;
}

LabelFont* openFont(const std::string& fontFile, int pointSize, int outline) {
    FontsByName& byName = fontsByName();
    auto named = byName.find(std::string_view(fontFile));
    if (named != byName.end())
        for (const OpenedByName& f : named->second)
            if (f.pointSize == pointSize && f.outline == outline) return f.font;
    bool fellBack = false;
    LabelFont* font = openFontByPath(fontFile, pointSize, outline, fellBack);
    // Only a name that stands for a file of its own is kept (see above).
    if (font && !fellBack) {
        if (named == byName.end()) named = byName.emplace(fontFile, std::vector<OpenedByName>()).first;
        named->second.push_back({pointSize, outline, font});
    }
    return font;
}

// Byte length of the UTF-8 sequence starting at s[i] (1 for broken bytes).
size_t utf8Length(const std::string& s, size_t i, uint32_t& codepoint) {
    auto b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) n = 1;
    codepoint = n == 1 ? b : (b & (0x7F >> n));
    for (size_t k = 1; k < n; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            codepoint = b;
            return 1;
        }
        codepoint = (codepoint << 6) | (c & 0x3F);
    }
    return n;
}

bool breaksAnywhere(uint32_t cp) {
    // CJK scripts and full-width punctuation wrap between any two characters.
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x3000 && cp <= 0x303F);
}

// Widths of measured texts per open font. Shaping a line is the dearest
// part of laying out a label, and screens show the same short texts (names,
// numbers, captions) many times; wrapping measures growing prefixes of a
// paragraph and lays out again on every style change. Fonts stay open for
// the whole process, so their addresses are stable keys. Bounded: the table
// is emptied when it grows past a few thousand entries.
struct WidthKey {
    LabelFont* font;
    std::string text;
    bool operator==(const WidthKey&) const = default;
};
struct WidthKeyHash {
    size_t operator()(const WidthKey& k) const {
        return std::hash<std::string>()(k.text) ^ (std::hash<const void*>()(k.font) * 31u);
    }
};

int measure(LabelFont* font, const std::string& text) {
    if (text.empty()) return 0;
    static auto& widths = *new std::unordered_map<WidthKey, int, WidthKeyHash>();
    constexpr size_t kMaxWidths = 4096;
    WidthKey key{font, text};
    if (auto it = widths.find(key); it != widths.end()) return it->second;
    int w = 0, h = 0;
    TTF_Font* face = use(font);
    if (!face || TTF_SizeUTF8(face, text.c_str(), &w, &h) != 0) return 0;
    if (widths.size() >= kMaxWidths) widths.clear();
    widths.emplace(std::move(key), w);
    return w;
}

// Splits one paragraph into lines no wider than maxWidth (when > 0).
void wrapParagraph(LabelFont* font, const std::string& para, int maxWidth, std::vector<std::string>& out) {
    if (maxWidth <= 0 || measure(font, para) <= maxWidth) {
        out.push_back(para);
        return;
    }
    std::string rest = para;
    while (!rest.empty()) {
        size_t i = 0, lastBreak = 0;
        size_t fit = 0;
        while (i < rest.size()) {
            uint32_t cp;
            size_t n = utf8Length(rest, i, cp);
            if (breaksAnywhere(cp) && i > 0) lastBreak = i;
            if (measure(font, rest.substr(0, i + n)) > maxWidth && i > 0) break;
            i += n;
            fit = i;
            if (cp == ' ') lastBreak = i;
            if (breaksAnywhere(cp)) lastBreak = i;
        }
        if (fit >= rest.size()) {
            out.push_back(rest);
            break;
        }
        size_t cut = lastBreak > 0 ? lastBreak : fit;
        std::string line = rest.substr(0, cut);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out.push_back(line);
        rest = rest.substr(cut);
        size_t skip = 0;
        while (skip < rest.size() && rest[skip] == ' ') ++skip;
        rest = rest.substr(skip);
    }
}

// Straight-alpha "over" of src onto dst at (x, y); both RGBA32.
void compositeOver(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        const auto* srow = static_cast<const Uint8*>(src->pixels) + sy * src->pitch;
        auto* drow = static_cast<Uint8*>(dst->pixels) + dy * dst->pitch;
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            const Uint8* s = srow + sx * 4;
            Uint8* d = drow + dx * 4;
            unsigned sa = s[3];
            if (sa == 0) continue;
            unsigned da = d[3];
            unsigned outA = sa * 255 + da * (255 - sa);  // scaled by 255
            if (outA == 0) continue;
            for (int k = 0; k < 3; ++k) d[k] = Uint8((s[k] * sa * 255 + d[k] * da * (255 - sa)) / outA);
            d[3] = Uint8((outA + 127) / 255);
        }
    }
}

SDL_Surface* renderLine(TTF_Font* font, const std::string& text, Color4B color) {
    if (!font) return nullptr;
    SDL_Surface* raw =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, color.a});
    if (!raw) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

}  // namespace

void Label::setDefaultFontFile(const std::string& path) {
    if (path == defaultFont()) return;
    defaultFont() = path;
    ++defaultFontRevision();
}
const std::string& Label::getDefaultFontFile() { return defaultFont(); }

Label::Label() { anchor_ = Vec2(0.5f, 0.5f); }

Label::~Label() {
    if (texture_) texture_->release();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = new Label();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->text_ = text;
    l->fontFile_ = fontFile;
    l->fontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->hAlign_ = hAlign;
    l->vAlign_ = vAlign;
    l->relayout();
    l->autorelease();
    return l;
}

Label* Label::create(const std::string& text, float fontSize) { return createWithTTF(text, "", fontSize); }

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontFile(const std::string& fontFile) {
    if (fontFile == fontFile_) return;
    fontFile_ = fontFile;
    font_ = nullptr;
    relayout();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Label::setTextColor(Color4B color) {
    if (color == textColor_) return;
    textColor_ = color;
    dirty_ = true;
}

void Label::enableOutline(Color4B color, int size) {
    if (size == outlineSize_ && color == outlineColor_) return;
    outlineColor_ = color;
    outlineSize_ = std::clamp(size, 0, 16);
    relayout();
}

void Label::enableShadow(Color4B color, Size offset) {
    if (shadow_ && color == shadowColor_ && offset == shadowOffset_) return;
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    relayout();
}

void Label::disableEffect() {
    if (!shadow_ && outlineSize_ == 0) return;
    shadow_ = false;
    outlineSize_ = 0;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    dirty_ = true;
}

void Label::setVerticalAlignment(TextVAlignment a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    dirty_ = true;
}

void Label::setDimensions(float width, float height) {
    Size d(std::max(0.f, width), std::max(0.f, height));
    if (d == dimensions_) return;
    dimensions_ = d;
    relayout();
}

void Label::setLineSpacing(float spacing) {
    if (spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    relayout();
}

LabelFont* Label::font() {
    const int pt = std::max(1, int(std::lround(fontSize_)));
    const unsigned searchRevision = FileSystem::instance().getSearchPathRevision();
    if (!font_ || fontPoints_ != pt || fontSearchRevision_ != searchRevision ||
        fontDefaultRevision_ != defaultFontRevision()) {
        font_ = openFont(fontFile_, pt, 0);
        fontPoints_ = pt;
        fontSearchRevision_ = searchRevision;
        fontDefaultRevision_ = defaultFontRevision();
    }
    return font_;
}

int Label::getLineCount() const {
    // Measuring on demand changes no visible state.
    const_cast<Label*>(this)->layoutLines();
    return int(lines_.size());
}

void Label::relayout() {
    dirty_ = true;
    // The font is looked up now in every case, so that a missing one is
    // reported when the label is made, not when it is first drawn.
    font();
    if (dimensions_.width > 0 && dimensions_.height > 0) {
        lines_.clear();
        lineWidths_.clear();
        textSize_ = {};
        linesPending_ = true;
        setContentSize(dimensions_);
        return;
    }
    linesPending_ = true;
    layoutLines();
    Size content = textSize_;
    if (dimensions_.width > 0) content.width = dimensions_.width;
    if (dimensions_.height > 0) content.height = dimensions_.height;
    setContentSize(content);
}

void Label::layoutLines() {
    if (!linesPending_) return;
    linesPending_ = false;
    lines_.clear();
    lineWidths_.clear();
    textSize_ = {};
    LabelFont* font = this->font();
    int pad = outlineSize_ * 2;
    int shadowW = shadow_ ? int(std::ceil(std::fabs(shadowOffset_.width))) : 0;
    int shadowH = shadow_ ? int(std::ceil(std::fabs(shadowOffset_.height))) : 0;
    if (use(font) && !text_.empty()) {
        lineHeight_ = std::max(1, TTF_FontLineSkip(use(font)) + int(std::lround(lineSpacing_)));
        int wrap = dimensions_.width > 0 ? std::max(1, int(dimensions_.width) - pad - shadowW) : 0;
        size_t start = 0;
        while (start <= text_.size()) {
            size_t nl = text_.find('\n', start);
            std::string para = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!para.empty() && para.back() == '\r') para.pop_back();
            wrapParagraph(font, para, wrap, lines_);
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        int maxW = 0;
        for (const auto& line : lines_) {
            lineWidths_.push_back(measure(font, line));
            maxW = std::max(maxW, lineWidths_.back());
        }
        int h = lineHeight_ * int(lines_.size() - 1) + TTF_FontHeight(use(font));
        textSize_ = Size(float(maxW + pad + shadowW), float(h + pad + shadowH));
    }
}

void Label::render() {
    dirty_ = false;
    layoutLines();
    auto dropTexture = [this] {
        if (texture_) texture_->release();
        texture_ = nullptr;
    };
    if (lines_.empty() || textSize_.width <= 0 || textSize_.height <= 0) return dropTexture();
    int pt = std::max(1, int(std::lround(fontSize_)));
    LabelFont* font = this->font();
    LabelFont* outlineFont = outlineSize_ > 0 ? openFont(fontFile_, pt, outlineSize_) : nullptr;
    if (!font) return dropTexture();
    int canvasW = std::max(int(std::ceil(size_.width)), int(textSize_.width));
    int canvasH = std::max(int(std::ceil(size_.height)), int(textSize_.height));
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, canvasW, canvasH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) return dropTexture();
    // Clear to transparent by hand: SDL_FillRect takes longer than the rest
    // of a short text's rendering.
    std::memset(canvas->pixels, 0, size_t(canvas->pitch) * size_t(canvas->h));
    int o = outlineSize_;
    int shadowX = shadow_ ? int(std::lround(shadowOffset_.width)) : 0;
    int shadowY = shadow_ ? -int(std::lround(shadowOffset_.height)) : 0;  // y up -> rows down
    int textOffX = std::max(0, -shadowX), textOffY = std::max(0, -shadowY);
    int blockTop = 0;
    if (vAlign_ == TextVAlignment::Center) blockTop = (canvasH - int(textSize_.height)) / 2;
    if (vAlign_ == TextVAlignment::Bottom) blockTop = canvasH - int(textSize_.height);
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].empty()) continue;
        int lineW = lineWidths_[i] + 2 * o + std::abs(shadowX);
        int x = 0;
        if (hAlign_ == TextHAlignment::Center) x = (canvasW - lineW) / 2;
        if (hAlign_ == TextHAlignment::Right) x = canvasW - lineW;
        x += textOffX;
        int y = blockTop + textOffY + int(i) * lineHeight_;
        if (shadow_) {
            if (SDL_Surface* s = renderLine(use(font), lines_[i], shadowColor_)) {
                compositeOver(canvas, s, x + o + shadowX, y + o + shadowY);
                SDL_FreeSurface(s);
            }
        }
        if (outlineFont) {
            if (SDL_Surface* s = renderLine(use(outlineFont), lines_[i], outlineColor_)) {
                compositeOver(canvas, s, x, y);
                SDL_FreeSurface(s);
            }
        }
        if (SDL_Surface* s = renderLine(use(font), lines_[i], textColor_)) {
            compositeOver(canvas, s, x + o, y + o);
            SDL_FreeSurface(s);
        }
    }
    // A text that changes every frame (a count-down in a box of fixed size)
    // keeps its texture and only its pixels change, sparing the renderer a
    // new texture each time; a texture someone else holds is left as it is.
    if (texture_ && texture_->getReferenceCount() == 1 && texture_->replacePixels(canvas)) {
        ++renders_;
        return;
    }
    dropTexture();
    // Keep the pixels: they cannot be decoded again from a file.
    texture_ = Texture::createWithSurface(canvas, true);
    if (texture_) texture_->retain();
    ++renders_;
}

Texture* Label::getTexture() {
    if (dirty_) render();
    return texture_;
}

void Label::draw(Renderer& renderer, const Affine& transform) {
    if (dirty_) render();
    if (!texture_) return;
    uint8_t alpha = getDisplayedOpacity();
    if (alpha == 0) return;
    float w = float(texture_->getPixelWidth()), h = float(texture_->getPixelHeight());
    // The picture hangs from the top of the content box; taller text runs out
    // at the bottom.
    float top = size_.height;
    Vec2 corners[4] = {transform.apply({0, top - h}), transform.apply({w, top - h}),
                       transform.apply({w, top}), transform.apply({0, top})};
    renderer.drawTexturedQuad(texture_, Rect(0, 0, w, h), corners, Color4B(getDisplayedColor(), alpha),
                              blend_);
}

}  // namespace engine
