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
    bool help = false;
};

// Parses argv. On failure returns nullopt and puts the reason in `error`.
std::optional<HostOptions> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace hosts
