// Feeds arbitrary bytes to the armature description reader and, when they
// are accepted, builds and plays the armature: the reader must reject what
// playback could not handle safely.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/armature/armature.h"
#include "engine/armature/armature_reader.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"

// Each input takes one pass: parse the bytes, then for every entry play up to eight movements on a
// full armature and the last movement on a second one assembled for it alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so the empty log sink is set before the first
    // parse and not again for later inputs.
    static bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    auto result = engine::readArmatureDescription(std::string_view(reinterpret_cast<const char*>(data), size),
                                                  "fuzz.ExportJson");
    if (!result.ok) return 0;
    for (const auto& entry : result.data.entries) {
        engine::RefPtr<engine::Armature> arm(engine::Armature::create(entry.armature, entry.animation));
        if (!arm) continue;
        int events = 0;
        arm->setFrameEventListener([&](engine::Bone* bone, const std::string& text, int origin, int current) {
            events += int(text.size()) + origin + current + int(bone->getBoneName().size());
        });
        arm->setScaleX(-1.f);
        // The cap bounds the time an input with a long movement list can take.
        size_t movements = std::min<size_t>(arm->getMovementCount(), 8);
        for (size_t m = 0; m < movements; ++m) {
            // The third value cycles: m = 0, 1, 2 passes -1, 1, 0.
            arm->play(int(m), m % 3 == 0 ? -1 : int(m % 2));
            for (int step = 0; step < 6; ++step) {
                // Steps grow from 0 through 0.02 to 0.5, 1.1 in total, covering a zero step and
                // large jumps.
                arm->update(0.02f * float(step * step));
                (void)arm->getContours();
            }
        }
        engine::RefPtr<engine::Armature> part(engine::Armature::createEmpty(entry.armature, entry.animation));
        if (part && entry.animation && !entry.animation->movements.empty()) {
            part->assembleForMovement(entry.animation->movements.back().name);
            part->play(int(entry.animation->movements.size()) - 1);
            part->update(1.f);
        }
    }
    // Runs after the loop's RefPtrs are gone; the process handles many inputs, so pooled objects
    // would otherwise pile up.
    engine::AutoreleasePool::instance().drain();
    return 0;
}
