#include "game/random.h"

#include "platform/win32/win32.h"

namespace {
// A 64-bit linear congruential generator; its top 31 bits are uniform over 0 <= r < 2^31.
uint64_t g_state = 0;
}  // namespace

void SeedRandom(uint32_t seed) { g_state = seed; }

uint64_t RandomState() { return g_state; }

void SeedRandomFromClock() {
    SYSTEMTIME now;
    GetSystemTime(&now);
    SeedRandom(uint32_t(now.wHour) * 3600000u + uint32_t(now.wMinute) * 60000u +
               uint32_t(now.wSecond) * 1000u + now.wMilliseconds);
}

int32_t RandomBelow(int32_t n) {
    g_state = g_state * 6364136223846793005ULL + 1442695040888963407ULL;
    int32_t r = int32_t(g_state >> 33);
    return n == 0 ? 0 : r % n;
}
