#pragma once
// Start-up and shutdown of the game module, called by the host.

class AppDelegate {
public:
    // The host application asks the game to end: all audio stops, then the
    // engine's main loop ends.
    static void endFromHost();
};
