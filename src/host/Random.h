#pragma once
// The one random source of the game. Everything that rolls dice goes through here, so a run is
// repeatable from its seed: the simulator and the tests seed it, the game seeds it from the clock.
// The generator is our own (xoshiro256** seeded through splitmix64) and the range mappings use
// integer arithmetic and plain IEEE float steps, so a seed gives the same numbers with any
// compiler and standard library.
#include <cstdint>

namespace host {

// An independent generator; `Random` below is the process-wide one.
class Rng {
  public:
    explicit Rng(uint64_t seed = 0) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t Next();
    // Uniform in [low, high); returns low when the range is empty (high <= low).
    int Range(int low, int high);
    // Uniform in the closed range between low and high (either order).
    float Range(float low, float high);
    // Uniform in [0, 1], both ends included.
    float Value();

  private:
    uint64_t s_[4];
};

class Random {
  public:
    static void Seed(uint64_t seed);
    static int Range(int low, int high);
    static float Range(float low, float high);
    static float Value();
    static uint64_t Next();
    // The generator itself, for code that wants to pass it along.
    static Rng& Generator();
};

}  // namespace host
