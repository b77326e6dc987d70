#pragma once
// What the desktop window and the headless runner share: finding the
// resource folders, setting up the file system, the random generator and
// the clock, and the summary line of a headless run.

#include <string>

#include "hosts/common/host_options.h"

namespace hosts {

// The folder holding "res" and "resui": the --resources option, else the
// first of the executable's folder, the working directory and their parents
// that has a "res" folder, else the working directory.
std::string findResourceRoot(const std::string& override);

// Default path, writable directory, seed and (with a seed) a fixed clock.
void setupEngine(const HostOptions& options);

// "SUMMARY {...}": frames run, the running scene's name, whether the game
// ended itself, and what the game reported.
std::string summaryLine(long framesRun, bool ended);

// With --level: sets the level, the difficulty and the party and opens the
// battle through the loading scene in place of the first scene. False
// (logged) when the level cannot be opened; the first scene then stays.
bool openRequestedLevel(const HostOptions& options);

// --autoplay: turns the bot on (and the level flow: from the title, levels
// 0..autoplayLast after the prologue; with --level, the run ends when the
// battle has been left). `flow` alone keeps the flow without the bot (replays).
void configureAutoPlay(const HostOptions& options, bool flow);
// The bot's inputs for `frame`, posted to the dispatcher (for the next step).
void postAutoPlayFrame(long frame);

// Runs the headless game; returns the process exit code.
int runHeadless(const HostOptions& options);

}  // namespace hosts
