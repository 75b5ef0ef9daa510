#pragma once
// Stream helpers shared by the picture and sound loaders.
#include <cstdint>
#include <cstdio>

// Byte size of an open stream; its position is left where it was.
int32_t FileSize(std::FILE* stream);
