/*
 * Turns the command line into a HostOptions in two stages. parseOptions first walks the arguments
 * from left to right, checking each value as it is read, and then tests the combinations that
 * exclude or need each other. The first problem found ends the parse with nullopt and a message in
 * `error`, so a returned HostOptions has passed all these checks. Numbers go through parseLong,
 * which accepts a text only as a whole.
 */
#include "hosts/common/host_options.h"

#include <cerrno>
#include <cstdlib>

namespace hosts {

namespace {

// `out` is written only on success, so a caller's default survives a bad text. "12" gives 12,
// while "", "12x" and a number too large for a long are refused.
bool parseLong(const std::string& text, long& out) {
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number fail.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // `end` stops at the first character that is not part of the number; anything but the
    // terminator there means trailing text.
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

}  // namespace

std::string usage() {
    return "usage: journey [--headless] [--frames N] [--screenshot FRAME:PATH]... [--seed N]\n"
           "               [--data-dir DIR] [--input FILE] [--resources DIR]\n"
           "               [--level N [--difficulty D] [--heroes A[,B]]]\n"
           "               [--autoplay [--autoplay-to N]] [--record FILE | --replay FILE]\n"
           "               [--decode-all]\n";
}

// A repeated option replaces its earlier value, except --screenshot, which adds to a list. --help
// only sets a flag: the arguments after it are still parsed and can still fail.
std::optional<HostOptions> parseOptions(const std::vector<std::string>& args, std::string& error) {
    HostOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value of `a` and moves `i` onto it, so that the loop does
        // not read it again as an option. The value is taken whatever it starts with, which lets
        // "--level -1" work.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!parseLong(v, o.frames) || o.frames < 0) {
                error = "--frames wants a number >= 0, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            // Only the first colon splits, so the path may hold more of them: "10:C:/a.png" gives
            // frame 10 and path "C:/a.png". An empty path, as in "10:", is refused.
            auto colon = v.find(':');
            Screenshot s;
            if (colon == std::string::npos || !parseLong(v.substr(0, colon), s.frame) || s.frame < 1 ||
                colon + 1 >= v.size()) {
                error = "--screenshot wants FRAME:PATH with FRAME >= 1, got '" + v + "'";
                return std::nullopt;
            }
            s.path = v.substr(colon + 1);
            o.screenshots.push_back(s);
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            long seed = 0;
            if (!parseLong(v, seed)) {
                error = "--seed wants a number, got '" + v + "'";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return std::nullopt;
        } else if (a == "--resources") {
            if (!value(o.resourceRoot)) return std::nullopt;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--decode-all") {
            o.decodeAll = true;
        } else if (a == "--autoplay-to") {
            if (!value(v)) return std::nullopt;
            long last = 0;
            // The range is tested on the long, before the cast to int, so that the cast cannot
            // change the value. The other numbers stored as int below follow the same order.
            if (!parseLong(v, last) || last < 0 || last > 35) {
                error = "--autoplay-to wants a level 0..35, got '" + v + "'";
                return std::nullopt;
            }
            o.autoplayLast = int(last);
        } else if (a == "--record") {
            if (!value(o.recordFile)) return std::nullopt;
        } else if (a == "--replay") {
            if (!value(o.replayFile)) return std::nullopt;
        } else if (a == "--level") {
            if (!value(v)) return std::nullopt;
            long level = 0;
            if (!parseLong(v, level) || level < -1 || level > 35) {
                error = "--level wants a level -1..35, got '" + v + "'";
                return std::nullopt;
            }
            o.level = int(level);
        } else if (a == "--difficulty") {
            if (!value(v)) return std::nullopt;
            long d = 0;
            if (!parseLong(v, d) || d < 0 || d > 2) {
                error = "--difficulty wants 0 (normal), 1 (hard) or 2 (endless), got '" + v + "'";
                return std::nullopt;
            }
            o.difficulty = int(d);
        } else if (a == "--heroes") {
            if (!value(v)) return std::nullopt;
            // A second --heroes starts a new list instead of adding to the first.
            o.heroes.clear();
            size_t start = 0;
            while (true) {
                // For "0,2" the first pass reads "0" and sets start to 2; the second finds no
                // comma, reads "2" and leaves the loop. "0," fails because the piece after the
                // comma is empty, and "0,1,2" fails because the list already holds two when the
                // third id is read.
                size_t comma = v.find(',', start);
                long id = 0;
                if (!parseLong(
                        v.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
                        id) ||
                    id < 0 || id > 2 || o.heroes.size() == 2) {
                    error = "--heroes wants one or two hero ids 0..2 (A or A,B), got '" + v + "'";
                    return std::nullopt;
                }
                o.heroes.push_back(int(id));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            if (o.heroes.size() == 2 && o.heroes[0] == o.heroes[1]) {
                error = "--heroes wants two different heroes, got '" + v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // The options may come in any order, so combinations can be judged only once all of them have
    // been read.
    if (!o.recordFile.empty() && !o.replayFile.empty()) {
        error = "--record and --replay exclude each other";
        return std::nullopt;
    }
    // `level` and `seed` are optionals and are tested for being present, not for their value:
    // "--level 0" and "--seed 0" count as given.
    if (!o.replayFile.empty() && (o.autoplay || o.level || o.seed || !o.inputFile.empty())) {
        error = "--replay takes the seed, the level and the input from the file";
        return std::nullopt;
    }
    if ((o.difficulty != 0 || !o.heroes.empty()) && !o.level) {
        error = "--difficulty and --heroes need --level";
        return std::nullopt;
    }
    return o;
}

}  // namespace hosts
