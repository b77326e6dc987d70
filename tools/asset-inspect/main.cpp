// asset-inspect: prints what the engine reads from an armature description,
// a layout or a TMX map, so that content authors (and the content check) can
// see bones, contours, movements, frame events, widget trees with their tags,
// map layers and objects without running the game.
//
//   asset-inspect [--json] [--root DIR] [--search DIR]... FILE...
//
// Files are found like the game finds them: in DIR (default: the current
// folder), then in DIR/res and DIR/resui, then in each --search folder.
// Exit status: 0 when every file was read, 1 when one was rejected, 2 for
// bad arguments.

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/armature/armature.h"
#include "engine/armature/armature_reader.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/tilemap/tile_map.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widgets.h"

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// The size test must come first: without it, s.size() - n would wrap around for a string shorter
// than the suffix. The comparison is case-sensitive, so "a.TMX" does not end with ".tmx".
bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

std::string fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

void key(Writer& w, const char* k) { w.Key(k); }
// Passes the length along, so the text is not cut at a zero byte inside it.
void str(Writer& w, const std::string& s) { w.String(s.c_str(), rapidjson::SizeType(s.size())); }

// ---------------------------------------------------------------- armatures

const char* kindName(engine::ContourKind k) { return k == engine::ContourKind::Attack ? "attack" : "body"; }

// A null json selects text output on stdout; otherwise one object is added to the array that main
// has opened. A rejected description returns before anything is written, so a failed file leaves
// no half-open object in the JSON.
bool inspectArmature(const std::string& file, const std::string& bytes, Writer* json) {
    engine::ArmatureReadResult r = engine::readArmatureDescription(bytes, file);
    if (!r.ok) {
        engine::logError("%s", r.error.c_str());
        return false;
    }
    // Reader warnings are logged but do not fail the file.
    for (const auto& w : r.warnings) engine::logWarning("%s", w.c_str());
    // The object and array opened here stay open across the loop, which adds one element per
    // armature, and are closed after it. The starts and ends must stay paired or the document
    // becomes invalid.
    if (json) {
        json->StartObject();
        key(*json, "file");
        str(*json, file);
        key(*json, "type");
        json->String("armature");
        key(*json, "armatures");
        json->StartArray();
    }
    for (const auto& entry : r.data.entries) {
        const engine::ArmatureData& a = *entry.armature;
        // May be null for an armature without animation. Both outputs then still show the
        // movements section, with nothing in it.
        const engine::AnimationData* anim = entry.animation.get();
        if (json) {
            json->StartObject();
            key(*json, "name");
            str(*json, a.name);
            key(*json, "frameRate");
            json->Double(a.frameRate);
            key(*json, "bones");
            json->StartArray();
            for (size_t i = 0; i < a.bones.size(); ++i) {
                const auto& b = a.bones[i];
                json->StartObject();
                key(*json, "index");
                json->Int(int(i));
                key(*json, "name");
                str(*json, b.name);
                key(*json, "parent");
                // A bone without a parent gets an empty string here, while the text output prints
                // "-" instead.
                str(*json, b.parentName);
                key(*json, "z");
                json->Int(b.z);
                key(*json, "displays");
                json->StartArray();
                for (const auto& d : b.displays) str(*json, d.frameName);
                json->EndArray();
                key(*json, "contours");
                json->StartArray();
                for (const auto& c : b.contours) {
                    json->StartObject();
                    key(*json, "kind");
                    json->String(kindName(c.kind));
                    key(*json, "points");
                    json->StartArray();
                    // Each point is a two-element array, [x, y], rather than an object with named
                    // fields.
                    for (auto p : c.points) {
                        json->StartArray();
                        json->Double(p.x);
                        json->Double(p.y);
                        json->EndArray();
                    }
                    json->EndArray();
                    json->EndObject();
                }
                json->EndArray();
                json->EndObject();
            }
            json->EndArray();
            key(*json, "movements");
            json->StartArray();
            if (anim)
                for (size_t i = 0; i < anim->movements.size(); ++i) {
                    const auto& m = anim->movements[i];
                    json->StartObject();
                    key(*json, "index");
                    json->Int(int(i));
                    key(*json, "name");
                    str(*json, m.name);
                    key(*json, "frames");
                    json->Int(m.duration);
                    key(*json, "loop");
                    json->Bool(m.loop);
                    key(*json, "speed");
                    json->Double(m.speed);
                    key(*json, "events");
                    json->StartArray();
                    // An event stores its bone as an index into this armature's bone list, so the
                    // name is looked up there; its text is obtained through the movement that owns
                    // it.
                    for (const auto& e : m.events) {
                        json->StartObject();
                        key(*json, "frame");
                        json->Int(e.frame);
                        key(*json, "bone");
                        str(*json, a.bones[size_t(e.boneIndex)].name);
                        key(*json, "text");
                        str(*json, m.eventText(e));
                        json->EndObject();
                    }
                    json->EndArray();
                    json->EndObject();
                }
            json->EndArray();
            json->EndObject();
            // The JSON for this armature is complete; the rest of the loop body is the text form
            // of the same data.
            continue;
        }
        std::printf("armature %s (frame rate %s) in %s\n", a.name.c_str(), fmt(a.frameRate).c_str(),
                    file.c_str());
        std::printf("  bones (%zu):\n", a.bones.size());
        for (size_t i = 0; i < a.bones.size(); ++i) {
            const auto& b = a.bones[i];
            std::printf("    %zu %s parent=%s z=%d displays=%zu", i, b.name.c_str(),
                        b.parentName.empty() ? "-" : b.parentName.c_str(), b.z, b.displays.size());
            // Contours follow on the bone's own line, with a space between points but none before
            // the first, as in: body[(0,0) (10,0) (10,5)].
            for (const auto& c : b.contours) {
                std::printf(" %s[", kindName(c.kind));
                for (size_t k = 0; k < c.points.size(); ++k)
                    std::printf("%s(%s,%s)", k ? " " : "", fmt(c.points[k].x).c_str(),
                                fmt(c.points[k].y).c_str());
                std::printf("]");
            }
            std::printf("\n");
        }
        // Zero when there is no animation, which also keeps the loop below from touching the null
        // pointer.
        size_t count = anim ? anim->movements.size() : 0;
        std::printf("  movements (%zu):\n", count);
        for (size_t i = 0; i < count; ++i) {
            const auto& m = anim->movements[i];
            std::printf("    %zu %s frames=%d loop=%s speed=%s\n", i, m.name.c_str(), m.duration,
                        m.loop ? "yes" : "no", fmt(m.speed).c_str());
            for (const auto& e : m.events)
                std::printf("      event frame=%d bone=%s \"%s\"\n", e.frame,
                            a.bones[size_t(e.boneIndex)].name.c_str(), m.eventText(e).c_str());
        }
    }
    if (json) {
        json->EndArray();
        json->EndObject();
    }
    return true;
}

// ---------------------------------------------------------------- layouts

const char* nodeKind(const engine::Node* n) {
    // The first match wins, so an object that fits several tests gets the earliest name. Widgets
    // come first because they report their own, more exact kind; "node" is what remains.
    if (auto* w = dynamic_cast<const engine::ui::Widget*>(n)) return w->getKind();
    if (dynamic_cast<const engine::Armature*>(n)) return "armature";
    if (dynamic_cast<const engine::Sprite*>(n)) return "sprite";
    if (dynamic_cast<const engine::Label*>(n)) return "label";
    return "node";
}

// The children an author placed: a scroll view's sit in its inner container;
// an armature's bones are its own business.
std::vector<engine::Node*> authoredChildren(engine::Node* n) {
    // The empty list ends the recursion of printTree and jsonTree at an armature, so its bones do
    // not show up as layout nodes.
    if (dynamic_cast<engine::Armature*>(n)) return {};
    // Without this step the tree would list the scroll view's direct children instead of the
    // content inside its container.
    if (auto* sv = dynamic_cast<engine::ui::ScrollView*>(n)) return sv->getInnerContainer()->getChildren();
    return n->getChildren();
}

// Prints the node on one line, then its children one level deeper. The %*s with an empty string
// yields only padding, depth * 2 + 2 spaces: 2 for the root, 8 at depth 3.
void printTree(engine::Node* n, int depth) {
    std::printf("%*s%s tag=%d", depth * 2 + 2, "", nodeKind(n), n->getTag());
    if (!n->getName().empty()) std::printf(" name=\"%s\"", n->getName().c_str());
    if (auto* a = dynamic_cast<engine::Armature*>(n)) {
        std::printf(" armature=%s", a->getArmatureName().c_str());
        // Left out when no movement is current; jsonTree writes the key for an armature in any
        // case, with an empty string.
        if (!a->getCurrentMovementName().empty())
            std::printf(" movement=%s", a->getCurrentMovementName().c_str());
    }
    // The cast gives null for nodes that are not widgets, so w has to be tested before its
    // property is read.
    if (auto* w = dynamic_cast<engine::ui::Widget*>(n); w && !w->getCustomProperty().empty())
        std::printf(" custom=\"%s\"", w->getCustomProperty().c_str());
    std::printf("\n");
    for (engine::Node* c : authoredChildren(n)) printTree(c, depth + 1);
}

// Writes exactly one complete object per call, which lets it serve both as the value of "root" and
// as an element of "children". A leaf still gets an empty "children" array, but "armature",
// "movement" and "customProperty" appear only where they apply, so consumers must treat those as
// optional.
void jsonTree(engine::Node* n, Writer& w) {
    w.StartObject();
    key(w, "kind");
    w.String(nodeKind(n));
    key(w, "tag");
    w.Int(n->getTag());
    key(w, "name");
    str(w, n->getName());
    if (auto* a = dynamic_cast<engine::Armature*>(n)) {
        key(w, "armature");
        str(w, a->getArmatureName());
        key(w, "movement");
        str(w, a->getCurrentMovementName());
    }
    if (auto* wd = dynamic_cast<engine::ui::Widget*>(n); wd && !wd->getCustomProperty().empty()) {
        key(w, "customProperty");
        str(w, wd->getCustomProperty());
    }
    key(w, "children");
    w.StartArray();
    // Each recursive call adds one element to the array opened above, in the order of the child
    // list.
    for (engine::Node* c : authoredChildren(n)) jsonTree(c, w);
    w.EndArray();
    w.EndObject();
}

bool inspectLayout(const std::string& file, const std::string& bytes, Writer* json) {
    // The RefPtr holds the tree until the function returns, which covers the whole walk. A null
    // root returns before any output, so the JSON array stays well formed.
    engine::RefPtr<engine::ui::Widget> root(engine::ui::LayoutReader::loadFromString(bytes, file));
    if (!root) return false;
    auto timeline = root->getTimelineData();
    if (json) {
        json->StartObject();
        key(*json, "file");
        str(*json, file);
        key(*json, "type");
        json->String("layout");
        key(*json, "timelineFrames");
        // A layout without a timeline is reported as 0 frames, the same as a timeline of length 0.
        // The text output tells them apart, as it omits the timeline part when there is none.
        json->Int(timeline ? timeline->duration : 0);
        key(*json, "root");
        // The writer expects exactly one value after the key "root", and this call supplies it.
        jsonTree(root.get(), *json);
        json->EndObject();
    } else {
        std::printf("layout %s", file.c_str());
        if (timeline)
            std::printf(" (timeline: %d frames, %zu tracks)", timeline->duration, timeline->tracks.size());
        std::printf("\n");
        printTree(root.get(), 0);
    }
    return true;
}

// ---------------------------------------------------------------- maps

void jsonProperties(const engine::tilemap::Properties& props, Writer& w) {
    // A list of objects rather than one object keyed by name: this keeps the order and leaves room
    // for the type. The value is written as a string whatever the type says, so an int property of
    // 5 comes out as "5".
    w.StartArray();
    for (const auto& p : props.all()) {
        w.StartObject();
        key(w, "name");
        str(w, p.name);
        key(w, "type");
        str(w, p.type);
        key(w, "value");
        str(w, p.value);
        w.EndObject();
    }
    w.EndArray();
}

// indent is the number of leading spaces; callers pass two more than the indentation of the line
// the properties belong to.
void printProperties(const engine::tilemap::Properties& props, int indent) {
    for (const auto& p : props.all())
        std::printf("%*s%s (%s) = %s\n", indent, "", p.name.c_str(), p.type.c_str(), p.value.c_str());
}

// Takes no bytes, unlike the other two inspectors, because TileMap::create gets the file name and
// does the reading itself. As there, failure returns before any output.
bool inspectMap(const std::string& file, Writer* json) {
    engine::RefPtr<engine::tilemap::TileMap> map(engine::tilemap::TileMap::create(file));
    if (!map) return false;
    auto size = map->getMapSize(), tile = map->getTileSize();
    // Gid 0 marks an empty cell in TMX, so only the others count: the comparison adds 0 or 1 per
    // cell, and gids 0, 5, 5, 0 give 2.
    auto countTiles = [](const engine::tilemap::TileLayer& l) {
        size_t n = 0;
        for (auto g : l.gids) n += g != 0;
        return n;
    };
    if (json) {
        Writer& w = *json;
        w.StartObject();
        key(w, "file");
        str(w, file);
        key(w, "type");
        w.String("tilemap");
        key(w, "width");
        // Width and height are counted in tiles, the tile size below in pixels. They are cast
        // because the JSON carries them as integers.
        w.Int(int(size.width));
        key(w, "height");
        w.Int(int(size.height));
        key(w, "tileWidth");
        w.Int(int(tile.width));
        key(w, "tileHeight");
        w.Int(int(tile.height));
        key(w, "properties");
        jsonProperties(map->getProperties(), w);
        key(w, "tileSets");
        w.StartArray();
        for (const auto& ts : map->getTileSets()) {
            w.StartObject();
            key(w, "name");
            str(w, ts.name);
            key(w, "firstGid");
            w.Uint(ts.firstGid);
            key(w, "image");
            str(w, ts.image.source);
            key(w, "imageWidth");
            w.Int(int(ts.image.size.width));
            key(w, "imageHeight");
            w.Int(int(ts.image.size.height));
            // Only the number of tiles that have properties is given, not the properties
            // themselves.
            key(w, "tilesWithProperties");
            w.Uint(unsigned(ts.tileProperties.size()));
            w.EndObject();
        }
        w.EndArray();
        key(w, "layers");
        w.StartArray();
        for (const auto& l : map->getLayers()) {
            w.StartObject();
            key(w, "name");
            str(w, l.name);
            key(w, "z");
            w.Int(l.zOrder);
            key(w, "tiles");
            w.Uint(unsigned(countTiles(l)));
            key(w, "properties");
            jsonProperties(l.properties, w);
            w.EndObject();
        }
        w.EndArray();
        key(w, "objectGroups");
        w.StartArray();
        for (const auto& g : map->getObjectGroups()) {
            w.StartObject();
            key(w, "name");
            str(w, g.name);
            key(w, "objects");
            w.StartArray();
            for (const auto& o : g.objects) {
                w.StartObject();
                key(w, "id");
                w.Int(o.id);
                key(w, "name");
                str(w, o.name);
                key(w, "x");
                // Object positions and sizes stay fractional, unlike the map and image sizes,
                // since objects need not sit on the tile grid.
                w.Double(o.x);
                key(w, "y");
                w.Double(o.y);
                key(w, "width");
                w.Double(o.width);
                key(w, "height");
                w.Double(o.height);
                key(w, "properties");
                jsonProperties(o.properties, w);
                w.EndObject();
            }
            w.EndArray();
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
        // JSON mode ends here; what follows prints the same map as text.
        return true;
    }
    std::printf("tile map %s: %dx%d tiles of %dx%d\n", file.c_str(), int(size.width), int(size.height),
                int(tile.width), int(tile.height));
    printProperties(map->getProperties(), 2);
    // The text form also names the source of a tile set that has one, which the JSON does not
    // contain. The string built for " from ..." is a temporary that lives until the printf call
    // has finished, so its c_str() stays valid there.
    for (const auto& ts : map->getTileSets())
        std::printf("  tile set %s firstgid=%u image=%s (%dx%d)%s\n", ts.name.c_str(), ts.firstGid,
                    ts.image.source.c_str(), int(ts.image.size.width), int(ts.image.size.height),
                    ts.source.empty() ? "" : (" from " + ts.source).c_str());
    for (const auto& l : map->getLayers()) {
        // The hidden mark appears only in the text output; the JSON lists the layer without saying
        // whether it is visible.
        std::printf("  layer %s z=%d tiles=%zu%s\n", l.name.c_str(), l.zOrder, countTiles(l),
                    l.visible ? "" : " (hidden)");
        printProperties(l.properties, 4);
    }
    for (const auto& g : map->getObjectGroups()) {
        std::printf("  object group %s (%zu objects)\n", g.name.c_str(), g.objects.size());
        for (const auto& o : g.objects) {
            // The space before the name is printed only when there is a name, so an unnamed object
            // 7 reads "object 7 x=..." with a single space.
            std::printf("    object %d%s%s x=%s y=%s width=%s height=%s\n", o.id, o.name.empty() ? "" : " ",
                        o.name.c_str(), fmt(o.x).c_str(), fmt(o.y).c_str(), fmt(o.width).c_str(),
                        fmt(o.height).c_str());
            printProperties(o.properties, 6);
        }
    }
    return true;
}

// ---------------------------------------------------------------- main

// "armature", "layout" or "" from a JSON file's "format".
std::string jsonFormat(const std::string& bytes) {
    // This parse serves only to choose the inspector; the inspector gets the raw bytes afterwards.
    rapidjson::Document doc;
    doc.Parse(bytes.data(), bytes.size());
    // The order of the tests matters: HasMember needs an object, and doc["format"] needs the
    // member to exist. Bytes that are not JSON, and a missing or non-string format, all give "",
    // which makes main go by the file extension.
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("format") || !doc["format"].IsString())
        return "";
    return doc["format"].GetString();
}

// Returns the exit status for bad arguments, so callers can write "return usage()". The help
// option ignores that value and returns 0.
int usage() {
    std::fprintf(stderr,
                 "usage: asset-inspect [--json] [--root DIR] [--search DIR]... FILE...\n"
                 "  FILE: an armature (.ExportJson or .csb), a layout (.csb) or a tile map (.tmx)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool asJson = false;
    std::string root = ".";
    std::vector<std::string> extra, files;
    // Options and files may be mixed in any order. A repeated --root replaces the earlier one,
    // while each --search adds a folder.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--json") {
            asJson = true;
        } else if (a == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (a == "--search" && i + 1 < argc) {
            extra.push_back(argv[++i]);
        } else if (a == "-h" || a == "--help") {
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            // Also reached by --root or --search as the last argument, since their own branches
            // require a value to follow.
            return usage();
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) return usage();

    auto& fs = engine::FileSystem::instance();
    fs.setDefaultPath(root);
    std::vector<std::string> paths = {"res", "resui"};
    // Extra folders go after the standard ones, in the order given on the command line.
    paths.insert(paths.end(), extra.begin(), extra.end());
    fs.setSearchPaths(paths);
    // Log lines go to stderr so that stdout stays machine-readable.
    engine::setLogSink([](engine::LogLevel level, const std::string& text) {
        // Indexed by the numeric value of the level, so the order of these names must match the
        // order of LogLevel.
        const char* names[] = {"debug", "info", "warning", "error"};
        std::fprintf(stderr, "[%s] %s\n", names[int(level)], text.c_str());
    });

    // The writer keeps a reference to this buffer, so it must be declared first and outlive the
    // writer. The JSON collects here and is printed in one piece at the end.
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    // Keeps arrays on one line, so that a contour point does not spread over several.
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    // Doubles as the mode switch: the inspectors print text when it is null.
    Writer* json = asJson ? &writer : nullptr;
    if (json) json->StartArray();
    int failures = 0;
    for (const auto& file : files) {
        bool ok = false;
        // Maps are recognised by extension alone and before the JSON check, because TMX is XML and
        // has no "format" member to look for.
        if (endsWith(file, ".tmx")) {
            ok = inspectMap(file, json);
        } else {
            auto bytes = fs.getStringFromFile(file);
            if (!bytes) {
                engine::logError("%s: file not found", file.c_str());
            } else {
                // A recognised format beats the extension: a .csb whose format is "armature" goes
                // to inspectArmature, and an .ExportJson with "layout" goes to inspectLayout.
                // Without a format, .ExportJson means armature and .csb means layout. A .csb with
                // some other format is also tried as a layout.
                std::string format = jsonFormat(*bytes);
                if (format == "armature" || (format.empty() && endsWith(file, ".ExportJson")))
                    ok = inspectArmature(file, *bytes, json);
                else if (format == "layout" || endsWith(file, ".csb"))
                    ok = inspectLayout(file, *bytes, json);
                else
                    engine::logError("%s: not an armature, layout or tile map", file.c_str());
            }
        }
        if (!ok) ++failures;
        // Drained after each file, whether it was read or not, so autoreleased objects do not pile
        // up over a long file list.
        engine::AutoreleasePool::instance().drain();
    }
    if (json) {
        // Closes the array opened before the loop. It is printed even if files failed, and if all
        // of them did the output is an empty array.
        json->EndArray();
        std::printf("%s\n", buffer.GetString());
    }
    return failures ? 1 : 0;
}
