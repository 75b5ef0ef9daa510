/*
 * Walks the chunks of a RIFF WAVE file and notes where format and sound lie, copying neither.
 * FindWaveChunks reads only through the ReadAt it is given and within file_size; ParseWave runs it
 * over an image and turns offsets into pointers. A missing chunk is not a fault, so callers must
 * check HasFormat and HasData.
 */
#include "engine/sound/parse_wave.h"

#include <algorithm>
#include <cstring>

#include "engine/load_limits.h"

namespace {
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr uint32_t kMinFormatBytes = 14;  // up to and with the block alignment
}  // namespace

WaveFault FindWaveChunks(const ReadAt& read, uint64_t file_size, bool want_format, bool want_data,
                         WaveChunks& chunks) {
    chunks = {};
    uint8_t header[12];
    if (file_size < 12 || !read(0, header, 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return WaveFault::NotRiffWave;

    // All offsets in 64 bits: the sizes in the file may be anything up to 0xFFFFFFFF.
    const uint64_t riff_end = 8 + uint64_t(ReadU32(header + 4));
    bool have_format = !want_format;
    bool have_data = !want_data;
    uint64_t at = 12;
    uint32_t walked = 0;
    do {
        // The 1024th header is still read; the attempt at one more gives up.
        if (walked++ == kMostWaveChunks) return WaveFault::TooManyChunks;
        uint8_t chunk[8];
        // No whole chunk header left in the file.
        if (at + 8 > file_size || !read(at, chunk, 8)) break;
        const uint32_t claimed = ReadU32(chunk + 4);
        const uint64_t body = at + 8;
        // body is at most file_size here, so the subtraction cannot wrap. A chunk claiming 1000
        // bytes with 300 left gets 300.
        const uint64_t size = std::min<uint64_t>(claimed, file_size - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !have_format) {
            if (size < kMinFormatBytes) return WaveFault::ShortFormat;
            chunks.HasFormat = have_format = true;
            chunks.FormatAt = body;
            chunks.FormatSize = size;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !have_data) {
            chunks.HasData = true;
            chunks.DataAt = body;
            chunks.DataSize = size;
            chunks.DataDeclared = claimed;
            // An empty one is kept only until a chunk with sound in it comes.
            have_data = size != 0;
        }
        if (have_format && have_data) break;
        // Steps by the claimed size plus the pad byte of an odd one: 5 bytes at 20 put the next
        // header at 26.
        at = body + claimed + (claimed & 1);
    } while (at < riff_end);
    return WaveFault::None;
}

bool ParseWave(uint8_t* image, uint64_t image_size, uint8_t** format, uint8_t** data,
               uint32_t* data_size, uint32_t* format_size) {
    if (format) *format = nullptr;
    if (data) *data = nullptr;
    if (data_size) *data_size = 0;
    if (format_size) *format_size = 0;
    if (!image) return false;
    ReadAt in_image = [&](uint64_t offset, uint8_t* out, size_t size) {
        std::memcpy(out, image + offset, size);
        return true;
    };
    WaveChunks chunks;
    if (FindWaveChunks(in_image, image_size, format != nullptr, data || data_size, chunks) !=
        WaveFault::None)
        return false;
    // Set only when a format was asked for, so format is not null here.
    if (chunks.HasFormat) {
        *format = image + chunks.FormatAt;
        if (format_size) *format_size = uint32_t(chunks.FormatSize);
    }
    if (chunks.HasData) {
        if (data) *data = image + chunks.DataAt;
        if (data_size) *data_size = uint32_t(chunks.DataSize);
    }
    // Also reached when a wanted chunk is absent; its outputs then stay null or 0.
    return true;
}
