#pragma once
// Wall-clock seconds since 1970, for day numbers and daily checks. The
// headless runner and tests fix it so runs are reproducible.

#include <cstdint>

namespace engine {

class Clock {
public:
    // Seconds since 1970 (the fixed value when one is set).
    static int64_t now();
    static void setFixed(int64_t secondsSince1970);
    // Moves a fixed clock on (e.g. by the frame time in a headless run).
    static void advanceFixed(double seconds);
    static void clearFixed();
    static bool isFixed();
};

}  // namespace engine
