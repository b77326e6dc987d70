#pragma once
// Recording and replaying a headless run: the seed, the options that shape
// the run and the input of every frame, with a hash of the battle state
// every 50 frames so that a replay can prove it reaches the same state.
//
//   # comment
//   @seed 12345
//   @level 0            (optional; also @difficulty D, @heroes A[,B])
//   @flow 1 5           (the autoplay level flow was on, up to level 5)
//   @hash 50 9f0c...    (state hash after frame 50)
//   @end 4000           (frames run)
//   10 key-down Right   (input script lines, see input_script.h)

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/host_options.h"
#include "hosts/common/input_script.h"

namespace hosts {

constexpr long kReplayHashInterval = 50;

struct ReplayData {
    long seed = 0;
    std::optional<int> level;
    int difficulty = 0;
    std::vector<int> heroes;
    bool flow = false;
    int flowLast = 5;
    long endFrame = 0;
    std::map<long, uint64_t> hashes;
    InputScript input;
};

// Parses a replay file's text; nullopt with "line N: reason" on a bad line.
std::optional<ReplayData> parseReplay(const std::string& text, std::string& error);

// One input event as an input-script line (without the newline).
std::string formatInputEvent(const InputEvent& e);

// A hash of what a run has reached: the random generator, the running
// scene and, in a battle, the battle globals and every actor (kind, state,
// position, facing, hit points), the heroes' progress and the player's gold.
uint64_t gameStateHash();

class ReplayRecorder {
public:
    ~ReplayRecorder();
    // Writes the header; false (logged) when the file cannot be written.
    bool open(const std::string& path, const HostOptions& options, bool flow);
    void event(const InputEvent& e);
    void hash(long frame, uint64_t value);
    void close(long endFrame);
    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

}  // namespace hosts
