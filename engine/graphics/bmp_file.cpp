#include "engine/graphics/bmp_file.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/ndx_surface.h"
#include "engine/load_limits.h"

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPaletteOffset = kFileHeaderSize + kInfoHeaderSize;
// Widths and heights beyond what a surface can hold are refused.
constexpr int32_t kLargestSide = 0xFFFF;

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

uint64_t BmpRowStride(int32_t width, uint32_t bitsPerPixel) {
    return (uint64_t(uint32_t(width)) * (bitsPerPixel / 8) + 3) & ~uint64_t(3);
}

EngineResult ReadBmp(const uint8_t* data, uint32_t size, BmpPicture& picture) {
    if (!data || size < kPaletteOffset || data[0] != 'B' || data[1] != 'M')
        return SurfaceResult::NotABmp;
    std::memcpy(&picture.Header, data + kFileHeaderSize, sizeof(picture.Header));
    const BITMAPINFOHEADER& h = picture.Header;
    if (h.biBitCount != 8 && h.biBitCount != 24) return SurfaceResult::NotABmp;
    // Other header layouts and top-down pictures are not read.
    if (h.biSize != kInfoHeaderSize) return SurfaceResult::NotABmp;
    if (h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > kLargestSide || h.biHeight > kLargestSide)
        return SurfaceResult::NotABmp;
    if (uint64_t(h.biWidth) * uint64_t(h.biHeight) > kLargestPicturePixels)
        return SurfaceResult::NotABmp;
    // Only the compressions decoded here: 8-bit pictures stored plain or as RLE8, 24-bit
    // pictures plain.
    bool decoded = h.biCompression == BI_RGB || (h.biBitCount == 8 && h.biCompression == BI_RLE8);
    if (!decoded) return SurfaceResult::NotABmp;
    uint32_t offset = ReadU32(data + 10);
    if (offset > size) return SurfaceResult::NotABmp;
    picture.Bits = data + offset;
    picture.BitsSize = size - offset;
    bool uncompressed = h.biCompression == BI_RGB;
    if (uncompressed &&
        BmpRowStride(h.biWidth, h.biBitCount) * uint64_t(h.biHeight) > picture.BitsSize)
        return SurfaceResult::NotABmp;
    // The entries the file holds whole (blue, green, red; the fourth byte may be cut off);
    // the rest are black.
    uint64_t held = size >= kPaletteOffset + 3 ? (uint64_t(size) - kPaletteOffset - 3) / 4 + 1 : 0;
    uint32_t present = uint32_t(std::min<uint64_t>(held, 256));
    for (uint32_t i = 0; i < present; ++i) {
        const uint8_t* entry = data + kPaletteOffset + 4 * i;
        picture.Colours[i][0] = entry[2];
        picture.Colours[i][1] = entry[1];
        picture.Colours[i][2] = entry[0];
    }
    for (uint32_t i = present; i < 256; ++i)
        picture.Colours[i][0] = picture.Colours[i][1] = picture.Colours[i][2] = 0;
    return 0;
}
