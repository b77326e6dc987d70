// Feeds arbitrary bytes to the layout reader: it must reject or accept
// without crashing or reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/ui/layout_reader.h"

// The font libraries keep per-font caches the leak checker cannot follow;
// leaks in our own code are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libharfbuzz.so\nleak:libfreetype.so\nleak:libSDL2_ttf\nleak:libSDL2-2.0.so\nleak:"
           "libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        // Armature files named by the input are not read from disk.
        engine::ui::LayoutReader::setArmatureFileLoading(false);
        return true;
    }();
    (void)ready;
    std::string json(reinterpret_cast<const char*>(data), size);
    if (engine::ui::Widget* root = engine::ui::LayoutReader::loadFromString(json, "fuzz.csb")) {
        engine::RefPtr<engine::ui::Widget> copy(root->clone());
        (void)engine::ui::findNodeByTag(copy.get(), 9);
        if (auto* t = engine::ui::LayoutReader::createTimeline(root)) {
            t->startWithTarget(root);
            t->step(0.5f);
        }
    }
    engine::AutoreleasePool::instance().drain();
    return 0;
}
