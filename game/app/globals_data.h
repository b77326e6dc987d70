#pragma once
// Process-wide flags of the current run: the level being played, the kind of
// battle, the two heroes taken into it, the host application's switches and
// the debug switches.

class GlobalsData {
public:
    // Level id 0..35; -1 for the first-run prologue and the first stage of
    // the endless mode. Table lookups compare it as an unsigned number.
    static int _curLevel;
    // 0 normal, 1 hard, 2 endless.
    static int _curFightingType;
    // Hero ids 0..2, -1 for none.
    static int _heroIDP01;
    static int _heroIDP02;
    // Switches written by the host application.
    static bool _isChannel;
    static bool _isWowOrYDDX;
    static bool _isShowMoreGame;
    static bool _isGaoQing;
    // Debug switches, false in play.
    static bool _isDebug;
    static bool _isOpenDrawRect;
    // Battle switches: bring bone displays up to the pose before hit boxes
    // are read (true at start); hit-stop and skill-show pauses from frame
    // events (false at start).
    static bool _isUpdateBone;
    static bool _isMakeStiff;

    // Restores every flag to its value at process start (tests use it).
    static void resetToDefaults();
};
