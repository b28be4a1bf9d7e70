// A 15-bit linear congruential generator with the classic constants of the
// C runtime the game was designed against, so RandomRange sees 0 to 32767.
#include "platform/random.h"

namespace {
uint32_t state = 1;
bool locked = false;
}

void SeedRandom(uint32_t seed) {
    if (!locked) state = seed;
}

void LockRandomSeed(uint32_t seed) {
    state = seed;
    locked = true;
}

RandomGenerator SaveRandomGenerator() { return {state, locked}; }

void RestoreRandomGenerator(const RandomGenerator& g) {
    state = g.state;
    locked = g.locked;
}

int Random15() {
    state = state * 214013u + 2531011u;
    return (int)((state >> 16) & 0x7fff);
}
