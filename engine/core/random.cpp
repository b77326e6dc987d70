/*
 * Steps a 48-bit state by multiply, add and mask, and takes both integer and floating-point draws
 * from that one sequence.
 */
#include "engine/core/random.h"

namespace engine {
namespace {
constexpr uint64_t kMultiplier = 0x5DEECE66Dull;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask = (1ull << 48) - 1;
}  // namespace

void Lcg48::setSeed(long seed) { state_ = ((uint64_t(uint32_t(seed)) << 16) | 0x330Eull) & kMask; }

void Lcg48::advance() { state_ = (kMultiplier * state_ + kIncrement) & kMask; }

long Lcg48::next() {
    advance();
    // Dropping the 17 low bits of 48 leaves 31.
    return long(state_ >> 17);
}

double Lcg48::nextDouble() {
    advance();
    return double(state_) / double(1ull << 48);
}

Lcg48& Random::generator() {
    static Lcg48 g;
    return g;
}

}  // namespace engine
