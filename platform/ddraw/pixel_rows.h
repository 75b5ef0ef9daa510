#pragma once
// The row kernels behind copies and fills of 16-bit surfaces, the hot paths of every frame.
// Each has a portable version and, on x86-64, SSE2 and AVX2 versions picked once at run time
// by what the processor supports.
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::ddraw {

// Copies `count` pixels, leaving the destination as it is where the source equals `key`.
// The two rows must not overlap.
using KeyedRow16 = void (*)(uint16_t* dest, const uint16_t* source, size_t count, uint16_t key);
// Stores `value` into `count` pixels.
using FillRow16Fn = void (*)(uint16_t* dest, size_t count, uint16_t value);

struct RowKernels {
    const char* name;  // "portable", "sse2", "avx2"
    KeyedRow16 copy_keyed;
    FillRow16Fn fill;
};

// Every set of kernels this processor can run, portable first, fastest last.
std::span<const RowKernels> AvailableRowKernels();
// The fastest of them, chosen on first use.
const RowKernels& BestRowKernels();

inline void CopyRowKeyed16(uint16_t* dest, const uint16_t* source, size_t count, uint16_t key) {
    BestRowKernels().copy_keyed(dest, source, count, key);
}
inline void FillRow16(uint16_t* dest, size_t count, uint16_t value) {
    BestRowKernels().fill(dest, count, value);
}

}  // namespace platform::ddraw
