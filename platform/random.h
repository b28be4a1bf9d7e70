// The game's own 15-bit random generator (0 to 32767), independent of the C library's rand.
#pragma once
#include <cstdint>

constexpr int kRandomMax = 32767;

void SeedRandom(uint32_t seed);
// Seeds now and makes later SeedRandom calls keep this seed (scripted runs fix it).
void LockRandomSeed(uint32_t seed);
int Random15();  // 0 to 32767 inclusive

// The generator's whole state, which the test program puts back after each test.
struct RandomGenerator {
    uint32_t state;
    bool locked;
};
RandomGenerator SaveRandomGenerator();
void RestoreRandomGenerator(const RandomGenerator& g);
