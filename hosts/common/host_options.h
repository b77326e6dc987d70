#pragma once
// Command-line options of the `journey` executable (desktop window or the
// headless runner).

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hosts {

struct Screenshot {
    long frame = 0;
    std::string path;
};

struct HostOptions {
    bool headless = false;
    long frames = 500;  // headless: frames to run
    std::vector<Screenshot> screenshots;
    std::optional<long> seed;
    std::string dataDir;       // writable directory ("" = the per-user default)
    std::string inputFile;     // headless input script
    std::string resourceRoot;  // folder holding res/ and resui/ ("" = found)
    // Open this level directly through the loading scene (-1 = prologue).
    std::optional<int> level;
    int difficulty = 0;       // with --level: 0 normal, 1 hard, 2 endless
    std::vector<int> heroes;  // with --level: one or two hero ids 0..2
    // Headless: decode every picture when it is loaded, as the desktop host
    // does (for measuring its memory), instead of when first drawn.
    bool decodeAll = false;
    // Headless: the autoplay bot plays (from the title on, or the --level).
    bool autoplay = false;
    // The last normal level the autoplay flow plays from the title (0..35).
    int autoplayLast = 5;
    // Headless: write the seed, options, input and state hashes to a file /
    // run such a file again and check the hashes.
    std::string recordFile;
    std::string replayFile;
    bool help = false;
};

// Parses argv. On failure returns nullopt and puts the reason in `error`.
std::optional<HostOptions> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace hosts
