#pragma once
// The RIFF WAVE walk that finds a sound's format record and sample data inside a file image.
#include <cstdint>

// Finds the first "fmt " chunk and the first non-empty "data" chunk of the image_size bytes at
// image. The outputs point into the image; each may be null (it then counts as found).
// format_size receives how many bytes of the "fmt " chunk lie inside the image. Nothing past
// image + image_size is read, and a chunk that runs past the image is cut short at its end.
// False when the image is not RIFF WAVE or its "fmt " chunk is shorter than 14 bytes.
bool ParseWave(uint8_t* image, uint32_t image_size, uint8_t** format, uint8_t** data,
               uint32_t* data_size, uint32_t* format_size = nullptr);
