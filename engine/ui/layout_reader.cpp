/*
 * Turns JSON layout text into a widget tree and, where the document has one, timeline data
 * attached to the root. The text is parsed in place into values that live in a per-thread arena,
 * so string views taken from it last only as long as the document. Members indexes a JSON object
 * in one pass; the read, apply and build functions then take their keys from that index and
 * overwrite defaults their callers have set. The first hard error is kept in Ctx and travels up as
 * false or nullptr, while a missing picture, armature or movement is logged and loading goes on.
 * The timeline is parsed before the tree, so it can be loaded without building nodes, and its
 * tracks are matched against the finished tree.
 */
#include "engine/ui/layout_reader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/armature/armature.h"
#include "engine/armature/armature_library.h"
#include "engine/core/file_system.h"
#include "engine/core/json_depth_limit.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/ui/widgets.h"

namespace engine::ui {

namespace {

using Value = rapidjson::Value;

// Read by createArmatureNode. When off, an armature the library does not hold yet becomes an empty
// widget even if the layout names its file.
bool g_loadArmatureFiles = true;

// Deeper trees are refused: no screen needs them, and the builder recurses.
constexpr int kMaxDepth = 64;

// Where in the file a value sits, e.g. "root/children[2]/title". Built as
// text only when a message needs it: loading stays free of string work.
struct Path {
    // Borrowed. Paths sit on the stack of the functions that walk the document and link upwards,
    // so a child must not outlive its parent.
    const Path* parent = nullptr;
    const char* label = "";
    // -1 means no index is printed; 0 is a real first element, hence the >= 0 test in str().
    int index = -1;
    explicit Path(const char* l) : label(l) {}
    Path(const Path* p, const char* l, int i = -1) : parent(p), label(l), index(i) {}
    // Recurses to the outermost path first, so the text comes out from the root downwards.
    std::string str() const {
        std::string s;
        if (parent) {
            s = parent->str();
            s.push_back('/');
        }
        s.append(label);
        if (index >= 0) {
            s.push_back('[');
            s.append(std::to_string(index));
            s.push_back(']');
        }
        return s;
    }
};

// State shared by the functions reading one document. fail() is for errors that end the load,
// warn() for those that leave a usable tree.
struct Ctx {
    std::string file;
    std::string error;  // the first error; loading stops there
    bool failed = false;

    // Returns false so that a reader can write `return c.fail(...)`; functions returning pointers
    // call it and then return nullptr. Later calls keep the first message. The file name is not
    // part of it: readDocument adds that when it logs.
    bool fail(const Path& path, const std::string& what) {
        if (!failed) {
            failed = true;
            error = path.str() + ": " + what;
        }
        return false;
    }
    // Logs at once and leaves `failed` alone, so the caller carries on with the node it has.
    void warn(const Path& path, const std::string& what) const {
        logWarning("layout %s: %s: %s", file.c_str(), path.str().c_str(), what.c_str());
    }
};

// ---- the keys the format knows ----

// clang-format off
#define JW_LAYOUT_KEYS(X) \
    X(format) X(version) X(root) X(timeline) \
    X(kind) X(tag) X(name) X(position) X(anchor) X(size) X(scale) X(rotation) X(z) \
    X(visible) X(opacity) X(colour) X(customProperty) X(children) \
    X(touchEnabled) X(swallowTouches) X(innerSize) \
    X(backgroundColour) X(backgroundOpacity) X(backgroundPicture) X(clipping) \
    X(text) X(font) X(fontSize) X(outline) X(width) X(area) X(hAlign) X(vAlign) \
    X(normal) X(pressed) X(disabled) X(bright) X(enabled) X(pressedScale) X(title) \
    X(picture) X(flipX) X(flipY) X(fntFile) X(startChar) X(cellSize) \
    X(percent) X(direction) X(bounce) X(itemsMargin) X(reverse) \
    X(armature) X(file) X(movement) X(movementIndex) X(loop) \
    X(duration) X(frameRate) X(tracks) X(property) X(frames) X(frame) X(value) X(ease)
// clang-format on

enum class Key : uint8_t {
// The enumerators and kKeyNames expand from the same list, so a key's value is also the index of
// its name. Adding a key to the list updates both.
#define JW_KEY_ENUM(k) k,
    JW_LAYOUT_KEYS(JW_KEY_ENUM)
#undef JW_KEY_ENUM
        Count
};
// Count comes last, so its value is the number of keys. It doubles as the "not found" answer of
// KeyTable::find.
constexpr size_t kKeyCount = size_t(Key::Count);

// Stringised in list order. A key is therefore spelled in the file exactly as in the list,
// including case.
constexpr const char* kKeyNames[kKeyCount] = {
#define JW_KEY_NAME(k) #k,
    JW_LAYOUT_KEYS(JW_KEY_NAME)
#undef JW_KEY_NAME
};

// Key::Count has no name, so it must not be passed here.
const char* keyName(Key k) { return kKeyNames[size_t(k)]; }

// Key names to keys: a small open-addressed table built once. Every member
// name of every object in a file goes through it exactly once.
class KeyTable {
public:
    // Inserts by linear probing: a taken slot sends the name to the next one, wrapping at the end.
    // The loop ends because there are far fewer keys (64) than slots (256). Equal names need no
    // check, since a repeated enumerator would not compile.
    KeyTable() {
        for (size_t k = 0; k < kKeyCount; ++k) {
            const char* name = kKeyNames[k];
            size_t n = std::strlen(name);
            for (size_t h = hash(name, n);; h = (h + 1) & (kSlots - 1))
                if (!slots_[h].name) {
                    slots_[h] = {name, uint8_t(n), uint8_t(k)};
                    break;
                }
        }
    }
    // Key::Count when the name is none of ours.
    Key find(const char* s, size_t n) const {
        // hash() reads the first and last byte, so an empty name must stop here. Overlong names
        // cannot match either: the longest listed key has 17 characters. A key longer than
        // kLongest would be stored but never found.
        if (n == 0 || n > kLongest) return Key::Count;
        // Probes in the same order as the constructor. Nothing is ever removed from the table, so
        // reaching an empty slot proves the name is absent.
        for (size_t h = hash(s, n);; h = (h + 1) & (kSlots - 1)) {
            const Slot& slot = slots_[h];
            if (!slot.name) return Key::Count;
            // The length is compared first because same() reads n bytes of both names.
            if (slot.length == n && same(slot.name, s, n)) return Key(slot.key);
        }
    }

private:
    // Must stay a power of two: `& (kSlots - 1)` is used as the modulo. It must also stay above
    // the key count, or a search for an unknown name would find no empty slot to stop at.
    static constexpr size_t kSlots = 256;  // well above twice the key count: short probes
    static constexpr size_t kLongest = 32;
    // Names are short: a few word compares (overlapping at the end, never
    // reading outside either name) beat a library call.
    static uint64_t word8(const char* p) {
        // Copied with memcpy because the names may start at any address; a cast pointer would
        // break alignment and aliasing rules.
        uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    }
    static uint32_t word4(const char* p) {
        uint32_t w;
        std::memcpy(&w, p, 4);
        return w;
    }
    static bool same(const char* a, const char* b, size_t n) {
        if (n >= 8) {
            // Compares whole words up to, but not including, the last one, which is taken from the
            // end. For n = 17 the loop covers bytes 0-7 and 8-15 and the final compare bytes 9-16;
            // for n = 8 the loop does not run and the final compare does it all.
            for (size_t i = 0; i + 8 < n; i += 8)
                if (word8(a + i) != word8(b + i)) return false;
            return word8(a + n - 8) == word8(b + n - 8);
        }
        // Two words cover lengths 4 to 7: for n = 5 they are bytes 0-3 and 1-4.
        if (n >= 4) return word4(a) == word4(b) && word4(a + n - 4) == word4(b + n - 4);
        for (size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    static size_t hash(const char* s, size_t n) {
        // Mixes the length with the first, last and middle byte. For "tag": 3*31 + 116*7 + 103*3 +
        // 97 = 1311, and 1311 & 255 = 31, so probing starts at slot 31. The uint8_t casts keep
        // bytes above 127 from turning negative where char is signed.
        return (n * 31u + uint8_t(s[0]) * 7u + uint8_t(s[n - 1]) * 3u + uint8_t(s[n / 2])) & (kSlots - 1);
    }
    struct Slot {
        // Null marks an empty slot. Otherwise it points at a literal in kKeyNames, which lives as
        // long as the program.
        const char* name = nullptr;
        uint8_t length = 0;
        uint8_t key = 0;
    };
    std::array<Slot, kSlots> slots_{};
};

const KeyTable& keyTable() {
    // Built on the first call; the language runs this initialiser once even when several threads
    // arrive together. Nothing changes the table afterwards, so threads can share it without a
    // lock.
    static const KeyTable table;
    return table;
}

// The known members of one object, found in one pass over it (a node is
// asked for some 25 keys, most of them absent). The first of duplicate keys
// wins, as with a search. A bit per key says which slots are filled, so that
// the slots need no clearing.
class Members {
public:
    // Stores pointers to the object's values, not copies, so the document must outlive this index.
    explicit Members(const Value& obj) {
        // A value that is not an object gives an index with no keys. The type error is left to the
        // caller, which has the path for the message.
        if (!obj.IsObject()) return;
        const KeyTable& keys = keyTable();
        for (auto m = obj.MemberBegin(), end = obj.MemberEnd(); m != end; ++m) {
            Key k = keys.find(m->name.GetString(), m->name.GetStringLength());
            // Names outside the list are skipped without a message, so extra members in a file do
            // no harm to loading it.
            if (k == Key::Count) continue;
            if (present_[size_t(k)]) continue;
            present_[size_t(k)] = true;
            slots_[size_t(k)] = &m->value;
        }
    }
    // nullptr means the key is absent. A JSON null counts as present and yields a pointer, so
    // `"tag": null` fails in readInt instead of giving the default.
    const Value* operator[](Key k) const { return present_[size_t(k)] ? slots_[size_t(k)] : nullptr; }

private:
    // Starts with no bit set. A slot holds an indeterminate pointer until its bit is set, so the
    // bit has to be tested before the slot is read.
    std::bitset<kKeyCount> present_;
    std::array<const Value*, kKeyCount> slots_;  // only those in present_ are set
};

// ---- typed reads of optional keys: true when absent or well typed ----

std::string quoted(Key key) { return std::string("'") + keyName(key) + "'"; }

// `out` changes only when the key is present and valid, so callers put the default there first.
// The other typed reads keep the same rule.
bool readInt(const Members& m, Key key, int& out, Ctx& c, const Path& path) {
    const Value* v = m[key];
    if (!v) return true;
    // RapidJSON's IsInt is true for integers that fit 32 signed bits. A number written as 3.0 is
    // held as a double and is refused.
    if (!v->IsInt()) return c.fail(path, quoted(key) + " must be an integer");
    out = v->GetInt();
    return true;
}

bool readFloat(const Members& m, Key key, float& out, Ctx& c, const Path& path) {
    const Value* v = m[key];
    if (!v) return true;
    // Magnitudes above 1e9 get the same message as a value that is not a number; 1e9 itself
    // passes. The range is checked on the double, before narrowing to float.
    if (!v->IsNumber() || !std::isfinite(v->GetDouble()) || std::fabs(v->GetDouble()) > 1e9)
        return c.fail(path, quoted(key) + " must be a number");
    out = float(v->GetDouble());
    return true;
}

bool readBool(const Members& m, Key key, bool& out, Ctx& c, const Path& path) {
    const Value* v = m[key];
    if (!v) return true;
    if (!v->IsBool()) return c.fail(path, quoted(key) + " must be true or false");
    out = v->GetBool();
    return true;
}

// The text stays in the document: valid while the document is.
bool readString(const Members& m, Key key, std::string_view& out, Ctx& c, const Path& path) {
    // An absent key leaves the view as it was, so defaults such as "left" or "0" set by the caller
    // survive.
    const Value* v = m[key];
    if (!v) return true;
    if (!v->IsString()) return c.fail(path, quoted(key) + " must be a string");
    out = std::string_view(v->GetString(), v->GetStringLength());
    return true;
}

bool readString(const Members& m, Key key, std::string& out, Ctx& c, const Path& path) {
    std::string_view view;
    // Without this test an absent key would assign the empty local view and wipe the caller's
    // default.
    const bool had = m[key] != nullptr;
    if (!readString(m, key, view, c, path)) return false;
    if (had) out.assign(view);
    return true;
}

bool numberPair(const Value& v, Vec2& out) {
    // Needs exactly two numbers. `out` is written only after both have passed, so a refused pair
    // leaves it unchanged.
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) return false;
    double x = v[0].GetDouble(), y = v[1].GetDouble();
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e9 || std::fabs(y) > 1e9) return false;
    out = Vec2(float(x), float(y));
    return true;
}

// `present` lets the caller tell a missing key from one given as zeros, for example when deciding
// whether to override an anchor. It is set before the value is checked, so it means something only
// when the read returns true.
bool readVec2(const Members& m, Key key, Vec2& out, bool& present, Ctx& c, const Path& path) {
    const Value* v = m[key];
    present = v != nullptr;
    if (!v) return true;
    if (!numberPair(*v, out)) return c.fail(path, quoted(key) + " must be an array of two numbers");
    return true;
}

bool readSize(const Members& m, Key key, Size& out, bool& present, Ctx& c, const Path& path) {
    Vec2 v;
    if (!readVec2(m, key, v, present, c, path)) return false;
    if (!present) return true;
    // Zero is a valid extent; either component below zero is an error. readVec2 has already
    // checked the shape and range of the pair.
    if (v.x < 0 || v.y < 0) return c.fail(path, quoted(key) + " must not be negative");
    out = Size(v.x, v.y);
    return true;
}

bool readByte(const Members& m, Key key, uint8_t& out, bool& present, Ctx& c, const Path& path) {
    const Value* v = m[key];
    present = v != nullptr;
    if (!v) return true;
    // The range is checked before the narrowing below, which would otherwise turn 256 into 0.
    if (!v->IsInt() || v->GetInt() < 0 || v->GetInt() > 255)
        return c.fail(path, quoted(key) + " must be an integer 0..255");
    out = uint8_t(v->GetInt());
    return true;
}

bool readColour(const Members& m, Key key, Color3B& out, bool& present, Ctx& c, const Path& path) {
    const Value* v = m[key];
    present = v != nullptr;
    if (!v) return true;
    if (!v->IsArray() || v->Size() != 3) return c.fail(path, quoted(key) + " must be [r, g, b]");
    // Collected here first so that an error in the second or third component does not leave `out`
    // half changed.
    uint8_t rgb[3];
    for (unsigned i = 0; i < 3; ++i) {
        const Value& e = (*v)[i];
        if (!e.IsInt() || e.GetInt() < 0 || e.GetInt() > 255)
            return c.fail(path, quoted(key) + " components must be integers 0..255");
        rgb[i] = uint8_t(e.GetInt());
    }
    out = Color3B(rgb[0], rgb[1], rgb[2]);
    return true;
}

// ---- pictures ----

void warnPicture(Ctx& c, const Path& path, std::string_view picture) {
    // A missing picture does not stop the load: the node stays in the tree with its other
    // properties.
    c.warn(path, "picture '" + std::string(picture) + "' not found");
}

// ---- kinds ----

enum class Kind {
    Node,
    Panel,
    Sprite,
    Image,
    Button,
    Text,
    BMText,
    AtlasText,
    LoadingBar,
    ScrollView,
    ListView,
    Radial,
    Armature,
    // The answer for a name that kindOf does not find; buildNode turns it into an error.
    Unknown
};

Kind kindOf(std::string_view s) {
    static constexpr std::pair<std::string_view, Kind> names[] = {
        {"node", Kind::Node},
        {"panel", Kind::Panel},
        {"sprite", Kind::Sprite},
        {"image", Kind::Image},
        {"button", Kind::Button},
        {"text", Kind::Text},
        {"bmtext", Kind::BMText},
        {"atlastext", Kind::AtlasText},
        {"loadingbar", Kind::LoadingBar},
        {"scrollview", Kind::ScrollView},
        {"listview", Kind::ListView},
        {"radial", Kind::Radial},
        {"armature", Kind::Armature},
    };
    // An exact, case-sensitive comparison, so "Button" is not "button".
    for (const auto& [name, kind] : names)
        if (s == name) return kind;
    return Kind::Unknown;
}

// Makes a bare node of the kind; its properties come later from applyKind and buildNode. The
// static casts in those functions rely on the class chosen here, so a changed case here must be
// matched there.
Node* createOfKind(Kind kind) {
    switch (kind) {
        case Kind::Node: {
            // A grouping node sits with its origin on its position.
            Widget* w = Widget::create();
            // This is only the default for the kind: buildNode sets an 'anchor' from the file
            // afterwards.
            if (w) w->setAnchorPoint(Vec2(0, 0));
            return w;
        }
        case Kind::Panel:
            return Layout::create();
        case Kind::Sprite:
            return Sprite::create();
        case Kind::Image:
            return ImageView::create();
        case Kind::Button:
            return Button::create();
        case Kind::AtlasText:
            return TextAtlas::create();
        case Kind::LoadingBar:
            return LoadingBar::create();
        case Kind::ScrollView:
            return ScrollView::create();
        case Kind::ListView:
            return ListView::create();
        case Kind::Radial:
            return RadialProgress::create();
        case Kind::Text:
        case Kind::BMText:  // createText()
        case Kind::Armature:
        case Kind::Unknown:
            break;
    }
    return nullptr;
}

bool readHAlign(const Members& m, TextHAlignment& out, Ctx& c, const Path& path) {
    std::string_view s;
    if (!readString(m, Key::hAlign, s, c, path)) return false;
    // No 'hAlign' was given: `out` keeps the alignment the caller's style started with.
    if (s.empty()) return true;
    if (s == "left")
        out = TextHAlignment::Left;
    else if (s == "center")
        out = TextHAlignment::Center;
    else if (s == "right")
        out = TextHAlignment::Right;
    else
        return c.fail(path, "'hAlign' must be left, center or right");
    return true;
}

bool readVAlign(const Members& m, TextVAlignment& out, Ctx& c, const Path& path) {
    std::string_view s;
    if (!readString(m, Key::vAlign, s, c, path)) return false;
    if (s.empty()) return true;
    if (s == "top")
        out = TextVAlignment::Top;
    else if (s == "center")
        out = TextVAlignment::Center;
    else if (s == "bottom")
        out = TextVAlignment::Bottom;
    else
        return c.fail(path, "'vAlign' must be top, center or bottom");
    return true;
}

// Serves plain panels and, through applyKind, scroll views and lists too, so a key added here is
// accepted for those as well.
bool applyPanel(const Members& m, Layout* panel, Ctx& c, const Path& path) {
    Color3B bg;
    bool has = false;
    if (!readColour(m, Key::backgroundColour, bg, has, c, path)) return false;
    // Set only when given, so the panel otherwise keeps the colour it was created with.
    if (has) panel->setBackgroundColor(bg);
    uint8_t op = 255;
    if (!readByte(m, Key::backgroundOpacity, op, has, c, path)) return false;
    // Unlike the colour, the opacity is set in any case: without the key it becomes 255.
    panel->setBackgroundColorOpacity(op);
    std::string_view pic;
    if (!readString(m, Key::backgroundPicture, pic, c, path)) return false;
    if (!pic.empty() && !panel->setBackgroundImage(std::string(pic))) warnPicture(c, path, pic);
    // Starts from the panel's current setting, so each class using this function keeps its own
    // default when the key is absent.
    bool clip = panel->isClippingEnabled();
    if (!readBool(m, Key::clipping, clip, c, path)) return false;
    panel->setClippingEnabled(clip);
    return true;
}

// Texts are made with everything they show, laid out once.
Text* createText(const Members& m, Kind kind, Ctx& c, const Path& path) {
    std::string_view fnt, text, font;
    // 'fntFile' is read only for bitmap-font texts; on a plain text the key is ignored, even if
    // its type is wrong.
    if (kind == Kind::BMText && !readString(m, Key::fntFile, fnt, c, path)) return nullptr;
    Text::Style style;
    if (!readString(m, Key::text, text, c, path) || !readString(m, Key::font, font, c, path) ||
        !readFloat(m, Key::fontSize, style.size, c, path))
        return nullptr;
    // Also checks the size the style came with when the file gives none. 1000 is the largest size
    // accepted.
    if (style.size <= 0 || style.size > 1000) {
        c.fail(path, "'fontSize' must be above 0");
        return nullptr;
    }
    style.font.assign(font);
    // An empty 'outline' object already asks for an outline: black and 1 wide, from the defaults
    // below.
    if (const Value* o = m[Key::outline]) {
        if (!o->IsObject()) {
            c.fail(path, "'outline' must be an object");
            return nullptr;
        }
        const Members om(*o);
        Color3B oc = Color3B::black();
        bool has = false;
        int width = 1;
        if (!readColour(om, Key::colour, oc, has, c, Path(&path, "outline")) ||
            !readInt(om, Key::width, width, c, path))
            return nullptr;
        if (width < 0 || width > 64) {
            c.fail(path, "outline 'width' must be 0..64");
            return nullptr;
        }
        // Width 0 leaves the style's outline fields untouched, so it reads the same as having no
        // 'outline'.
        if (width > 0) {
            style.outlineWidth = width;
            style.outlineColour = Color4B(oc, 255);
        }
    }
    // The flag is needed only to satisfy readSize. When 'area' is absent style.area simply keeps
    // its initial value.
    bool hasArea = false;
    if (!readSize(m, Key::area, style.area, hasArea, c, path) || !readHAlign(m, style.hAlign, c, path) ||
        !readVAlign(m, style.vAlign, c, path))
        return nullptr;
    Text* t = kind == Kind::BMText ? TextBMFont::create(std::string(text), std::string(fnt), style)
                                   : Text::create(std::string(text), style);
    // Recorded here because buildNode returns on a null node without adding a message of its own.
    if (!t) c.fail(path, "a text could not be created");
    return t;
}

bool applyButton(const Members& m, Button* b, Ctx& c, const Path& path) {
    std::string_view normal, pressed, disabled;
    if (!readString(m, Key::normal, normal, c, path) || !readString(m, Key::pressed, pressed, c, path) ||
        !readString(m, Key::disabled, disabled, c, path))
        return false;
    // Each state has its own picture and each is optional. A picture that fails to load is
    // reported by itself, and the others are still tried.
    if (!normal.empty() && !b->loadTextureNormal(std::string(normal))) warnPicture(c, path, normal);
    if (!pressed.empty() && !b->loadTexturePressed(std::string(pressed))) warnPicture(c, path, pressed);
    if (!disabled.empty() && !b->loadTextureDisabled(std::string(disabled))) warnPicture(c, path, disabled);
    // These three are set on the button whether or not the file names them, so the values here are
    // the format's defaults: bright, enabled and a pressed scale of 1.1.
    bool bright = true, enabled = true;
    float pressedScale = 1.1f;
    if (!readBool(m, Key::bright, bright, c, path) || !readBool(m, Key::enabled, enabled, c, path) ||
        !readFloat(m, Key::pressedScale, pressedScale, c, path))
        return false;
    b->setBright(bright);
    b->setEnabled(enabled);
    b->setPressedScale(pressedScale);
    // Without a 'title' no title setter is called and the button keeps what it was created with.
    if (const Value* t = m[Key::title]) {
        if (!t->IsObject()) return c.fail(path, "'title' must be an object");
        const Members tm(*t);
        std::string_view text, font;
        float size = 20.f;
        Color3B colour;
        bool has = false;
        // Errors inside the title are reported below the button, for example as
        // "root/children[2]/title".
        const Path tp(&path, "title");
        if (!readString(tm, Key::text, text, c, tp) || !readString(tm, Key::font, font, c, tp) ||
            !readFloat(tm, Key::size, size, c, tp) || !readColour(tm, Key::colour, colour, has, c, tp))
            return false;
        if (size <= 0 || size > 1000) return c.fail(tp, "'size' must be above 0");
        if (!font.empty()) b->setTitleFontName(std::string(font));
        // Size and colour are set even when the file leaves them out, the size then being 20. The
        // text goes in last, once font, size and colour are in place.
        b->setTitleFontSize(size);
        b->setTitleColor(colour);
        b->setTitleText(std::string(text));
    }
    return true;
}

// ImageView and Sprite read the same keys but are reached through different classes, so `kind`
// must be the one the node was created from.
bool applyPictureNode(const Members& m, Kind kind, Node* n, Ctx& c, const Path& path) {
    std::string_view view;
    bool fx = false, fy = false;
    if (!readString(m, Key::picture, view, c, path) || !readBool(m, Key::flipX, fx, c, path) ||
        !readBool(m, Key::flipY, fy, c, path))
        return false;
    const std::string pic(view);
    if (kind == Kind::Image) {
        auto* img = static_cast<ImageView*>(n);
        if (!pic.empty() && !img->loadTexture(pic)) warnPicture(c, path, pic);
        img->setFlippedX(fx);
        img->setFlippedY(fy);
    } else {
        auto* s = static_cast<Sprite*>(n);
        if (!pic.empty()) {
            bool ok = false;
            // A loaded sprite frame of that name takes precedence over a picture file. Only when
            // there is none is the name resolved to a file, and an empty result counts as not
            // found.
            if (SpriteFrame* f = SpriteFrameCache::instance().getSpriteFrameByName(pic)) {
                s->setSpriteFrame(f);
                ok = true;
            } else if (std::string full = resolvePictureFile(pic); !full.empty()) {
                ok = s->setTexture(full);
            }
            if (!ok) warnPicture(c, path, pic);
        }
        s->setFlippedX(fx);
        s->setFlippedY(fy);
    }
    return true;
}

// Applies the keys that belong to one kind. buildNode calls it before the shared keys, so a 'size'
// in the file is set after the pictures have been loaded.
bool applyKind(Kind kind, const Members& m, Node* n, Ctx& c, const Path& path) {
    switch (kind) {
        case Kind::Panel:
            return applyPanel(m, static_cast<Layout*>(n), c, path);
        case Kind::Image:
        case Kind::Sprite:
            return applyPictureNode(m, kind, n, c, path);
        case Kind::Button:
            return applyButton(m, static_cast<Button*>(n), c, path);
        case Kind::AtlasText: {
            // The default survives readString when 'startChar' is absent.
            std::string_view text, pic, start = "0";
            Vec2 cell;
            bool hasCell = false;
            if (!readString(m, Key::text, text, c, path) || !readString(m, Key::picture, pic, c, path) ||
                !readString(m, Key::startChar, start, c, path) ||
                !readVec2(m, Key::cellSize, cell, hasCell, c, path))
                return false;
            // 'cellSize' is required, unlike the other keys of this kind. Each side must lie in
            // 1..4096; the casts below drop fractions, so 12.8 becomes 12, and the lower bound
            // keeps them from reaching 0.
            if (!hasCell || cell.x < 1 || cell.y < 1 || cell.x > 4096 || cell.y > 4096)
                return c.fail(path, "'cellSize' must give two positive numbers");
            // The size counts bytes, so a character that takes several bytes in UTF-8 is refused.
            if (start.size() != 1) return c.fail(path, "'startChar' must be one character");
            if (!static_cast<TextAtlas*>(n)->setProperty(std::string(text), std::string(pic), int(cell.x),
                                                         int(cell.y), std::string(start)))
                warnPicture(c, path, pic);
            return true;
        }
        case Kind::LoadingBar: {
            std::string_view pic, dir = "left";
            // A bar with no 'percent' is full, whereas the radial kind below starts at 0.
            float percent = 100.f;
            if (!readString(m, Key::picture, pic, c, path) || !readFloat(m, Key::percent, percent, c, path) ||
                !readString(m, Key::direction, dir, c, path))
                return false;
            auto* bar = static_cast<LoadingBar*>(n);
            if (dir == "left")
                bar->setDirection(LoadingBar::Direction::Left);
            else if (dir == "right")
                bar->setDirection(LoadingBar::Direction::Right);
            else
                return c.fail(path, "'direction' must be left or right");
            if (!pic.empty() && !bar->loadTexture(std::string(pic))) warnPicture(c, path, pic);
            bar->setPercent(percent);
            return true;
        }
        case Kind::ScrollView:
        case Kind::ListView: {
            // A list is handled as a scroll view first, and its one extra key is read after the
            // shared ones.
            auto* sv = static_cast<ScrollView*>(n);
            if (!applyPanel(m, sv, c, path)) return false;
            std::string_view dir = "vertical";
            bool bounce = false;
            if (!readString(m, Key::direction, dir, c, path) || !readBool(m, Key::bounce, bounce, c, path))
                return false;
            if (dir == "vertical")
                sv->setDirection(ScrollView::Direction::Vertical);
            else if (dir == "horizontal")
                sv->setDirection(ScrollView::Direction::Horizontal);
            else if (dir == "both")
                sv->setDirection(ScrollView::Direction::Both);
            else
                return c.fail(path, "'direction' must be vertical, horizontal or both");
            sv->setBounceEnabled(bounce);
            if (kind == Kind::ListView) {
                float margin = 0.f;
                if (!readFloat(m, Key::itemsMargin, margin, c, path)) return false;
                static_cast<ListView*>(n)->setItemsMargin(margin);
            }
            return true;
        }
        case Kind::Radial: {
            std::string_view pic;
            float percent = 0.f;
            bool reverse = false;
            if (!readString(m, Key::picture, pic, c, path) || !readFloat(m, Key::percent, percent, c, path) ||
                !readBool(m, Key::reverse, reverse, c, path))
                return false;
            auto* r = static_cast<RadialProgress*>(n);
            if (!pic.empty() && !r->loadTexture(std::string(pic))) warnPicture(c, path, pic);
            r->setPercentage(percent);
            r->setReverseDirection(reverse);
            return true;
        }
        // A plain node has no keys of its own. Texts and armatures are complete when created, and
        // buildNode does not bring them or unknown kinds here.
        case Kind::Node:
        case Kind::Text:
        case Kind::BMText:
        case Kind::Armature:
        case Kind::Unknown:
            break;
    }
    return true;
}

// A dot counts only after the last slash, so a folder name may contain one: "ui.v2/hero.json"
// gives "ui.v2/hero", while "ui.v2/hero" comes back unchanged.
std::string stripExtension(const std::string& file) {
    size_t dot = file.rfind('.');
    size_t slash = file.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file;
    return file.substr(0, dot);
}

// Malformed keys are hard errors and return nullptr. An armature that cannot be found is not: a
// plain widget takes its place, so position, children and timeline tracks aimed at the node still
// have something to act on.
Node* createArmatureNode(const Members& m, Ctx& c, const Path& path) {
    std::string name, file, movement;
    int movementIndex = -1;
    if (!readString(m, Key::armature, name, c, path) || !readString(m, Key::file, file, c, path) ||
        !readString(m, Key::movement, movement, c, path) ||
        !readInt(m, Key::movementIndex, movementIndex, c, path))
        return nullptr;
    // Three states: 1 and 0 for true and false in the file, -1 when the file does not say. The
    // value is handed on to play() as it is.
    int loop = -1;
    if (const Value* l = m[Key::loop]) {
        if (!l->IsBool()) {
            c.fail(path, "'loop' must be true or false");
            return nullptr;
        }
        loop = l->GetBool() ? 1 : 0;
    }
    if (name.empty()) {
        c.fail(path, "an armature node needs 'armature' (the armature name)");
        return nullptr;
    }
    ArmatureLibrary& lib = ArmatureLibrary::instance();
    // The file is loaded only while the library lacks the armature, so later nodes using the same
    // name do not load it again.
    if (!lib.hasArmature(name) && !file.empty() && g_loadArmatureFiles) {
        lib.loadResources(stripExtension(file));
        // Its sprite frames may now answer picture names found as files.
        PictureLookupScope::forget();
    }
    // Asked again because loading the file does not guarantee that it held an armature of this
    // name.
    Armature* a = lib.hasArmature(name) ? Armature::create(name) : nullptr;
    if (!a) {
        c.warn(path, "armature '" + name + "' is not loaded" +
                         (file.empty() ? "" : " (file '" + file + "')") + "; an empty node stands in");
        return Widget::create();
    }
    // A movement name wins over 'movementIndex'. With no name and a negative index nothing is
    // played. A movement that cannot be played costs a warning, and the armature is still
    // returned.
    if (!movement.empty()) {
        if (!a->play(movement, loop))
            c.warn(path, "armature '" + name + "' has no movement '" + movement + "'");
    } else if (movementIndex >= 0) {
        if (!a->play(movementIndex, loop))
            c.warn(path, "armature '" + name + "' has no movement " + std::to_string(movementIndex));
    }
    return a;
}

// Lists take widgets through pushBackCustomItem. A child that is not a widget, such as a sprite,
// falls through to the ordinary addChild even in a list.
void addToParent(Node* parent, bool parentIsList, Node* child, int z) {
    if (auto* list = parentIsList ? static_cast<ListView*>(parent) : nullptr) {
        if (auto* w = dynamic_cast<Widget*>(child)) {
            // pushBackCustomItem receives no z, so the order is set on the widget beforehand.
            w->setLocalZOrder(z);
            list->pushBackCustomItem(w);
            return;
        }
    }
    parent->addChild(child, z, child->getTag());
}

// Builds the node `v` describes and, when there is a parent, adds it there
// before its own children are built: each node then takes its displayed
// colour and opacity once instead of again with every ancestor added.
Node* buildNode(const Value& v, Ctx& c, const Path& path, int depth, Node* parent, bool parentIsList) {
    // Tested before anything else so that the recursion is bounded. The root is depth 0, so a node
    // at depth 64 is still built and one at 65 fails.
    if (depth > kMaxDepth) {
        c.fail(path, "nodes nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    if (!v.IsObject()) {
        c.fail(path, "a node must be an object");
        return nullptr;
    }
    const Members m(v);
    std::string_view kindName;
    if (!readString(m, Key::kind, kindName, c, path)) return nullptr;
    // Covers both a missing 'kind' and one given as an empty string.
    if (kindName.empty()) {
        c.fail(path, "a node needs a 'kind'");
        return nullptr;
    }
    const Kind kind = kindOf(kindName);
    // Holds a reference during the build and drops it on any early return, so the error paths need
    // no cleanup.
    RefPtr<Node> node;
    // Armatures and texts are created from their keys in one step. The other kinds are created
    // bare and then filled in by applyKind.
    if (kind == Kind::Armature) {
        node = RefPtr<Node>(createArmatureNode(m, c, path));
    } else if (kind == Kind::Text || kind == Kind::BMText) {
        node = RefPtr<Node>(createText(m, kind, c, path));
    } else {
        if (kind == Kind::Unknown) {
            c.fail(path, "unknown kind '" + std::string(kindName) + "'");
            return nullptr;
        }
        node = RefPtr<Node>(createOfKind(kind));
        if (!node) {
            c.fail(path, "a '" + std::string(kindName) + "' node could not be created");
            return nullptr;
        }
        if (!applyKind(kind, m, node.get(), c, path)) return nullptr;
    }
    // The reason is usually already in `c`. Where creation failed without a message, readDocument
    // supplies a general one.
    if (!node) return nullptr;

    // -1 stands for "no tag", the same value that timeline tracks use to say they select by name.
    int tag = -1, z = 0;
    std::string_view name, custom;
    Vec2 position, anchor, scale2;
    bool hasAnchor = false, hasPos = false, hasSize = false, hasColour = false, hasOpacity = false;
    Size size;
    float rotation = 0.f;
    bool visible = true;
    uint8_t opacity = 255;
    Color3B colour;
    // These keys are read before any of them is applied. Those with a has-flag that is tested
    // below leave the kind's own default alone when absent; tag, rotation, z and visibility are
    // set in every case, from the defaults above.
    if (!readInt(m, Key::tag, tag, c, path) || !readString(m, Key::name, name, c, path) ||
        !readVec2(m, Key::position, position, hasPos, c, path) ||
        !readVec2(m, Key::anchor, anchor, hasAnchor, c, path) ||
        !readSize(m, Key::size, size, hasSize, c, path) || !readFloat(m, Key::rotation, rotation, c, path) ||
        !readInt(m, Key::z, z, c, path) || !readBool(m, Key::visible, visible, c, path) ||
        !readByte(m, Key::opacity, opacity, hasOpacity, c, path) ||
        !readColour(m, Key::colour, colour, hasColour, c, path) ||
        !readString(m, Key::customProperty, custom, c, path))
        return nullptr;
    if (const Value* s = m[Key::scale]) {
        // One number scales both axes: 2 gives (2, 2). A single number above 1e6 falls through to
        // numberPair, which refuses it because it is not an array.
        if (s->IsNumber() && std::isfinite(s->GetDouble()) && std::fabs(s->GetDouble()) <= 1e6) {
            scale2 = Vec2(float(s->GetDouble()), float(s->GetDouble()));
        } else if (!numberPair(*s, scale2)) {
            c.fail(path, "'scale' must be a number or two numbers");
            return nullptr;
        }
        node->setScaleX(scale2.x);
        node->setScaleY(scale2.y);
    }
    // Has to precede addToParent, which passes the child's tag on to addChild.
    node->setTag(tag);
    if (!name.empty()) node->setName(std::string(name));
    if (hasAnchor) node->setAnchorPoint(anchor);
    // A text's size follows its text (or its 'area').
    // The kind says what was made; only an armature node may be a widget
    // or not.
    const bool isText = kind == Kind::Text || kind == Kind::BMText;
    const bool isList = kind == Kind::ListView;
    const bool isScroll = isList || kind == Kind::ScrollView;
    Widget* widget = kind == Kind::Sprite     ? nullptr
                     : kind == Kind::Armature ? dynamic_cast<Widget*>(node.get())
                                              : static_cast<Widget*>(node.get());
    // Comes after applyKind, so an explicit size has the last word over a size taken on while
    // loading pictures.
    if (hasSize && !isText) node->setContentSize(size);
    if (auto* sv = isScroll ? static_cast<ScrollView*>(node.get()) : nullptr) {
        Size inner;
        bool hasInner = false;
        // Handled after 'size', so the view already has its outer size when the inner container is
        // given one.
        if (!readSize(m, Key::innerSize, inner, hasInner, c, path)) return nullptr;
        if (hasInner) sv->setInnerContainerSize(inner);
    }
    node->setPosition(position);
    node->setRotation(rotation);
    node->setLocalZOrder(z);
    node->setVisible(visible);
    // Opacity and colour are touched only when the file gives them, so a kind keeps its own
    // initial values otherwise.
    if (hasOpacity) node->setOpacity(opacity);
    if (hasColour) node->setColor(colour);
    if (Widget* w = widget) {
        // Read back from the widget because the default depends on its class; an absent key then
        // writes the same value again.
        bool touch = w->isTouchEnabled(), swallow = w->isSwallowTouches();
        if (!readBool(m, Key::touchEnabled, touch, c, path) ||
            !readBool(m, Key::swallowTouches, swallow, c, path))
            return nullptr;
        w->setTouchEnabled(touch);
        w->setSwallowTouches(swallow);
        // Skips the call when there is nothing to store and nothing to clear. If the widget
        // already carries a property and the file has none, it is emptied.
        if (!custom.empty() || !w->getCustomProperty().empty()) w->setCustomProperty(std::string(custom));
    }
    // From here on the parent holds the node too. If a child below fails, the partial subtree
    // stays attached, but the failure climbs to the root call and readDocument returns no tree.
    if (parent) addToParent(parent, parentIsList, node.get(), node->getLocalZOrder());

    if (const Value* children = m[Key::children]) {
        if (!children->IsArray()) {
            c.fail(path, "'children' must be an array");
            return nullptr;
        }
        if (widget && !isScroll) widget->reserveChildren(children->Size());
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            Path childPath(&path, "children", int(i));
            // The result serves only as a success flag: the child has already been added to this
            // node by the call. `isList` tells it how to do so.
            if (!buildNode((*children)[i], c, childPath, depth + 1, node.get(), isList)) return nullptr;
        }
    }
    Node* out = node.get();
    // Swaps the RefPtr's reference for an autoreleased one. The retain comes first so that the
    // count cannot reach zero when the RefPtr lets go, and autorelease then hands that extra
    // reference to the pool.
    out->retain();
    node.reset();
    out->autorelease();
    return out;
}

// ---- timeline ----

bool readEase(const Members& key, TimelineEase& out, Ctx& c, const Path& path) {
    std::string_view e;
    if (!readString(key, Key::ease, e, c, path)) return false;
    static constexpr std::pair<std::string_view, TimelineEase> names[] = {
        {"linear", TimelineEase::Linear},       {"step", TimelineEase::Step},
        {"sineIn", TimelineEase::SineIn},       {"sineOut", TimelineEase::SineOut},
        {"sineInOut", TimelineEase::SineInOut}, {"quadIn", TimelineEase::QuadIn},
        {"quadOut", TimelineEase::QuadOut},     {"quadInOut", TimelineEase::QuadInOut}};
    // No 'ease' given: the key frame keeps the easing it was constructed with.
    if (e.empty()) return true;
    for (const auto& [n, ease] : names)
        if (e == n) {
            out = ease;
            return true;
        }
    return c.fail(path, "unknown 'ease' '" + std::string(e) + "'");
}

// Returns nullptr after recording an error in `c`. The result is shared because the root widget
// keeps it while LayoutTimeline objects are created from the same data.
std::shared_ptr<TimelineData> parseTimeline(const Value& v, Ctx& c) {
    const Path path("timeline");
    if (!v.IsObject()) {
        c.fail(path, "must be an object");
        return nullptr;
    }
    const Members m(v);
    auto data = std::make_shared<TimelineData>();
    // -1 stands for "not given" and is replaced by the last key frame further down. A file that
    // writes -1 gets the same treatment.
    int duration = -1;
    if (!readInt(m, Key::duration, duration, c, path) ||
        !readFloat(m, Key::frameRate, data->frameRate, c, path))
        return nullptr;
    // Phrased as a negated range so that a NaN would fail too. When the key is absent this tests
    // the default from TimelineData.
    if (!(data->frameRate > 0.f && data->frameRate <= 240.f)) {
        c.fail(path, "'frameRate' must be above 0 and at most 240");
        return nullptr;
    }
    // The highest frame number over the tracks read so far, kept for a missing 'duration'.
    int lastFrame = 0;
    if (const Value* tracks = m[Key::tracks]) {
        if (!tracks->IsArray()) {
            c.fail(path, "'tracks' must be an array");
            return nullptr;
        }
        for (rapidjson::SizeType i = 0; i < tracks->Size(); ++i) {
            const Value& t = (*tracks)[i];
            Path tp(&path, "tracks", int(i));
            if (!t.IsObject()) {
                c.fail(tp, "a track must be an object");
                return nullptr;
            }
            const Members tm(t);
            TimelineTrack track;
            std::string_view prop;
            if (!readInt(tm, Key::tag, track.tag, c, tp) || !readString(tm, Key::name, track.name, c, tp) ||
                !readString(tm, Key::property, prop, c, tp))
                return nullptr;
            // A tag of -1 cannot select a node, so a name must do it instead. If a track has both,
            // readDocument looks the node up by tag.
            if (track.tag == -1 && track.name.empty()) {
                c.fail(tp, "a track needs a 'tag' or a 'name'");
                return nullptr;
            }
            // Settled before the key frames are read, because it decides which type each 'value'
            // must have.
            if (prop == "position")
                track.property = TimelineProperty::Position;
            else if (prop == "scale")
                track.property = TimelineProperty::Scale;
            else if (prop == "rotation")
                track.property = TimelineProperty::Rotation;
            else if (prop == "opacity")
                track.property = TimelineProperty::Opacity;
            else if (prop == "visible")
                track.property = TimelineProperty::Visible;
            else {
                c.fail(tp, "unknown 'property' '" + std::string(prop) + "'");
                return nullptr;
            }
            const Value* frames = tm[Key::frames];
            // A document may leave out 'tracks', but a track that is listed needs at least one key
            // frame.
            if (!frames || !frames->IsArray() || frames->Empty()) {
                c.fail(tp, "'frames' must be a non-empty array");
                return nullptr;
            }
            track.keys.reserve(frames->Size());
            for (rapidjson::SizeType k = 0; k < frames->Size(); ++k) {
                const Value& f = (*frames)[k];
                Path fp(&tp, "frames", int(k));
                if (!f.IsObject()) {
                    c.fail(fp, "a key frame must be an object");
                    return nullptr;
                }
                const Members fm(f);
                TimelineKey key;
                const Value* fr = fm[Key::frame];
                if (!fr || !fr->IsInt() || fr->GetInt() < 0 || fr->GetInt() > 1000000) {
                    c.fail(fp, "'frame' must be an integer 0..1000000");
                    return nullptr;
                }
                key.frame = fr->GetInt();
                // Strictly ascending: a repeated frame is refused as well. Frames 0, 10, 10 in the
                // first track fail at "timeline/tracks[0]/frames[2]". Keeping this order here
                // means the stored keys need no sorting.
                if (!track.keys.empty() && key.frame <= track.keys.back().frame) {
                    c.fail(fp, "key frames must be in ascending order");
                    return nullptr;
                }
                const Value* val = fm[Key::value];
                // Stays false when 'value' is missing, so a missing value and a wrong type share
                // one error.
                bool ok = false;
                if (val) {
                    // Each property stores its value in the same Vec2. Rotation, opacity and
                    // visibility use x and leave y at 0.
                    switch (track.property) {
                        case TimelineProperty::Position:
                            ok = numberPair(*val, key.value);
                            break;
                        case TimelineProperty::Scale:
                            // As with a node's 'scale', one number stands for both axes.
                            if (val->IsNumber() && std::isfinite(val->GetDouble())) {
                                key.value = Vec2(float(val->GetDouble()), float(val->GetDouble()));
                                ok = true;
                            } else {
                                ok = numberPair(*val, key.value);
                            }
                            break;
                        case TimelineProperty::Rotation:
                            ok = val->IsNumber() && std::isfinite(val->GetDouble()) &&
                                 std::fabs(val->GetDouble()) < 1e9;
                            if (ok) key.value = Vec2(float(val->GetDouble()), 0);
                            break;
                        case TimelineProperty::Opacity:
                            // Fractions are accepted here, unlike a node's own 'opacity', which
                            // must be an integer.
                            ok = val->IsNumber() && val->GetDouble() >= 0 && val->GetDouble() <= 255;
                            if (ok) key.value = Vec2(float(val->GetDouble()), 0);
                            break;
                        case TimelineProperty::Visible:
                            ok = val->IsBool();
                            if (ok) key.value = Vec2(val->GetBool() ? 1.f : 0.f, 0);
                            break;
                    }
                }
                if (!ok) {
                    c.fail(fp, "'value' is missing or has the wrong type for '" + std::string(prop) + "'");
                    return nullptr;
                }
                if (!readEase(fm, key.ease, c, fp)) return nullptr;
                // Visibility is on or off, with nothing to blend in between, so the easing in the
                // file is overridden. It has been read already, so an unknown name is still an
                // error.
                if (track.property == TimelineProperty::Visible) key.ease = TimelineEase::Step;
                lastFrame = std::max(lastFrame, key.frame);
                track.keys.push_back(key);
            }
            data->tracks.push_back(std::move(track));
        }
    }
    // With tracks ending at frames 30 and 45 and no 'duration', the timeline lasts 45. Without any
    // tracks it is 0. A given duration is kept even if it is shorter than the last key frame.
    if (duration == -1) duration = lastFrame;
    if (duration < 0 || duration > 1000000) {
        c.fail(path, "'duration' must be 0..1000000");
        return nullptr;
    }
    data->duration = duration;
    return data;
}

// ---- the document ----

// Deeper JSON is refused while it is parsed. The parser recurses (it is much
// quicker than its iterative mode), so this bound is what keeps hostile
// files from exhausting the stack; the deepest tree the builder accepts
// (kMaxDepth nodes, two levels each) stays well inside it.
constexpr unsigned kMaxJsonDepth = 256;

using Document = rapidjson::Document;

// Memory for the document's values, kept between loads on this thread: a
// screen's document is built in one block instead of a run of heap chunks.
struct DocumentArena {
    // Size of the block allocated at a thread's first load.
    static constexpr size_t kInitial = 256 * 1024;
    // Limit for growing the kept block. A document wanting more takes extra heap chunks on each
    // load, and the block stays at the size it had.
    static constexpr size_t kMaxKept = 4 * 1024 * 1024;
    std::unique_ptr<char[]> buffer;
    size_t size = 0;
    // Set while a pool is drawing on the buffer, so that a load started in the middle of another
    // on this thread does not overwrite its values.
    bool inUse = false;
};

DocumentArena& arena() {
    // One arena per thread, which is why the inUse flag needs neither a lock nor an atomic.
    thread_local DocumentArena a;
    return a;
}

// What one load yields. `timeline` can be set while `root` is null, either because no tree was
// asked for or because building it failed.
struct Parsed {
    RefPtr<Widget> root;
    std::shared_ptr<TimelineData> timeline;
};

bool readDocument(const Document& doc, const std::string& file, Parsed& out, bool buildTree);

bool parseWith(rapidjson::MemoryPoolAllocator<>& pool, std::string& text, const std::string& file,
               Parsed& out, bool buildTree) {
    // The values go into `pool`, which must therefore outlive the document; the second argument is
    // the initial capacity of the parser's working stack.
    Document doc(&pool, 16 * 1024);
    // Relies on the terminating NUL that std::string keeps after its data. Parsing overwrites the
    // text with decoded strings, so it cannot be parsed a second time.
    rapidjson::GenericInsituStringStream<rapidjson::UTF8<>> in(text.data());
    // Kept outside the generator because Populate takes only a bool from it, while the messages
    // below need the error code and offset.
    rapidjson::ParseResult result;
    bool tooDeep = false;
    // Runs the reader by hand so that JsonDepthLimit can sit between it and the document;
    // Document's own parse functions feed the document directly. Returning true lets Populate take
    // over the finished top-level value.
    auto generate = [&](Document& d) {
        JsonDepthLimit handler{d, kMaxJsonDepth};
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseInsituFlag>(in, handler);
        tooDeep = handler.tooDeep;
        return !result.IsError();
    };
    doc.Populate(generate);
    // Tested before the general error so that the log names the depth limit.
    if (tooDeep) {
        logError("layout %s: not valid JSON (nested deeper than %u levels at byte %zu)", file.c_str(),
                 kMaxJsonDepth, result.Offset());
        return false;
    }
    if (result.IsError()) {
        logError("layout %s: not valid JSON (%s at byte %zu)", file.c_str(),
                 rapidjson::GetParseError_En(result.Code()), result.Offset());
        return false;
    }
    // The in-place parser stops at a NUL byte; JSON text has none (not even
    // inside strings), so one before the end is an error.
    if (in.Tell() != text.size()) {
        logError("layout %s: not valid JSON (a NUL byte at byte %zu)", file.c_str(), in.Tell());
        return false;
    }
    return readDocument(doc, file, out, buildTree);
}

// Parses `text` in place (its strings are decoded into it and the
// document's strings point into it), then reads the document.
bool parseLayout(std::string& text, const std::string& file, Parsed& out, bool buildTree) {
    DocumentArena& a = arena();
    if (a.inUse) {
        // A layout loaded while another is being built gets its own memory.
        rapidjson::MemoryPoolAllocator<> pool;
        return parseWith(pool, text, file, out, buildTree);
    }
    // Allocated on first use, so a thread that loads no layouts has no block.
    if (!a.buffer) {
        a.buffer.reset(new char[DocumentArena::kInitial]);
        a.size = DocumentArena::kInitial;
    }
    a.inUse = true;
    bool ok = false;
    size_t used = 0;
    {
        // Uses the thread's block first and turns to heap chunks once it is full. The braces end
        // the pool's life before the flag is cleared and before the block may be replaced below.
        rapidjson::MemoryPoolAllocator<> pool(a.buffer.get(), a.size);
        ok = parseWith(pool, text, file, out, buildTree);
        // Has to be read while the pool still exists.
        used = pool.Size();
    }
    a.inUse = false;
    // Room for the next document of this size in one block.
    const size_t wanted = used + used / 4;
    // Grows by a quarter over the need: a document that used 400,000 bytes wants 500,000, more
    // than the initial 262,144, so the next one fits in one block. The block is never made
    // smaller.
    if (wanted > a.size && wanted <= DocumentArena::kMaxKept) {
        // Frees the old block before allocating the new one, so the two are not held at the same
        // time.
        a.buffer.reset();
        a.buffer.reset(new char[wanted]);
        a.size = wanted;
    }
    return ok;
}

// Checks the header, then reads the timeline and, if asked, builds the tree. What goes into the
// nodes is copied into std::string first, so the result does not depend on the parsed text.
bool readDocument(const Document& doc, const std::string& file, Parsed& out, bool buildTree) {
    Ctx c;
    c.file = file;
    // The single place where hard errors found after parsing are logged, with the file name put in
    // front.
    auto bad = [&](const std::string& what) {
        logError("layout %s: %s", file.c_str(), what.c_str());
        return false;
    };
    if (!doc.IsObject()) return bad("the top level must be an object");
    const Members m(doc);
    const Value* format = m[Key::format];
    if (!format || !format->IsString() ||
        std::string_view(format->GetString(), format->GetStringLength()) != "layout")
        return bad("'format' must be \"layout\"");
    const Value* version = m[Key::version];
    if (!version || !version->IsInt() || version->GetInt() != 1) return bad("'version' must be 1");
    const Value* root = m[Key::root];
    // Required even when only the timeline is wanted, although the node is then not built or
    // checked.
    if (!root) return bad("no 'root' node");
    // Read before any node exists, so a malformed timeline fails the whole load without tree work.
    // An absent one is fine and leaves out.timeline null.
    if (const Value* t = m[Key::timeline]) {
        out.timeline = parseTimeline(*t, c);
        if (!out.timeline) return bad(c.error);
    }
    if (!buildTree) return true;
    // Lives until this function returns and so spans the whole tree build. createArmatureNode
    // calls forget() when newly loaded frames could change a lookup.
    const PictureLookupScope pictures;
    Node* node = buildNode(*root, c, Path("root"), 0, nullptr, false);
    // A null node does not always come with a message, hence the fallback text.
    if (!node) return bad(c.failed ? c.error : "root: could not be built");
    // Timeline data and the public functions need a Widget. A sprite is a valid node further down,
    // but not as the root.
    auto* widget = dynamic_cast<Widget*>(node);
    if (!widget)
        return bad("root: the root must be a widget kind, not '" + std::string((*root)["kind"].GetString()) +
                   "'");
    out.root = RefPtr<Widget>(widget);
    if (out.timeline) {
        // A track without a matching node is only reported. The data is attached complete, and the
        // other tracks are unaffected.
        for (const auto& track : out.timeline->tracks) {
            Node* target =
                track.tag != -1 ? findNodeByTag(widget, track.tag) : findNodeByName(widget, track.name);
            if (!target)
                c.warn(Path("timeline"), track.tag != -1 ? "no node with tag " + std::to_string(track.tag)
                                                         : "no node named '" + track.name + "'");
        }
        widget->setTimelineData(out.timeline);
    }
    return true;
}

}  // namespace

Widget* LayoutReader::loadFromString(const std::string& json, const std::string& file) {
    // The argument is const and the parser writes into its input, so it works on a copy.
    std::string text(json);  // parsed in place
    Parsed p;
    if (!parseLayout(text, file, p, true)) return nullptr;
    // The reference held by `p` ends with this function, leaving the autoreleased one. To keep the
    // widget, the caller must retain it or add it to a parent before the pool drains.
    return p.root.get();  // autoreleased by the builder
}

Widget* LayoutReader::load(const std::string& file) {
    auto text = FileSystem::instance().getStringFromFile(file);
    if (!text) {
        logError("layout %s: file not found", file.c_str());
        return nullptr;
    }
    Parsed p;
    // The text read from the file belongs to this call, so it is parsed without the copy that
    // loadFromString makes.
    if (!parseLayout(*text, file, p, true)) return nullptr;
    return p.root.get();  // autoreleased by the builder
}

// Needs no widget tree, so the tracks are not matched against nodes here. Returns nullptr after an
// error for an unreadable or invalid file, and after a warning for a valid layout without a
// timeline.
LayoutTimeline* LayoutReader::loadTimeline(const std::string& file) {
    auto text = FileSystem::instance().getStringFromFile(file);
    if (!text) {
        logError("layout %s: file not found", file.c_str());
        return nullptr;
    }
    Parsed p;
    if (!parseLayout(*text, file, p, false)) return nullptr;
    if (!p.timeline) {
        logWarning("layout %s: has no timeline", file.c_str());
        return nullptr;
    }
    return LayoutTimeline::create(p.timeline);
}

// Makes a new timeline object on each call over the data the root shares. A null root or one
// without a timeline gives nullptr and logs nothing.
LayoutTimeline* LayoutReader::createTimeline(const Widget* root) {
    if (!root || !root->getTimelineData()) return nullptr;
    return LayoutTimeline::create(root->getTimelineData());
}

LayoutTimeline* LayoutReader::playTimeline(Widget* root, int frame, bool loop) {
    // Also covers a null `root`, which is why the pointer can be used below without its own test.
    LayoutTimeline* t = createTimeline(root);
    if (!t) return nullptr;
    // The timeline is set running on the root first and then sent to the requested frame.
    root->runAction(t);
    t->gotoFrameAndPlay(frame, loop);
    return t;
}

// Affects armature nodes built from now on. Armatures the library already holds can be used either
// way.
void LayoutReader::setArmatureFileLoading(bool on) { g_loadArmatureFiles = on; }

}  // namespace engine::ui
