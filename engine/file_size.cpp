#include "engine/file_size.h"

int32_t FileSize(std::FILE* stream) {
    long position = std::ftell(stream);
    std::fseek(stream, 0, SEEK_END);
    long size = std::ftell(stream);
    std::fseek(stream, position, SEEK_SET);
    return int32_t(size);
}
