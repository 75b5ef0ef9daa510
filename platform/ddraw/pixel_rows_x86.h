#pragma once
// The x86-64 row kernels; see pixel_rows.h for what each does.
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#define KVIM_X86_KERNELS 1

namespace platform::ddraw {

void CopyRowKeyedSse2(uint16_t* dest, const uint16_t* source, size_t count, uint16_t key);
void CopyRowKeyedAvx2(uint16_t* dest, const uint16_t* source, size_t count, uint16_t key);
void FillRowSse2(uint16_t* dest, size_t count, uint16_t value);
void FillRowAvx2(uint16_t* dest, size_t count, uint16_t value);

}  // namespace platform::ddraw

#else
#define KVIM_X86_KERNELS 0
#endif
