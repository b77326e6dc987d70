#pragma once
// Start-up, background/foreground and shutdown of the game module, as the
// host drives them.
//
// Before launch the host reads the surface the game asks for
// (getGLContextAttrs) and, when it has no view of its own, creates one from
// getViewConfig (name and frame). applicationDidFinishLaunching() then sets
// up the engine and runs the first scene.

#include <string>

#include "engine/core/math.h"

// Surface attributes the game asks the host for.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// The view the host creates when it has none.
struct ViewConfig {
    std::string name;
    engine::Rect frame;
    float frameZoom = 1.f;
    bool displayStats = false;
};

class AppDelegate {
public:
    // Records the surface request (the host calls it before launch).
    static void initGLContextAttrs();
    static const GLContextAttrs& getGLContextAttrs();
    // The view the game asks for ("KaivorProject", 0,0 1280 x 720, zoom 1).
    static const ViewConfig& getViewConfig();
    // Hosts that made their own view say so before launch; otherwise launch
    // records the default view ("KaivorProject", 1280 x 720) for them.
    static void setHostHasView(bool has);
    static bool hasView();

    // Sets up the engine and runs the first scene. Returns success.
    bool applicationDidFinishLaunching();
    // Stops the frame loop; pauses the music when music is on.
    void applicationDidEnterBackground();
    // Restarts the frame loop; resumes the music when music is on.
    void applicationWillEnterForeground();

    // The host application ends the game: all audio stops, then the engine's
    // main loop ends.
    static void endFromHost();

    // The first scene: the placeholder title until the logo scene exists.
    static void runFirstScene();
};
