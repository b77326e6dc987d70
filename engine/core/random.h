#pragma once
// The game's random numbers: a 48-bit linear congruential generator with the
// same constants, seeding and output as POSIX lrand48/srand48/drand48, so a
// seed reproduces a run exactly on any platform. Callers reduce next() with %.

#include <cstdint>

namespace engine {

class Lcg48 {
public:
    Lcg48() = default;  // the POSIX state of a never-seeded generator
    explicit Lcg48(long seed) { setSeed(seed); }
    // As srand48: the low 32 bits of `seed` become the high 32 bits of state.
    void setSeed(long seed);
    // As lrand48: a non-negative number below 2^31.
    long next();
    // As drand48: uniform in [0, 1).
    double nextDouble();
    uint64_t state() const { return state_; }

private:
    void advance();
    uint64_t state_ = 0x1234ABCD330Eull;
};

// The process-wide generator the game draws from.
class Random {
public:
    static void seed(long seed) { generator().setSeed(seed); }
    static long next() { return generator().next(); }
    static double nextDouble() { return generator().nextDouble(); }
    static Lcg48& generator();
};

}  // namespace engine
