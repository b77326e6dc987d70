/*
 * Sends each draw to the installed replacement source, or to the engine's generator when none is
 * set; seeding reaches the generator alone, not a replacement.
 */
#include "data/GameRandom.h"

#include <ctime>

#include "engine/core/clock.h"
#include "engine/core/random.h"

namespace gamerandom {
namespace {
std::function<long()> g_source;
}

long next() { return g_source ? g_source() : engine::Random::next(); }

void seed(long value) { engine::Random::seed(value); }

void seedFromClock() { engine::Random::seed(static_cast<long>(engine::Clock::now())); }

void setSourceForTesting(std::function<long()> source) { g_source = std::move(source); }

}  // namespace gamerandom
