#include "host/Random.h"

#include <chrono>

namespace host {
namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// Until the game seeds it, the shared generator starts from the clock so two runs differ.
Rng& Shared() {
    static Rng rng(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                   uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
    return rng;
}

}  // namespace

void Rng::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& word : s_) word = SplitMix64(x);
}

uint64_t Rng::Next() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Rng::Range(int low, int high) {
    if (high <= low) return low;
    const uint64_t span = uint64_t(int64_t(high) - int64_t(low));
    // Rejection keeps every value equally likely: drop the top sliver that does not divide evenly.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do {
        x = Next();
    } while (x >= limit);
    return int(int64_t(low) + int64_t(x % span));
}

float Rng::Value() {
    // 24 random bits over 2^24 - 1: both 0 and 1 are reachable and every step is exact.
    const uint32_t bits = uint32_t(Next() >> 40);
    return float(bits) / 16777215.0f;
}

float Rng::Range(float low, float high) {
    const float v = Value();
    // Separate statements so that no compiler fuses them into one multiply-add, which would
    // round differently on some machines.
    const float scaled = (high - low) * v;
    float r = low + scaled;
    const float lo = low < high ? low : high;
    const float hi = low < high ? high : low;
    if (r < lo) r = lo;
    if (r > hi) r = hi;
    return r;
}

void Random::Seed(uint64_t seed) {
    Shared().Seed(seed);
}
int Random::Range(int low, int high) {
    return Shared().Range(low, high);
}
float Random::Range(float low, float high) {
    return Shared().Range(low, high);
}
float Random::Value() {
    return Shared().Value();
}
uint64_t Random::Next() {
    return Shared().Next();
}
Rng& Random::Generator() {
    return Shared();
}

}  // namespace host
