#include "engine/sound/parse_wave.h"

#include <algorithm>
#include <cstring>

namespace {
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr uint32_t kMinFormatBytes = 14;  // up to and with the block alignment
}  // namespace

bool ParseWave(uint8_t* image, uint32_t image_size, uint8_t** format, uint8_t** data,
               uint32_t* data_size, uint32_t* format_size) {
    if (format) *format = nullptr;
    if (data) *data = nullptr;
    if (data_size) *data_size = 0;
    if (format_size) *format_size = 0;
    if (!image || image_size < 12 || std::memcmp(image, "RIFF", 4) != 0 ||
        std::memcmp(image + 8, "WAVE", 4) != 0)
        return false;

    // All offsets in 64 bits: the sizes in the file may be anything up to 0xFFFFFFFF.
    const uint64_t riff_end = 8 + uint64_t(ReadU32(image + 4));
    bool have_format = !format;
    bool have_data = !data && !data_size;
    uint64_t at = 12;
    do {
        if (at + 8 > image_size) break;  // no whole chunk header left in the image
        const uint8_t* id = image + at;
        const uint32_t claimed = ReadU32(image + at + 4);
        const uint64_t body = at + 8;
        // A chunk that runs past the image is cut short at its end.
        const uint32_t size = uint32_t(std::min<uint64_t>(claimed, image_size - body));
        if (std::memcmp(id, "fmt ", 4) == 0 && !have_format) {
            if (size < kMinFormatBytes) return false;
            *format = image + body;
            if (format_size) *format_size = size;
            have_format = true;
            if (have_data) return true;
        } else if (std::memcmp(id, "data", 4) == 0 && !have_data) {
            if (data) *data = image + body;
            if (data_size) *data_size = size;
            have_data = size != 0;
            if (have_format) return true;
        }
        at = body + claimed + (claimed & 1);
    } while (at < riff_end);
    return true;
}
