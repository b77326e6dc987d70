/*
 * Gives whole seconds since 1970, from the system clock or from a fixed value that moves only
 * through setFixed and advanceFixed.
 */
#include "engine/core/clock.h"

#include <chrono>

namespace engine {
namespace {
bool g_fixed = false;
// Kept as a double so steps below a second add up: four advances of 0.25 move now() by 1.
double g_fixedSeconds = 0.0;
}  // namespace

int64_t Clock::now() {
    if (g_fixed) return int64_t(g_fixedSeconds);
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::setFixed(int64_t secondsSince1970) {
    g_fixed = true;
    g_fixedSeconds = double(secondsSince1970);
}

void Clock::advanceFixed(double seconds) {
    if (g_fixed) g_fixedSeconds += seconds;
}

void Clock::clearFixed() { g_fixed = false; }

bool Clock::isFixed() { return g_fixed; }

}  // namespace engine
