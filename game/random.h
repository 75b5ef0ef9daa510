#pragma once
#include <cstdint>

// A random number in 0 .. n-1; 0 when n is 0.
int32_t RandomBelow(int32_t n);
// Seeds the generator with the milliseconds since midnight (UTC) of the system clock.
void SeedRandomFromClock();
void SeedRandom(uint32_t seed);
// The generator's state (a demo checks that its numbers follow the recorded game's).
uint64_t RandomState();
