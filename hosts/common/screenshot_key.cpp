/*
 * Draws the running scene once more into an offscreen texture of the visible size and saves it
 * under a numbered name.
 */
#include "hosts/common/screenshot_key.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/render/render_texture.h"

namespace hosts {

std::string saveSceneScreenshot(const std::string& folder) {
    auto& director = engine::Director::instance();
    engine::Scene* scene = director.getRunningScene();
    if (!scene) return "";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string path;
    // Takes the lowest free number: with 0001 and 0003 present, the next file is journey-0002.png.
    for (int n = 1; n < 100000; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "/journey-%04d.png", n);
        path = folder + name;
        if (!std::filesystem::exists(path, ec)) break;
    }
    const engine::Size size = director.getVisibleSize();
    engine::RefPtr<engine::RenderTexture> target(
        engine::RenderTexture::create(int(size.width), int(size.height)));
    if (!target) {
        engine::logError("screenshot: no offscreen picture could be made");
        return "";
    }
    // The node has to be drawn between begin and end, and the file is saved after end. The opaque
    // black clear fills whatever the scene leaves uncovered.
    target->beginWithClear({0, 0, 0, 255});
    target->renderNode(scene);
    target->end();
    if (!target->saveToFile(path)) return "";
    engine::logInfo("screenshot: %s", path.c_str());
    return path;
}

}  // namespace hosts
