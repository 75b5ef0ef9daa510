#pragma once
// Stream helpers shared by the picture and sound loaders.
#include <cstdint>
#include <cstdio>

// Byte size of an open stream, in 64 bits (a file may be larger than 4 GiB); its position is
// left where it was. -1 when it cannot be measured.
int64_t FileSize(std::FILE* stream);

// Reads size bytes at offset bytes past `base` of the stream; false when they are not all
// there.
bool ReadStreamAt(std::FILE* stream, int64_t base, uint64_t offset, uint8_t* out, size_t size);
