#pragma once
// The game's one random source: the 48-bit linear congruential generator
// (lrand48), reduced by callers with %. Everything that rolls dice goes
// through here so the generator can be seeded for tests and replaced in one
// place.

#include <functional>

namespace gamerandom {

// A non-negative number in 0 .. 2^31-1.
long next();
// Seeds the generator (tests pass a fixed seed; play seeds from the clock).
void seed(long value);
void seedFromClock();
// Tests may replace the source; an empty function restores the generator.
void setSourceForTesting(std::function<long()> source);

}  // namespace gamerandom
