/*
 * Starts the game module for its host, pauses and resumes it, and ends it. The surface request and
 * the view settings live in file-level variables, so the static getters work without an
 * AppDelegate object. A host with its own view has to call setHostHasView(true) before launch,
 * because launch otherwise writes the default name, frame and zoom over the settings.
 */
#include "app/AppDelegate.h"

#include "app/LogoScene.h"
#include "audio/Audio.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "platform/HostBridge.h"

namespace {
GLContextAttrs g_attrs;
bool g_attrsRequested = false;
ViewConfig g_view{"KaivorProject", engine::Rect(0, 0, 1280, 720), 1.f, false};
bool g_hasView = false;

}  // namespace

void AppDelegate::initGLContextAttrs() {
    g_attrs = GLContextAttrs{8, 8, 8, 8, 24, 8};
    g_attrsRequested = true;
}

const GLContextAttrs& AppDelegate::getGLContextAttrs() {
    // Fills the request on demand, so a host that reads it without calling initGLContextAttrs()
    // first gets the same values.
    if (!g_attrsRequested) initGLContextAttrs();
    return g_attrs;
}

const ViewConfig& AppDelegate::getViewConfig() { return g_view; }
void AppDelegate::setHostHasView(bool has) { g_hasView = has; }
bool AppDelegate::hasView() { return g_hasView; }

bool AppDelegate::applicationDidFinishLaunching() {
    HostBridge::bindMainThread();
    auto& director = engine::Director::instance();
    if (!g_hasView) {
        // The host made none: this is the one it is to show.
        g_view.name = "KaivorProject";
        g_view.frame = engine::Rect(0, 0, 1280, 720);
        g_view.frameZoom = 1.f;
        // From here on hasView() is true, so a second launch would keep the frame and zoom as they
        // stand.
        g_hasView = true;
    }
    director.setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::ShowAll);
    g_view.displayStats = false;
    // 0.02 seconds a frame asks for 50 frames a second.
    director.setAnimationInterval(0.02f);
    // After the default path, in this order (adding is idempotent).
    engine::FileSystem::instance().addSearchPath("res");
    engine::FileSystem::instance().addSearchPath("resui");
    runFirstScene();
    return true;
}

void AppDelegate::runFirstScene() {
    auto* scene = LogoScene::createScene();
    if (!scene) {
        engine::logError("first scene could not be built");
        return;
    }
    engine::Director::instance().runWithScene(scene);
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::instance().stopAnimation();
    Audio::getInstance()->onEnterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    Audio::getInstance()->onEnterForeground();
}

void AppDelegate::endFromHost() {
    Audio::end();
    engine::Director::instance().end();
}
