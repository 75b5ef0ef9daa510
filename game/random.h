#pragma once
#include <cstdint>

// A random number in 0 .. n-1; 0 when n is 0.
int32_t RandomBelow(int32_t n);
// Seeds the generator with the milliseconds since midnight (UTC) of the system clock.
void SeedRandomFromClock();
void SeedRandom(uint32_t seed);
