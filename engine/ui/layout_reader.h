#pragma once
// Loads screen layouts (JSON in NAME.csb files, docs/formats/layout.md) into
// widget trees. Armatures a layout names are loaded with it. Bad files give
// one error line naming the file and nullptr; missing pictures, fonts or
// armatures only warnings.

#include <string>

#include "engine/ui/layout_timeline.h"
#include "engine/ui/widget.h"

namespace engine::ui {

class LayoutReader {
public:
    // Reads through the file system's search paths. Autoreleased root or
    // nullptr.
    static Widget* load(const std::string& file);
    // The same from text in memory; `file` names it in log lines.
    static Widget* loadFromString(const std::string& json, const std::string& file);

    // The timeline a layout file carries, as a new action (not started), or
    // nullptr when the file has none or cannot be read (logged).
    static LayoutTimeline* loadTimeline(const std::string& file);
    // The timeline of an already loaded root, or nullptr when it has none.
    static LayoutTimeline* createTimeline(const Widget* root);
    // Runs the root's timeline on it from `frame`; nullptr when it has none.
    static LayoutTimeline* playTimeline(Widget* root, int frame = 0, bool loop = true);

    // Off: "armature" nodes do not load their files (fuzzing, tools); armatures
    // already in the library are still created.
    static void setArmatureFileLoading(bool on);
};

}  // namespace engine::ui
