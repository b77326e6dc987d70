// The `journey` executable: a resizable window at 50 frames per second, or
// with --headless the runner that steps the game as fast as it can without a
// window or an audio device.

#include <SDL.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/sdl_renderer.h"
#include "engine/core/file_system.h"
#include "hosts/common/ControlMapping.h"
#include "hosts/common/game_host.h"
#include "hosts/common/host_options.h"
#include "hosts/common/screenshot_key.h"
#include "hosts/common/sdl_input.h"
#include "platform/HostBridge.h"

namespace {

// Catch up at most this many logic steps after a stall, then drop time.
constexpr int kMaxCatchUpSteps = 4;

// Owns the window, the renderer and the game object, and turns SDL events into engine touches,
// keys and background changes. run() sets everything up, then alternates between draining the
// event queue through handle() and stepping the director at a fixed interval. toDesign() and
// resized() use window and renderer without a check, so events may be handled only once both
// exist.
struct DesktopHost {
    SDL_Window* window = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
    AppDelegate app;
    bool mouseDown = false;
    // An entry lives from finger down to finger up. Ids start at 1 because the mouse posts as
    // touch 0, so a finger and the mouse never share an id.
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> touch id
    int nextFingerId = 1;
    std::vector<SDL_GameController*> controllers;
    hosts::StickKeys stick;  // the left stick as direction keys
    bool inBackground = false;

    // Window coordinates -> design points (the renderer may have more
    // pixels than the window has coordinates on high-density screens).
    engine::Vec2 toDesign(float wx, float wy) {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer->sdl(), &pw, &ph);
        // With a 1280 wide window backed by 2560 pixels, wx 100 becomes pixel 100 * 2560 / 1280 =
        // 200 before the renderer maps it to design points. The product is already a float, so no
        // fraction is cut off.
        return renderer->pixelToDesign({wx * pw / float(ww), wy * ph / float(wh)});
    }

    // Hands the director the size in renderer pixels, not window coordinates; on a high-density
    // screen the two differ.
    void resized() {
        renderer->updateViewport();
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(renderer->sdl(), &pw, &ph);
        engine::Director::instance().setFrameSize(float(pw), float(ph));
    }

    void toggleFullscreen() {
        // The desktop flag contains the plain fullscreen bit as well, and the conversion to bool
        // is true when any of its bits is set, so either kind of fullscreen counts as on.
        bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        resized();
    }

    void background(bool on) {
        // Minimizing can bring both a minimized and a focus-lost event. The game hears of each
        // change once, however many events report it.
        if (on == inBackground) return;
        inBackground = on;
        if (on) {
            app.applicationDidEnterBackground();
        } else {
            app.applicationWillEnterForeground();
        }
    }

    void handle(const SDL_Event& e, bool& quit) {
        auto& events = engine::Director::instance().getEventDispatcher();
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        resized();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // The button may be released while another window has the focus, and that
                        // release might never arrive here. The touch is cancelled now, and with
                        // mouseDown cleared a late release posts nothing.
                        if (mouseDown) events.postTouchCancelled(0, {});
                        mouseDown = false;
                        background(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        background(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also makes mouse events out of touches and marks them with this id. Letting
                // them through would deliver one finger twice, as touch 0 and under its own id.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown = true;
                events.postTouchBegan(0, toDesign(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
                events.postTouchMoved(0, toDesign(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown)
                    break;
                mouseDown = false;
                events.postTouchEnded(0, toDesign(float(e.button.x), float(e.button.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window, &ww, &wh);
                // Finger positions come as fractions of the window, so 0.5 in a 1280 wide window
                // is coordinate 640. They become window coordinates first so that toDesign()
                // serves both mouse and fingers.
                engine::Vec2 p = toDesign(e.tfinger.x * ww, e.tfinger.y * wh);
                if (e.type == SDL_FINGERDOWN) {
                    // Each press gets a fresh id, even when SDL reuses its finger id. Ids run from
                    // 1 to 1000000 and then start again at 1, so the counter cannot overflow or
                    // reach the mouse's 0.
                    int id = nextFingerId++;
                    if (nextFingerId > 1000000) nextFingerId = 1;
                    fingers[e.tfinger.fingerId] = id;
                    events.postTouchBegan(id, p);
                    break;
                }
                // A lookup with [] would insert a missing finger with id 0, which is the mouse's
                // touch. Motion or release of an unknown finger is dropped instead.
                auto it = fingers.find(e.tfinger.fingerId);
                if (it == fingers.end()) break;
                if (e.type == SDL_FINGERMOTION) {
                    events.postTouchMoved(it->second, p);
                } else {
                    events.postTouchEnded(it->second, p);
                    fingers.erase(it);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped before anything else, so a held key gives one press and
                // one release, and holding F11 toggles once.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) {
                    if (e.type == SDL_KEYDOWN) toggleFullscreen();
                    // The release is swallowed too; otherwise the game could get a key up without
                    // its key down.
                    break;
                }
                if (e.key.keysym.sym == SDLK_F12) {
                    if (e.type == SDL_KEYDOWN) hosts::saveSceneScreenshot();
                    break;
                }
                auto key = hosts::keyFromSdl(e.key.keysym.sym);
                if (!key) break;
                // The on-screen controls get the key first. When routeControlKey() takes it, the
                // dispatcher does not see it, so one key does not act twice.
                if (hosts::routeControlKey(*key, e.type == SDL_KEYDOWN)) break;
                if (e.type == SDL_KEYDOWN) {
                    events.postKeyPressed(*key);
                } else {
                    events.postKeyReleased(*key);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // For this event `which` is a device index, which is what the open call expects.
                // SDL also reports pads that were plugged in before the start this way, so run()
                // needs no scan of its own. The handles are closed at the end of run().
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers.push_back(c);
                break;
            case SDL_CONTROLLERAXISMOTION:
                // The stick's direction keys are bound to the controls.
                for (const auto& [key, down] :
                     stick.onAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value))
                    hosts::routeControlKey(key, down);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                auto key =
                    hosts::keyFromControllerButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
                if (!key) break;
                if (hosts::routeControlKey(*key, e.type == SDL_CONTROLLERBUTTONDOWN)) break;
                if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                    events.postKeyPressed(*key);
                } else {
                    events.postKeyReleased(*key);
                }
                break;
            }
            default:
                break;
        }
    }

    // Blocks until the player answers. Enter picks Quit and Escape keeps playing; a box that
    // cannot be shown or is closed without a button also counts as "keep playing", so only an
    // explicit choice ends the game.
    bool confirmExit() {
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Keep playing"},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Quit"},
        };
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_INFORMATION;
        box.window = window;
        box.title = AppDelegate::getViewConfig().name.c_str();
        box.message = "Quit the game?";
        box.numbuttons = 2;
        box.buttons = buttons;
        int chosen = 0;
        if (SDL_ShowMessageBox(&box, &chosen) != 0) return false;
        return chosen == 1;
    }

    // Returns the process exit code: 0 after a normal end, 1 when a setup step fails.
    int run(const hosts::HostOptions& options) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
            engine::logError("cannot start SDL video: %s", SDL_GetError());
            return 1;
        }
        hosts::setupEngine(options);
        // Pads SDL does not know yet can be described next to the settings.
        hosts::loadPadMappings(engine::FileSystem::instance().getWritablePath() + hosts::kPadMappingFile);
        AppDelegate::initGLContextAttrs();
        const GLContextAttrs& attrs = AppDelegate::getGLContextAttrs();
        // SDL applies these attributes when it creates a GL window or context, so they have to be
        // set before the window below.
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);

        const ViewConfig& view = AppDelegate::getViewConfig();
        // The size is in window coordinates and cut to whole numbers: a frame width of 1280 at
        // zoom 0.75 opens 960 wide. With the high-density flag the renderer's output may be larger
        // than that.
        window = SDL_CreateWindow(view.name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  int(view.frame.size.width * view.frameZoom),
                                  int(view.frame.size.height * view.frameZoom),
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            engine::logError("cannot open a window: %s", SDL_GetError());
            SDL_Quit();
            return 1;
        }
        renderer.reset(engine::SdlRenderer::createForWindow(window));
        if (!renderer) {
            engine::logError("cannot draw into the window");
            SDL_DestroyWindow(window);
            SDL_Quit();
            return 1;
        }
        renderer->setDesignSize({1280, 720});
        // No size event has been handled yet, so the viewport and the director's frame size are
        // set by hand before the game launches.
        resized();
        auto& director = engine::Director::instance();
        director.setRenderer(renderer.get());
        AppDelegate::setHostHasView(true);

        // The first callback holds `this` and opens its box over the window, so the teardown
        // removes the bridge before the window goes. The second ends the director, which the main
        // loop checks on its next pass.
        HostBridge::install(std::make_unique<DesktopHostBridge>([this] { return confirmExit(); },
                                                                [] { engine::Director::instance().end(); }));
        if (!app.applicationDidFinishLaunching()) {
            engine::logError("the game did not start");
            return 1;
        }
        if (!hosts::openRequestedLevel(options)) return 1;
        if (options.autoplay) hosts::configureAutoPlay(options, true);
        long frame = 0;

        // The step length is read once, so changing the director's interval later does not change
        // the pace of this loop. At 50 steps a second and a 10 MHz counter a step is about 200,000
        // ticks.
        const double dt = director.getAnimationInterval();
        const Uint64 freq = SDL_GetPerformanceFrequency();
        const Uint64 stepTicks = Uint64(dt * double(freq));
        Uint64 next = SDL_GetPerformanceCounter();
        bool quit = false;
        while (!quit && !director.isEnded()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) handle(e, quit);
            Uint64 now = SDL_GetPerformanceCounter();
            if (now < next) {
                // The wait is rounded down to whole milliseconds, but at least 1, so the loop does
                // not spin when less than that is left. After it the events are polled again, so
                // input that came in meanwhile reaches the coming step.
                Uint32 ms = Uint32((next - now) * 1000 / freq);
                SDL_Delay(ms > 0 ? ms : 1);
                continue;
            }
            int steps = 0;
            // `now` is not read again in here. With 20 ms steps and a delay of 70 ms, the steps
            // due at 0, 20, 40 and 60 run and the fourth is drawn.
            while (now >= next && steps < kMaxCatchUpSteps) {
                // Only the last step of a catch-up is drawn.
                bool last = now < next + stepTicks || steps + 1 == kMaxCatchUpSteps;
                director.setRenderer(last ? renderer.get() : nullptr);
                // Counts logic steps, not drawn frames, starting at 1, so skipped drawing does not
                // shift the autoplay.
                if (options.autoplay) hosts::postAutoPlayFrame(++frame);
                director.mainLoopStep(float(dt));
                next += stepTicks;
                ++steps;
            }
            // After a delay of 110 ms, four steps leave `next` at 80 ms. The steps due at 80 and
            // 100 are given up and the next one is set for 130.
            if (now >= next) next = now + stepTicks;  // too far behind: drop the time
        }

        // The order matters: the director lets go of the renderer before it is destroyed, the
        // renderer goes before its window, and SDL shuts down last because closing pads and
        // windows still needs it.
        director.setRenderer(nullptr);
        director.reset();
        HostBridge::install(nullptr);
        for (auto* c : controllers) SDL_GameControllerClose(c);
        renderer.reset();
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 0;
    }
};

}  // namespace

// Bad arguments print the usage to stderr and exit with 2, a code run() does not use; asking for
// help prints it to stdout and exits with 0.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = hosts::parseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "journey: %s\n%s", error.c_str(), hosts::usage().c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", hosts::usage().c_str());
        return 0;
    }
    // Returns before a DesktopHost exists, so this path opens no window and creates none of its
    // members.
    if (options->headless) return hosts::runHeadless(*options);
    DesktopHost host;
    return host.run(*options);
}
