#include "engine/ui/layout_reader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/armature/armature.h"
#include "engine/armature/armature_library.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/ui/widgets.h"

namespace engine::ui {

namespace {

using Value = rapidjson::Value;

bool g_loadArmatureFiles = true;

// Deeper trees are refused: no screen needs them, and the builder recurses.
constexpr int kMaxDepth = 64;

// Where in the file a value sits, e.g. "root/children[2]/title". Built as
// text only when a message needs it: loading stays free of string work.
struct Path {
    const Path* parent = nullptr;
    const char* label = "";
    int index = -1;
    explicit Path(const char* l) : label(l) {}
    Path(const Path* p, const char* l, int i = -1) : parent(p), label(l), index(i) {}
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

class MemberIndex;

struct Ctx {
    std::string file;
    MemberIndex* index = nullptr;  // this thread's member index
    std::string error;             // the first error; loading stops there
    bool failed = false;

    bool fail(const Path& path, const std::string& what) {
        if (!failed) {
            failed = true;
            error = path.str() + ": " + what;
        }
        return false;
    }
    void warn(const Path& path, const std::string& what) const {
        logWarning("layout %s: %s: %s", file.c_str(), path.str().c_str(), what.c_str());
    }
};

// ---- typed reads of optional keys: true when absent or well typed ----

// Member lookup by key. Each node object is asked for some 25 keys, most of
// them absent; scanning its members for each was a large share of the load
// time. Instead the members of the object being read are indexed once, by a
// small id per key name, and keys (string literals) find their id by address.
class MemberIndex {
public:
    static constexpr int kMaxKeys = 96;

    const Value* get(const Value& obj, const char* key) {
        int id = idForLiteral(key);
        if (id < 0) return scan(obj, key);
        // Two objects stay indexed: a node and the small object inside it
        // (an outline, a title) are read by turns.
        size_t e = entries_[0].obj == &obj ? 0 : entries_[1].obj == &obj ? 1 : reindex(obj);
        lastUsed_ = e;
        const Slot& slot = entries_[e].slots[size_t(id)];
        return slot.stamp == entries_[e].stamp ? slot.value : nullptr;
    }
    // Forget the indexed objects (their document is about to go away).
    void reset() { entries_[0].obj = entries_[1].obj = nullptr; }

private:
    static const Value* scan(const Value& obj, const char* key) {
        auto it = obj.FindMember(key);
        // Compared by position: clang in C++20 finds the library's iterator
        // == ambiguous.
        if (size_t(it - obj.MemberBegin()) >= obj.MemberCount()) return nullptr;
        return &it->value;
    }
    int idForLiteral(const char* key) {
        // A small open-addressed table keyed by the literal's address.
        size_t h = (reinterpret_cast<uintptr_t>(key) >> 3) & (kAddressSlots - 1);
        for (size_t n = 0; n < kAddressSlots; ++n, h = (h + 1) & (kAddressSlots - 1)) {
            if (addresses_[h].key == key) return addresses_[h].id;
            if (!addresses_[h].key) break;
        }
        int id = lookupName(key);
        h = (reinterpret_cast<uintptr_t>(key) >> 3) & (kAddressSlots - 1);
        for (size_t n = 0; n < kAddressSlots; ++n, h = (h + 1) & (kAddressSlots - 1))
            if (!addresses_[h].key) {
                addresses_[h] = {key, id};
                break;
            }
        return id;
    }
    int lookupName(const char* key) {
        size_t length = std::strlen(key);
        int id = names_.find(key, length);
        if (id < 0 && names_.count < kMaxKeys) {
            id = names_.insert(key, length);
            reset();  // the new key was not indexed yet
        }
        return id;
    }
    // Indexes `obj` in place of the entry used less recently; its number.
    size_t reindex(const Value& obj) {
        const size_t e = 1 - lastUsed_;
        Entry& entry = entries_[e];
        entry.stamp = ++stamp_;  // invalidates every slot of the entry at once
        entry.obj = &obj;
        if (!obj.IsObject()) return e;
        for (auto m = obj.MemberBegin(); size_t(m - obj.MemberBegin()) < obj.MemberCount(); ++m) {
            int id = names_.find(m->name.GetString(), m->name.GetStringLength());
            if (id < 0) continue;
            Slot& slot = entry.slots[size_t(id)];
            // The first of duplicate keys wins, as with a scan.
            if (slot.stamp != entry.stamp) slot = {entry.stamp, &m->value};
        }
        return e;
    }

    struct Slot {
        uint64_t stamp = 0;
        const Value* value = nullptr;
    };
    struct Entry {
        const Value* obj = nullptr;
        uint64_t stamp = 0;
        std::array<Slot, kMaxKeys> slots{};
    };
    struct Address {
        const char* key = nullptr;
        int id = -1;
    };
    static constexpr size_t kAddressSlots = 512;
    std::array<Entry, 2> entries_{};
    size_t lastUsed_ = 0;
    uint64_t stamp_ = 1;
    std::array<Address, kAddressSlots> addresses_{};
    // Key names the code asks for, by FNV-1a hash with linear probing.
    struct NameTable {
        static constexpr size_t kSlots = 256;  // more than twice kMaxKeys
        struct Entry {
            std::string name;
            int id = -1;
        };
        std::array<Entry, kSlots> entries;
        int count = 0;
        static size_t hash(const char* s, size_t n) {
            uint32_t h = 2166136261u;
            for (size_t i = 0; i < n; ++i) h = (h ^ uint8_t(s[i])) * 16777619u;
            return h & (kSlots - 1);
        }
        int find(const char* s, size_t n) const {
            for (size_t h = hash(s, n), k = 0; k < kSlots; ++k, h = (h + 1) & (kSlots - 1)) {
                const Entry& e = entries[h];
                if (e.id < 0) return -1;
                if (e.name.size() == n && std::memcmp(e.name.data(), s, n) == 0) return e.id;
            }
            return -1;
        }
        int insert(const char* s, size_t n) {
            for (size_t h = hash(s, n), k = 0; k < kSlots; ++k, h = (h + 1) & (kSlots - 1))
                if (entries[h].id < 0) {
                    entries[h] = {std::string(s, n), count};
                    return count++;
                }
            return -1;
        }
    };
    NameTable names_;
};

// One index per thread that loads layouts, fetched once per load and handed
// around in the context: reaching thread-local storage from position-
// independent code costs a call, and there are some 25 lookups per node.
MemberIndex& members() {
    thread_local MemberIndex index;
    return index;
}

const Value* member(Ctx& c, const Value& obj, const char* key) { return c.index->get(obj, key); }

bool readInt(const Value& obj, const char* key, int& out, Ctx& c, const Path& path) {
    const Value* v = member(c, obj, key);
    if (!v) return true;
    if (!v->IsInt()) return c.fail(path, std::string("'") + key + "' must be an integer");
    out = v->GetInt();
    return true;
}

bool readFloat(const Value& obj, const char* key, float& out, Ctx& c, const Path& path) {
    const Value* v = member(c, obj, key);
    if (!v) return true;
    if (!v->IsNumber() || !std::isfinite(v->GetDouble()) || std::fabs(v->GetDouble()) > 1e9)
        return c.fail(path, std::string("'") + key + "' must be a number");
    out = float(v->GetDouble());
    return true;
}

bool readBool(const Value& obj, const char* key, bool& out, Ctx& c, const Path& path) {
    const Value* v = member(c, obj, key);
    if (!v) return true;
    if (!v->IsBool()) return c.fail(path, std::string("'") + key + "' must be true or false");
    out = v->GetBool();
    return true;
}

bool readString(const Value& obj, const char* key, std::string& out, Ctx& c, const Path& path) {
    const Value* v = member(c, obj, key);
    if (!v) return true;
    if (!v->IsString()) return c.fail(path, std::string("'") + key + "' must be a string");
    out.assign(v->GetString(), v->GetStringLength());
    return true;
}

bool numberPair(const Value& v, Vec2& out) {
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) return false;
    double x = v[0].GetDouble(), y = v[1].GetDouble();
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e9 || std::fabs(y) > 1e9) return false;
    out = Vec2(float(x), float(y));
    return true;
}

bool readVec2(const Value& obj, const char* key, Vec2& out, bool& present, Ctx& c, const Path& path) {
    const Value* v = member(c, obj, key);
    present = v != nullptr;
    if (!v) return true;
    if (!numberPair(*v, out))
        return c.fail(path, std::string("'") + key + "' must be an array of two numbers");
    return true;
}

bool readSize(const Value& obj, const char* key, Size& out, bool& present, Ctx& c, const Path& path) {
    Vec2 v;
    if (!readVec2(obj, key, v, present, c, path)) return false;
    if (!present) return true;
    if (v.x < 0 || v.y < 0) return c.fail(path, std::string("'") + key + "' must not be negative");
    out = Size(v.x, v.y);
    return true;
}

bool readByte(const Value& obj, const char* key, uint8_t& out, bool& present, Ctx& c, const Path& path) {
    const Value* v = member(c, obj, key);
    present = v != nullptr;
    if (!v) return true;
    if (!v->IsInt() || v->GetInt() < 0 || v->GetInt() > 255)
        return c.fail(path, std::string("'") + key + "' must be an integer 0..255");
    out = uint8_t(v->GetInt());
    return true;
}

bool readColour(const Value& obj, const char* key, Color3B& out, bool& present, Ctx& c, const Path& path) {
    const Value* v = member(c, obj, key);
    present = v != nullptr;
    if (!v) return true;
    if (!v->IsArray() || v->Size() != 3) return c.fail(path, std::string("'") + key + "' must be [r, g, b]");
    uint8_t rgb[3];
    for (unsigned i = 0; i < 3; ++i) {
        const Value& e = (*v)[i];
        if (!e.IsInt() || e.GetInt() < 0 || e.GetInt() > 255)
            return c.fail(path, std::string("'") + key + "' components must be integers 0..255");
        rgb[i] = uint8_t(e.GetInt());
    }
    out = Color3B(rgb[0], rgb[1], rgb[2]);
    return true;
}

// ---- pictures ----

void warnPicture(Ctx& c, const Path& path, const std::string& picture) {
    c.warn(path, "picture '" + picture + "' not found");
}

// ---- kinds ----

Node* createOfKind(const std::string& kind) {
    if (kind == "node") {
        // A grouping node sits with its origin on its position.
        Widget* w = Widget::create();
        w->setAnchorPoint(Vec2(0, 0));
        return w;
    }
    if (kind == "panel") return Layout::create();
    if (kind == "sprite") return Sprite::create();
    if (kind == "image") return ImageView::create();
    if (kind == "button") return Button::create();
    if (kind == "text") return Text::create();
    if (kind == "bmtext") return TextBMFont::create();
    if (kind == "atlastext") return TextAtlas::create();
    if (kind == "loadingbar") return LoadingBar::create();
    if (kind == "scrollview") return ScrollView::create();
    if (kind == "listview") return ListView::create();
    if (kind == "radial") return RadialProgress::create();
    return nullptr;
}

bool readHAlign(const Value& obj, TextHAlignment& out, Ctx& c, const Path& path) {
    std::string s;
    if (!readString(obj, "hAlign", s, c, path)) return false;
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

bool readVAlign(const Value& obj, TextVAlignment& out, Ctx& c, const Path& path) {
    std::string s;
    if (!readString(obj, "vAlign", s, c, path)) return false;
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

bool applyPanel(const Value& v, Layout* panel, Ctx& c, const Path& path) {
    Color3B bg;
    bool has = false;
    if (!readColour(v, "backgroundColour", bg, has, c, path)) return false;
    if (has) panel->setBackgroundColor(bg);
    uint8_t op = 255;
    if (!readByte(v, "backgroundOpacity", op, has, c, path)) return false;
    panel->setBackgroundColorOpacity(op);
    std::string pic;
    if (!readString(v, "backgroundPicture", pic, c, path)) return false;
    if (!pic.empty() && !panel->setBackgroundImage(pic)) warnPicture(c, path, pic);
    bool clip = panel->isClippingEnabled();
    if (!readBool(v, "clipping", clip, c, path)) return false;
    panel->setClippingEnabled(clip);
    return true;
}

bool applyText(const Value& v, Text* t, Ctx& c, const Path& path) {
    std::string text, font;
    float size = 20.f;
    if (!readString(v, "text", text, c, path) || !readString(v, "font", font, c, path) ||
        !readFloat(v, "fontSize", size, c, path))
        return false;
    if (size <= 0 || size > 1000) return c.fail(path, "'fontSize' must be above 0");
    if (!font.empty()) t->setFontName(font);
    t->setFontSize(size);
    if (const Value* o = member(c, v, "outline")) {
        if (!o->IsObject()) return c.fail(path, "'outline' must be an object");
        Color3B oc = Color3B::black();
        bool has = false;
        int width = 1;
        if (!readColour(*o, "colour", oc, has, c, Path(&path, "outline")) ||
            !readInt(*o, "width", width, c, path))
            return false;
        if (width < 0 || width > 64) return c.fail(path, "outline 'width' must be 0..64");
        if (width > 0) t->enableOutline(Color4B(oc, 255), width);
    }
    Size area;
    bool hasArea = false;
    if (!readSize(v, "area", area, hasArea, c, path)) return false;
    TextHAlignment h = TextHAlignment::Left;
    TextVAlignment va = TextVAlignment::Top;
    if (!readHAlign(v, h, c, path) || !readVAlign(v, va, c, path)) return false;
    t->setTextHorizontalAlignment(h);
    t->setTextVerticalAlignment(va);
    if (hasArea) t->setTextAreaSize(area);
    t->setString(text);
    return true;
}

bool applyButton(const Value& v, Button* b, Ctx& c, const Path& path) {
    std::string normal, pressed, disabled;
    if (!readString(v, "normal", normal, c, path) || !readString(v, "pressed", pressed, c, path) ||
        !readString(v, "disabled", disabled, c, path))
        return false;
    if (!normal.empty() && !b->loadTextureNormal(normal)) warnPicture(c, path, normal);
    if (!pressed.empty() && !b->loadTexturePressed(pressed)) warnPicture(c, path, pressed);
    if (!disabled.empty() && !b->loadTextureDisabled(disabled)) warnPicture(c, path, disabled);
    bool bright = true, enabled = true;
    float pressedScale = 1.1f;
    if (!readBool(v, "bright", bright, c, path) || !readBool(v, "enabled", enabled, c, path) ||
        !readFloat(v, "pressedScale", pressedScale, c, path))
        return false;
    b->setBright(bright);
    b->setEnabled(enabled);
    b->setPressedScale(pressedScale);
    if (const Value* t = member(c, v, "title")) {
        if (!t->IsObject()) return c.fail(path, "'title' must be an object");
        std::string text, font;
        float size = 20.f;
        Color3B colour;
        bool has = false;
        const Path tp(&path, "title");
        if (!readString(*t, "text", text, c, tp) || !readString(*t, "font", font, c, tp) ||
            !readFloat(*t, "size", size, c, tp) || !readColour(*t, "colour", colour, has, c, tp))
            return false;
        if (size <= 0 || size > 1000) return c.fail(tp, "'size' must be above 0");
        if (!font.empty()) b->setTitleFontName(font);
        b->setTitleFontSize(size);
        b->setTitleColor(colour);
        b->setTitleText(text);
    }
    return true;
}

bool applyPictureNode(const Value& v, Node* n, Ctx& c, const Path& path) {
    std::string pic;
    bool fx = false, fy = false;
    if (!readString(v, "picture", pic, c, path) || !readBool(v, "flipX", fx, c, path) ||
        !readBool(v, "flipY", fy, c, path))
        return false;
    if (auto* img = dynamic_cast<ImageView*>(n)) {
        if (!pic.empty() && !img->loadTexture(pic)) warnPicture(c, path, pic);
        img->setFlippedX(fx);
        img->setFlippedY(fy);
    } else if (auto* s = dynamic_cast<Sprite*>(n)) {
        if (!pic.empty()) {
            bool ok = false;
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

bool applyKind(const std::string& kind, const Value& v, Node* n, Ctx& c, const Path& path) {
    if (kind == "panel") return applyPanel(v, static_cast<Layout*>(n), c, path);
    if (kind == "image" || kind == "sprite") return applyPictureNode(v, n, c, path);
    if (kind == "button") return applyButton(v, static_cast<Button*>(n), c, path);
    if (kind == "text") return applyText(v, static_cast<Text*>(n), c, path);
    if (kind == "bmtext") {
        std::string fnt;
        if (!readString(v, "fntFile", fnt, c, path)) return false;
        auto* t = static_cast<TextBMFont*>(n);
        t->setFntFile(fnt);
        return applyText(v, t, c, path);
    }
    if (kind == "atlastext") {
        std::string text, pic, start = "0";
        Vec2 cell;
        bool hasCell = false;
        if (!readString(v, "text", text, c, path) || !readString(v, "picture", pic, c, path) ||
            !readString(v, "startChar", start, c, path) || !readVec2(v, "cellSize", cell, hasCell, c, path))
            return false;
        if (!hasCell || cell.x < 1 || cell.y < 1 || cell.x > 4096 || cell.y > 4096)
            return c.fail(path, "'cellSize' must give two positive numbers");
        if (start.size() != 1) return c.fail(path, "'startChar' must be one character");
        if (!static_cast<TextAtlas*>(n)->setProperty(text, pic, int(cell.x), int(cell.y), start))
            warnPicture(c, path, pic);
        return true;
    }
    if (kind == "loadingbar") {
        std::string pic, dir = "left";
        float percent = 100.f;
        if (!readString(v, "picture", pic, c, path) || !readFloat(v, "percent", percent, c, path) ||
            !readString(v, "direction", dir, c, path))
            return false;
        auto* bar = static_cast<LoadingBar*>(n);
        if (dir == "left")
            bar->setDirection(LoadingBar::Direction::Left);
        else if (dir == "right")
            bar->setDirection(LoadingBar::Direction::Right);
        else
            return c.fail(path, "'direction' must be left or right");
        if (!pic.empty() && !bar->loadTexture(pic)) warnPicture(c, path, pic);
        bar->setPercent(percent);
        return true;
    }
    if (kind == "scrollview" || kind == "listview") {
        auto* sv = static_cast<ScrollView*>(n);
        if (!applyPanel(v, sv, c, path)) return false;
        std::string dir = "vertical";
        bool bounce = false;
        if (!readString(v, "direction", dir, c, path) || !readBool(v, "bounce", bounce, c, path))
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
        if (kind == "listview") {
            float margin = 0.f;
            if (!readFloat(v, "itemsMargin", margin, c, path)) return false;
            static_cast<ListView*>(n)->setItemsMargin(margin);
        }
        return true;
    }
    if (kind == "radial") {
        std::string pic;
        float percent = 0.f;
        bool reverse = false;
        if (!readString(v, "picture", pic, c, path) || !readFloat(v, "percent", percent, c, path) ||
            !readBool(v, "reverse", reverse, c, path))
            return false;
        auto* r = static_cast<RadialProgress*>(n);
        if (!pic.empty() && !r->loadTexture(pic)) warnPicture(c, path, pic);
        r->setPercentage(percent);
        r->setReverseDirection(reverse);
        return true;
    }
    return true;
}

std::string stripExtension(const std::string& file) {
    size_t dot = file.rfind('.');
    size_t slash = file.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file;
    return file.substr(0, dot);
}

Node* createArmatureNode(const Value& v, Ctx& c, const Path& path) {
    std::string name, file, movement;
    int movementIndex = -1;
    if (!readString(v, "armature", name, c, path) || !readString(v, "file", file, c, path) ||
        !readString(v, "movement", movement, c, path) || !readInt(v, "movementIndex", movementIndex, c, path))
        return nullptr;
    int loop = -1;
    if (const Value* l = member(c, v, "loop")) {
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
    if (!lib.hasArmature(name) && !file.empty() && g_loadArmatureFiles)
        lib.loadResources(stripExtension(file));
    Armature* a = lib.hasArmature(name) ? Armature::create(name) : nullptr;
    if (!a) {
        c.warn(path, "armature '" + name + "' is not loaded" +
                         (file.empty() ? "" : " (file '" + file + "')") + "; an empty node stands in");
        return Widget::create();
    }
    if (!movement.empty()) {
        if (!a->play(movement, loop))
            c.warn(path, "armature '" + name + "' has no movement '" + movement + "'");
    } else if (movementIndex >= 0) {
        if (!a->play(movementIndex, loop))
            c.warn(path, "armature '" + name + "' has no movement " + std::to_string(movementIndex));
    }
    return a;
}

void addToParent(Node* parent, bool parentIsList, Node* child, int z) {
    if (auto* list = parentIsList ? static_cast<ListView*>(parent) : nullptr) {
        if (auto* w = dynamic_cast<Widget*>(child)) {
            w->setLocalZOrder(z);
            list->pushBackCustomItem(w);
            return;
        }
    }
    parent->addChild(child, z, child->getTag());
}

Node* buildNode(const Value& v, Ctx& c, const Path& path, int depth) {
    if (depth > kMaxDepth) {
        c.fail(path, "nodes nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    if (!v.IsObject()) {
        c.fail(path, "a node must be an object");
        return nullptr;
    }
    std::string kind;
    if (!readString(v, "kind", kind, c, path)) return nullptr;
    if (kind.empty()) {
        c.fail(path, "a node needs a 'kind'");
        return nullptr;
    }
    RefPtr<Node> node;
    if (kind == "armature") {
        node = RefPtr<Node>(createArmatureNode(v, c, path));
    } else {
        node = RefPtr<Node>(createOfKind(kind));
        if (!node && !c.failed) {
            c.fail(path, "unknown kind '" + kind + "'");
            return nullptr;
        }
        if (node && !applyKind(kind, v, node.get(), c, path)) return nullptr;
    }
    if (!node) return nullptr;

    int tag = -1, z = 0;
    std::string name, custom;
    Vec2 position, anchor, scale2;
    bool hasAnchor = false, hasPos = false, hasSize = false, hasColour = false, hasOpacity = false;
    Size size;
    float rotation = 0.f;
    bool visible = true;
    uint8_t opacity = 255;
    Color3B colour;
    if (!readInt(v, "tag", tag, c, path) || !readString(v, "name", name, c, path) ||
        !readVec2(v, "position", position, hasPos, c, path) ||
        !readVec2(v, "anchor", anchor, hasAnchor, c, path) || !readSize(v, "size", size, hasSize, c, path) ||
        !readFloat(v, "rotation", rotation, c, path) || !readInt(v, "z", z, c, path) ||
        !readBool(v, "visible", visible, c, path) || !readByte(v, "opacity", opacity, hasOpacity, c, path) ||
        !readColour(v, "colour", colour, hasColour, c, path) ||
        !readString(v, "customProperty", custom, c, path))
        return nullptr;
    if (const Value* s = member(c, v, "scale")) {
        if (s->IsNumber() && std::isfinite(s->GetDouble()) && std::fabs(s->GetDouble()) <= 1e6) {
            scale2 = Vec2(float(s->GetDouble()), float(s->GetDouble()));
        } else if (!numberPair(*s, scale2)) {
            c.fail(path, "'scale' must be a number or two numbers");
            return nullptr;
        }
        node->setScaleX(scale2.x);
        node->setScaleY(scale2.y);
    }
    node->setTag(tag);
    node->setName(name);
    if (hasAnchor) node->setAnchorPoint(anchor);
    // A text's size follows its text (or its 'area').
    // The kind says what was made (the casts below were a noticeable share
    // of loading); only an armature node may be a widget or not.
    const bool isText = kind == "text" || kind == "bmtext";
    const bool isList = kind == "listview";
    const bool isScroll = isList || kind == "scrollview";
    Widget* widget = kind == "sprite"     ? nullptr
                     : kind == "armature" ? dynamic_cast<Widget*>(node.get())
                                          : static_cast<Widget*>(node.get());
    if (hasSize && !isText) node->setContentSize(size);
    if (auto* sv = isScroll ? static_cast<ScrollView*>(node.get()) : nullptr) {
        Size inner;
        bool hasInner = false;
        if (!readSize(v, "innerSize", inner, hasInner, c, path)) return nullptr;
        if (hasInner) sv->setInnerContainerSize(inner);
    }
    node->setPosition(position);
    node->setRotation(rotation);
    node->setLocalZOrder(z);
    node->setVisible(visible);
    if (hasOpacity) node->setOpacity(opacity);
    if (hasColour) node->setColor(colour);
    if (Widget* w = widget) {
        bool touch = w->isTouchEnabled(), swallow = w->isSwallowTouches();
        if (!readBool(v, "touchEnabled", touch, c, path) || !readBool(v, "swallowTouches", swallow, c, path))
            return nullptr;
        w->setTouchEnabled(touch);
        w->setSwallowTouches(swallow);
        w->setCustomProperty(custom);
    }

    if (const Value* children = member(c, v, "children")) {
        if (!children->IsArray()) {
            c.fail(path, "'children' must be an array");
            return nullptr;
        }
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            Path childPath(&path, "children", int(i));
            Node* child = buildNode((*children)[i], c, childPath, depth + 1);
            if (!child) return nullptr;
            addToParent(node.get(), isList, child, child->getLocalZOrder());
        }
    }
    Node* out = node.get();
    out->retain();
    node.reset();
    out->autorelease();
    return out;
}

// ---- timeline ----

bool readEase(const Value& key, TimelineEase& out, Ctx& c, const Path& path) {
    std::string e;
    if (!readString(key, "ease", e, c, path)) return false;
    static const std::pair<const char*, TimelineEase> names[] = {
        {"linear", TimelineEase::Linear},       {"step", TimelineEase::Step},
        {"sineIn", TimelineEase::SineIn},       {"sineOut", TimelineEase::SineOut},
        {"sineInOut", TimelineEase::SineInOut}, {"quadIn", TimelineEase::QuadIn},
        {"quadOut", TimelineEase::QuadOut},     {"quadInOut", TimelineEase::QuadInOut}};
    if (e.empty()) return true;
    for (const auto& [n, ease] : names)
        if (e == n) {
            out = ease;
            return true;
        }
    return c.fail(path, "unknown 'ease' '" + e + "'");
}

std::shared_ptr<TimelineData> parseTimeline(const Value& v, Ctx& c) {
    const Path path("timeline");
    if (!v.IsObject()) {
        c.fail(path, "must be an object");
        return nullptr;
    }
    auto data = std::make_shared<TimelineData>();
    int duration = -1;
    if (!readInt(v, "duration", duration, c, path) || !readFloat(v, "frameRate", data->frameRate, c, path))
        return nullptr;
    if (!(data->frameRate > 0.f && data->frameRate <= 240.f)) {
        c.fail(path, "'frameRate' must be above 0 and at most 240");
        return nullptr;
    }
    int lastFrame = 0;
    if (const Value* tracks = member(c, v, "tracks")) {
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
            TimelineTrack track;
            std::string prop;
            if (!readInt(t, "tag", track.tag, c, tp) || !readString(t, "name", track.name, c, tp) ||
                !readString(t, "property", prop, c, tp))
                return nullptr;
            if (track.tag == -1 && track.name.empty()) {
                c.fail(tp, "a track needs a 'tag' or a 'name'");
                return nullptr;
            }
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
                c.fail(tp, "unknown 'property' '" + prop + "'");
                return nullptr;
            }
            const Value* frames = member(c, t, "frames");
            if (!frames || !frames->IsArray() || frames->Empty()) {
                c.fail(tp, "'frames' must be a non-empty array");
                return nullptr;
            }
            for (rapidjson::SizeType k = 0; k < frames->Size(); ++k) {
                const Value& f = (*frames)[k];
                Path fp(&tp, "frames", int(k));
                if (!f.IsObject()) {
                    c.fail(fp, "a key frame must be an object");
                    return nullptr;
                }
                TimelineKey key;
                const Value* fr = member(c, f, "frame");
                if (!fr || !fr->IsInt() || fr->GetInt() < 0 || fr->GetInt() > 1000000) {
                    c.fail(fp, "'frame' must be an integer 0..1000000");
                    return nullptr;
                }
                key.frame = fr->GetInt();
                if (!track.keys.empty() && key.frame <= track.keys.back().frame) {
                    c.fail(fp, "key frames must be in ascending order");
                    return nullptr;
                }
                const Value* val = member(c, f, "value");
                bool ok = false;
                if (val) {
                    switch (track.property) {
                        case TimelineProperty::Position:
                            ok = numberPair(*val, key.value);
                            break;
                        case TimelineProperty::Scale:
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
                    c.fail(fp, "'value' is missing or has the wrong type for '" + prop + "'");
                    return nullptr;
                }
                if (!readEase(f, key.ease, c, fp)) return nullptr;
                if (track.property == TimelineProperty::Visible) key.ease = TimelineEase::Step;
                lastFrame = std::max(lastFrame, key.frame);
                track.keys.push_back(key);
            }
            data->tracks.push_back(std::move(track));
        }
    }
    if (duration == -1) duration = lastFrame;
    if (duration < 0 || duration > 1000000) {
        c.fail(path, "'duration' must be 0..1000000");
        return nullptr;
    }
    data->duration = duration;
    return data;
}

struct Parsed {
    RefPtr<Widget> root;
    std::shared_ptr<TimelineData> timeline;
};

bool parseLayoutDocument(const std::string& json, const std::string& file, Parsed& out, bool buildTree);

bool parseLayout(const std::string& json, const std::string& file, Parsed& out, bool buildTree) {
    // A new document may reuse the addresses of the last one's values.
    members().reset();
    bool ok = parseLayoutDocument(json, file, out, buildTree);
    members().reset();
    return ok;
}

bool parseLayoutDocument(const std::string& json, const std::string& file, Parsed& out, bool buildTree) {
    Ctx c;
    c.index = &members();
    c.file = file;
    rapidjson::Document doc;
    // Iterative parsing: deeply nested input cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        logError("layout %s: not valid JSON (%s at byte %zu)", file.c_str(),
                 rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
        return false;
    }
    auto bad = [&](const std::string& what) {
        logError("layout %s: %s", file.c_str(), what.c_str());
        return false;
    };
    if (!doc.IsObject()) return bad("the top level must be an object");
    const Value* format = member(c, doc, "format");
    if (!format || !format->IsString() || std::string(format->GetString()) != "layout")
        return bad("'format' must be \"layout\"");
    const Value* version = member(c, doc, "version");
    if (!version || !version->IsInt() || version->GetInt() != 1) return bad("'version' must be 1");
    const Value* root = member(c, doc, "root");
    if (!root) return bad("no 'root' node");
    if (const Value* t = member(c, doc, "timeline")) {
        out.timeline = parseTimeline(*t, c);
        if (!out.timeline) return bad(c.error);
    }
    if (!buildTree) return true;
    Node* node = buildNode(*root, c, Path("root"), 0);
    if (!node) return bad(c.failed ? c.error : "root: could not be built");
    auto* widget = dynamic_cast<Widget*>(node);
    if (!widget)
        return bad("root: the root must be a widget kind, not '" + std::string((*root)["kind"].GetString()) +
                   "'");
    out.root = RefPtr<Widget>(widget);
    if (out.timeline) {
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
    Parsed p;
    if (!parseLayout(json, file, p, true)) return nullptr;
    return p.root.get();  // autoreleased by the builder
}

Widget* LayoutReader::load(const std::string& file) {
    auto text = FileSystem::instance().getStringFromFile(file);
    if (!text) {
        logError("layout %s: file not found", file.c_str());
        return nullptr;
    }
    return loadFromString(*text, file);
}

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

LayoutTimeline* LayoutReader::createTimeline(const Widget* root) {
    if (!root || !root->getTimelineData()) return nullptr;
    return LayoutTimeline::create(root->getTimelineData());
}

LayoutTimeline* LayoutReader::playTimeline(Widget* root, int frame, bool loop) {
    LayoutTimeline* t = createTimeline(root);
    if (!t) return nullptr;
    root->runAction(t);
    t->gotoFrameAndPlay(frame, loop);
    return t;
}

void LayoutReader::setArmatureFileLoading(bool on) { g_loadArmatureFiles = on; }

}  // namespace engine::ui
