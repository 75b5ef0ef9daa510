#pragma once
#include <cstdint>

// Stores value into count consecutive 16-bit words; nothing for a count of 0 or less.
void Fill16(void* destination, uint16_t value, int32_t count);
