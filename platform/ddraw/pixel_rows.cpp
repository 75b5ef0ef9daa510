/*
 * Offers row copies and fills for 16-bit pixels: a portable pair, then SSE2 and AVX2 pairs where
 * the processor supports them. The list is built once, on first use, and its last entry is taken
 * as the best, so the order of adding matters.
 */
#include "platform/ddraw/pixel_rows.h"

#include <cstring>
#include <vector>

#include "platform/ddraw/pixel_rows_x86.h"

namespace platform::ddraw {

namespace {

// Written as a select, without a branch per pixel, so compilers can vectorise it.
void CopyRowKeyedPortable(uint16_t* dest, const uint16_t* source, size_t count, uint16_t key) {
    for (size_t i = 0; i < count; ++i) {
        uint16_t s = source[i];
        // Becomes 0xFFFF when the source pixel equals the key, which keeps dest, and 0 otherwise,
        // which takes the source.
        uint16_t keep = uint16_t(0) - uint16_t(s == key);
        dest[i] = uint16_t((dest[i] & keep) | (s & uint16_t(~keep)));
    }
}

void FillRowPortable(uint16_t* dest, size_t count, uint16_t value) {
    // memset repeats a single byte, so it fits 0xFFFF but not 0xF800, which takes the loop.
    if ((value & 0xFF) == (value >> 8)) {
        std::memset(dest, value & 0xFF, count * 2);
        return;
    }
    for (size_t i = 0; i < count; ++i) dest[i] = value;
}

std::vector<RowKernels> FindKernels() {
    std::vector<RowKernels> kernels{{"portable", CopyRowKeyedPortable, FillRowPortable}};
#if KVIM_X86_KERNELS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse2")) kernels.push_back({"sse2", CopyRowKeyedSse2, FillRowSse2});
    if (__builtin_cpu_supports("avx2")) kernels.push_back({"avx2", CopyRowKeyedAvx2, FillRowAvx2});
#endif
    return kernels;
}

const std::vector<RowKernels>& Kernels() {
    static const std::vector<RowKernels> kernels = FindKernels();
    return kernels;
}

}  // namespace

std::span<const RowKernels> AvailableRowKernels() { return Kernels(); }

const RowKernels& BestRowKernels() {
    static const RowKernels& best = Kernels().back();
    return best;
}

}  // namespace platform::ddraw
