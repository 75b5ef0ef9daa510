// StretchDIBits for 24-bit pictures at their own size, converted to the surface's format.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/device_context.h"

int StretchDIBits(HDC dc, int x_dest, int y_dest, int dest_width, int dest_height, int x_src,
                  int y_src, int src_width, int src_height, const void* bits,
                  const BITMAPINFO* info, uint32_t usage, DWORD rop) {
    if (!dc || !bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biBitCount != 24 || header.biCompression != BI_RGB || header.biWidth <= 0 ||
        header.biHeight == 0 || header.biHeight == INT32_MIN)
        return 0;
    // Stretching is not supported: both rectangles have one size.
    if (dest_width != src_width || dest_height != src_height || src_width <= 0 ||
        src_height <= 0)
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
    // Neighbouring pixels often share a colour; on 8-bit surfaces matching one is costly.
    COLORREF last_colour = CLR_INVALID;
    uint32_t last_pixel = 0;
    int drawn = 0;
    for (int64_t j = first_row; j < last_row; ++j) {
        // Row j of the source rectangle counts from the picture's top; y_src does too.
        int64_t picture_row = y_src + j;
        int64_t stored_row = bottom_up ? dib_height - 1 - picture_row : picture_row;
        const uint8_t* line = data + stored_row * stride + int64_t(x_src) * 3;
        for (int64_t i = first_col; i < last_col; ++i) {
            const uint8_t* p = line + i * 3;
            COLORREF colour = COLORREF(p[2]) | COLORREF(p[1]) << 8 | COLORREF(p[0]) << 16;
            if (colour != last_colour) {
                last_colour = colour;
                last_pixel = dc->PixelFor(colour);
            }
            dc->Put(int(x_dest + i), int(y_dest + j), last_pixel);
        }
        ++drawn;
    }
    return drawn;
}
