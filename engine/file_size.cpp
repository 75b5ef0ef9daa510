/*
 * Measures a stream by seeking to its end and back, and reads byte ranges at offsets counted from
 * a base position the caller gives.
 */
#include "engine/file_size.h"

int64_t FileSize(std::FILE* stream) {
    off_t position = ftello(stream);
    if (position < 0 || fseeko(stream, 0, SEEK_END) != 0) return -1;
    off_t size = ftello(stream);
    fseeko(stream, position, SEEK_SET);
    return int64_t(size);
}

bool ReadStreamAt(std::FILE* stream, int64_t base, uint64_t offset, uint8_t* out, size_t size) {
    if (fseeko(stream, off_t(base + int64_t(offset)), SEEK_SET) != 0) return false;
    return std::fread(out, 1, size, stream) == size;
}
