#pragma once
// The RIFF WAVE walk that finds a sound's format record and sample data, in a file image in
// memory or in an open file read piece by piece.
#include <cstddef>
#include <cstdint>
#include <functional>

// Where a file keeps its first "fmt " chunk and its first non-empty "data" chunk (or, when
// every one is empty, the first). Sizes are the bytes that lie inside the file: a chunk that
// runs past the end is cut short there.
struct WaveChunks {
    bool HasFormat = false;
    uint64_t FormatAt = 0;  // offset of the contents
    uint64_t FormatSize = 0;
    bool HasData = false;
    uint64_t DataAt = 0;
    uint64_t DataSize = 0;
    uint32_t DataDeclared = 0;  // the size in the chunk's header
};

enum class WaveFault { None, NotRiffWave, ShortFormat, TooManyChunks };

// Reads `size` bytes at `offset` of the file into out; false when they are not all there.
using ReadAt = std::function<bool(uint64_t offset, uint8_t* out, size_t size)>;

// Walks the chunks of a file of file_size bytes, reading only their headers, at most
// kMostWaveChunks of them. A chunk not wanted counts as found, so that the walk ends at the
// first of the other.
WaveFault FindWaveChunks(const ReadAt& read, uint64_t file_size, bool want_format, bool want_data,
                         WaveChunks& chunks);

// The walk over an image in memory. The outputs point into the image; each may be null (it
// then counts as found). format_size receives how many bytes of the "fmt " chunk lie inside
// the image. Nothing past image + image_size is read. False when the image is not RIFF WAVE,
// its "fmt " chunk is shorter than 14 bytes or the walk gives up (WaveFault).
bool ParseWave(uint8_t* image, uint64_t image_size, uint8_t** format, uint8_t** data,
               uint32_t* data_size, uint32_t* format_size = nullptr);
