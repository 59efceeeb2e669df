/*
 * Pins down the random generator: exact output for given seeds, repeatable sequences, and the
 * limits of integer and float ranges. Some tests use their own Rng, others the static Random,
 * which must be seeded before its draws mean anything. Fixed seeds also make the statistical
 * checks give the same result on each run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "host/Random.h"

// A seed must give these numbers on every platform: they were worked out by an independent
// implementation of xoshiro256** seeded through splitmix64 (whose first output for seed 0,
// 0xe220a8397b1dcdaf, is the published one).
TEST(Random, SeedGivesTheSameNumbersEverywhere) {
    host::Rng rng(12345);
    EXPECT_EQ(rng.Next(), 0xbe6a36374160d49bull);
    EXPECT_EQ(rng.Next(), 0x214aaa0637a688c6ull);
    EXPECT_EQ(rng.Next(), 0xf69d16de9954d388ull);

    host::Random::Seed(12345);
    std::vector<int> draws;
    for (int i = 0; i < 10; ++i) draws.push_back(host::Random::Range(0, 100));
    EXPECT_EQ(draws, (std::vector<int>{83, 98, 56, 95, 44, 96, 9, 10, 14, 81}));

    // Seeding again discards the three draws above, so the sequence starts from its beginning.
    rng.Seed(12345);
    std::vector<int> wide;
    for (int i = 0; i < 5; ++i) wide.push_back(rng.Range(-1000000, 1000000));
    EXPECT_EQ(wide, (std::vector<int>{603483, -603002, -130744, 801395, -545656}));

    rng.Seed(7);
    // The divisor is 2^24 - 1, so a 24-bit draw with all bits set gives exactly 1.
    EXPECT_FLOAT_EQ(rng.Value(), 11753722.0f / 16777215.0f);
}

TEST(Random, ReseedingRepeatsTheSequence) {
    host::Random::Seed(99);
    std::vector<float> first;
    for (int i = 0; i < 50; ++i) first.push_back(host::Random::Range(-2.5f, 2.5f));
    host::Random::Seed(99);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(host::Random::Range(-2.5f, 2.5f), first[size_t(i)]);
}

TEST(Random, IntegerRangeIsHalfOpenAndEven) {
    host::Rng rng(1);
    std::vector<int> counts(6, 0);
    for (int i = 0; i < 60000; ++i) {
        int v = rng.Range(3, 9);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 9);
        ++counts[size_t(v - 3)];
    }
    // The standard deviation of a count is sqrt(60000 x 1/6 x 5/6), about 91, so 500 is a wide
    // margin.
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);

    EXPECT_EQ(rng.Range(5, 5), 5);  // empty range
    EXPECT_EQ(rng.Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(rng.Range(-4, -3), -4);
    bool negative = false, positive = false;
    for (int i = 0; i < 100; ++i) {
        // The width here is 2^32 - 1, which would overflow if computed as an int.
        int v = rng.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeIsClosedInEitherOrder) {
    host::Rng rng(2);
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = rng.Range(-1.0f, 3.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 3.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float r = rng.Range(2.0f, 1.0f);
        ASSERT_GE(r, 1.0f);
        ASSERT_LE(r, 2.0f);
        float u = rng.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // About 20000 x 0.01 / 4 = 50 draws should land in the last hundredth at either end.
    EXPECT_LT(lo, -0.99f);
    EXPECT_GT(hi, 2.99f);
    EXPECT_EQ(rng.Range(4.0f, 4.0f), 4.0f);
}
