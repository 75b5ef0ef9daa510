// SSE2 (part of every x86-64 processor) and AVX2 (chosen at run time) row kernels. A keyed
// copy compares a whole vector of source pixels with the key and blends, so it costs the
// same whatever the key pixels look like. Rows that are not a whole number of vectors end
// with one more vector laid over the last pixels, blended from the destination as it was:
// pixels it covers twice get the same value both times, since source and destination do not
// overlap.
#include "platform/ddraw/pixel_rows_x86.h"

#if KVIM_X86_KERNELS
#include <immintrin.h>

namespace platform::ddraw {

namespace {

void CopyRowKeyedScalar(uint16_t* dest, const uint16_t* source, size_t count, uint16_t key) {
    for (size_t i = 0; i < count; ++i)
        if (source[i] != key) dest[i] = source[i];
}

inline __m128i Keyed128(const uint16_t* dest, const uint16_t* source, __m128i key) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest));
    __m128i keep = _mm_cmpeq_epi16(s, key);
    return _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, s));
}

inline void Store128(uint16_t* dest, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), value);
}

__attribute__((target("avx2"))) inline __m256i Keyed256(const uint16_t* dest,
                                                        const uint16_t* source, __m256i key) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest));
    return _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi16(s, key));
}

__attribute__((target("avx2"))) inline void Store256(uint16_t* dest, __m256i value) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest), value);
}

}  // namespace

// The last vector is blended before anything is stored and stored last: reading back
// pixels just stored would stall the processor.
void CopyRowKeyedSse2(uint16_t* dest, const uint16_t* source, size_t count, uint16_t key) {
    if (count < 8) {
        CopyRowKeyedScalar(dest, source, count, key);
        return;
    }
    __m128i k = _mm_set1_epi16(int16_t(key));
    size_t last = count - 8;
    __m128i tail = Keyed128(dest + last, source + last, k);
    for (size_t i = 0; i < last; i += 8) Store128(dest + i, Keyed128(dest + i, source + i, k));
    Store128(dest + last, tail);
}

__attribute__((target("avx2"))) void CopyRowKeyedAvx2(uint16_t* dest, const uint16_t* source,
                                                      size_t count, uint16_t key) {
    if (count < 16) {
        CopyRowKeyedSse2(dest, source, count, key);
        return;
    }
    __m256i k = _mm256_set1_epi16(int16_t(key));
    size_t last = count - 16;
    __m256i tail = Keyed256(dest + last, source + last, k);
    for (size_t i = 0; i < last; i += 16) Store256(dest + i, Keyed256(dest + i, source + i, k));
    Store256(dest + last, tail);
}

void FillRowSse2(uint16_t* dest, size_t count, uint16_t value) {
    if (count < 8) {
        for (size_t i = 0; i < count; ++i) dest[i] = value;
        return;
    }
    __m128i v = _mm_set1_epi16(int16_t(value));
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i + 8), v);
    }
    if (i + 8 <= count) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), v);
        i += 8;
    }
    if (i < count) _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + count - 8), v);
}

__attribute__((target("avx2"))) void FillRowAvx2(uint16_t* dest, size_t count, uint16_t value) {
    if (count < 16) {
        FillRowSse2(dest, count, value);
        return;
    }
    __m256i v = _mm256_set1_epi16(int16_t(value));
    size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i + 16), v);
    }
    if (i + 16 <= count) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), v);
        i += 16;
    }
    if (i < count) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + count - 16), v);
}

}  // namespace platform::ddraw

#endif
