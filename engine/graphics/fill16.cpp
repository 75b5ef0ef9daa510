/*
 * Fills 16-bit words one at a time; destination must be aligned for uint16_t.
 */
#include "engine/graphics/fill16.h"

void Fill16(void* destination, uint16_t value, int32_t count) {
    auto* word = static_cast<uint16_t*>(destination);
    for (int32_t i = 0; i < count; ++i) word[i] = value;
}
