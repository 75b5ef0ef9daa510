// StretchDIBits for 24-bit pictures at their own size, converted to the surface's format.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/device_context.h"

namespace {

// One channel of a stored pixel placed in its field of a 16 or 32-bit pixel, its low bits
// dropped; fields are at most 8 bits wide in the formats surfaces have.
inline uint32_t Place(uint32_t channel, DeviceContext::Field field) {
    return (channel >> (8 - field.bits)) << field.shift;
}

// Where a channel at bit `from` of a stored pixel read as one little-endian word lands: a
// right shift, then the field's mask.
struct WordField {
    int right;
    uint32_t mask;
};

inline WordField FromWord(uint32_t from, DeviceContext::Field field) {
    return {int(from + 8 - field.bits) - int(field.shift),
            field.bits ? ((1u << field.bits) - 1) << field.shift : 0};
}

// Colour conversion is a few shifts a pixel with no call, so rows convert quickly. Each
// stored pixel but the row's last is read as one 4-byte word (its 3 bytes and the next
// pixel's first); the last is read byte by byte, so nothing past the row is touched.
template <class Pixel>
void ConvertRow(Pixel* out, const uint8_t* in, int64_t count, const DeviceContext& dc) {
    const DeviceContext::Field red = dc.red, green = dc.green, blue = dc.blue;
    const WordField r = FromWord(16, red), g = FromWord(8, green), b = FromWord(0, blue);
    int64_t i = 0;
    if (r.right >= 0 && g.right >= 0 && b.right >= 0) {
        for (; i + 1 < count; ++i, in += 3) {
            uint32_t word;
            std::memcpy(&word, in, 4);
            out[i] = Pixel(((word >> r.right) & r.mask) | ((word >> g.right) & g.mask) |
                           ((word >> b.right) & b.mask));
        }
    }
    for (; i < count; ++i, in += 3)
        out[i] = Pixel(Place(in[2], red) | Place(in[1], green) | Place(in[0], blue));
}

// On 8-bit surfaces each colour is matched to the palette. Neighbouring pixels often share a
// colour, and matching one is costly, so the last match is kept.
void MatchRow(uint8_t* out, const uint8_t* in, int64_t count, const DeviceContext& dc) {
    COLORREF last_colour = CLR_INVALID;
    uint8_t last_pixel = 0;
    for (int64_t i = 0; i < count; ++i, in += 3) {
        COLORREF colour = COLORREF(in[2]) | COLORREF(in[1]) << 8 | COLORREF(in[0]) << 16;
        if (colour != last_colour) {
            last_colour = colour;
            last_pixel = uint8_t(dc.PixelFor(colour));
        }
        out[i] = last_pixel;
    }
}

}  // namespace

int StretchDIBits(HDC dc, int x_dest, int y_dest, int dest_width, int dest_height, int x_src,
                  int y_src, int src_width, int src_height, const void* bits,
                  const BITMAPINFO* info, uint32_t usage, DWORD rop) {
    if (!dc || !bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biBitCount != 24 || header.biCompression != BI_RGB || header.biWidth <= 0 ||
        header.biHeight == 0 || header.biHeight == INT32_MIN)
        return 0;
    // Stretching is not supported: both rectangles have one size.
    if (dest_width != src_width || dest_height != src_height || src_width <= 0 || src_height <= 0)
        return 0;
    int64_t dib_width = header.biWidth;
    int64_t dib_height = std::abs(int64_t(header.biHeight));
    if (x_src < 0 || y_src < 0 || x_src + int64_t(src_width) > dib_width ||
        y_src + int64_t(src_height) > dib_height)
        return 0;
    bool bottom_up = header.biHeight > 0;
    int64_t stride = (dib_width * 3 + 3) & ~int64_t(3);
    const auto& target = dc->target;
    // The destination rows and columns that land on the surface.
    int64_t first_col = std::max<int64_t>(0, -int64_t(x_dest));
    int64_t last_col = std::min<int64_t>(src_width, int64_t(target.width) - x_dest);
    int64_t first_row = std::max<int64_t>(0, -int64_t(y_dest));
    int64_t last_row = std::min<int64_t>(src_height, int64_t(target.height) - y_dest);
    const auto* data = static_cast<const uint8_t*>(bits);
    int drawn = 0;
    for (int64_t j = first_row; j < last_row; ++j) {
        // Row j of the source rectangle counts from the picture's top; y_src does too.
        int64_t picture_row = y_src + j;
        int64_t stored_row = bottom_up ? dib_height - 1 - picture_row : picture_row;
        const uint8_t* line = data + stored_row * stride + (int64_t(x_src) + first_col) * 3;
        uint8_t* out = target.pixels + (y_dest + j) * int64_t(target.pitch);
        int64_t x = x_dest + first_col, count = last_col - first_col;
        switch (target.bits_per_pixel) {
        case 16: ConvertRow(reinterpret_cast<uint16_t*>(out) + x, line, count, *dc); break;
        case 32: ConvertRow(reinterpret_cast<uint32_t*>(out) + x, line, count, *dc); break;
        default: MatchRow(out + x, line, count, *dc); break;
        }
        ++drawn;
    }
    return drawn;
}
