#pragma once
// Windows BMP files in the three kinds the game's loader reads: 8-bit palette pictures,
// uncompressed or RLE8, and 24-bit pictures. Rows are stored bottom row first.
#include <cstdint>
#include <vector>

#include "image.h"

namespace assetgen {

std::vector<uint8_t> EncodeBmp8(const IndexedImage& image);
std::vector<uint8_t> EncodeBmpRle8(const IndexedImage& image);
// Transparent pixels become black (0, 0, 0), the colour key; every other one is kept visible.
std::vector<uint8_t> EncodeBmp24(const RgbaImage& image);

// The RLE8 pixel stream alone: encoded runs, absolute runs (even-padded), an end of line
// after every row but the last and the end-of-picture mark.
std::vector<uint8_t> EncodeRle8Pixels(const IndexedImage& image);

}  // namespace assetgen
