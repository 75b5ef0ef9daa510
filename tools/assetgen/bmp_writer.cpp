/*
 * Builds complete BMP files in memory as byte vectors, low byte first. The 8-bit encoders prepare
 * their pixel bytes first, because the headers must state the pixel size, and then join headers,
 * palette and pixels in that order. The 24-bit encoder can work out its size from the stride, so
 * it writes the headers and appends rows directly. All of them walk the image from its last row to
 * its first, which matches the positive height in the header.
 */
#include "bmp_writer.h"

#include <cstddef>

namespace assetgen {

namespace {

constexpr uint32_t kHeaderSize = 14 + 40;
constexpr uint32_t kPaletteSize = 256 * 4;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The caller must append exactly pixel_offset minus 54 bytes of palette, then pixel_bytes of
// pixels, or the sizes and offset written here no longer match the file.
std::vector<uint8_t> Headers(int width, int height, int bits, uint32_t compression,
                             uint32_t pixel_offset, uint32_t pixel_bytes) {
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, pixel_offset + pixel_bytes);
    Put32(out, 0);
    Put32(out, pixel_offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, compression);
    Put32(out, pixel_bytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, bits == 8 ? 256 : 0);
    Put32(out, 0);
    return out;
}

std::vector<uint8_t> WithPalette(std::vector<uint8_t> out, const IndexedImage& image,
                                 const std::vector<uint8_t>& pixels) {
    // The pixel offset assumes 1024 palette bytes, so the palette must hold exactly 256 entries.
    // Each is stored blue first with a zero fourth byte.
    for (const Rgb& c : image.palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// Length of the run of equal pixels starting at x (at most 255).
int RunAt(const uint8_t* row, int x, int width) {
    int n = 1;
    while (x + n < width && n < 255 && row[x + n] == row[x]) ++n;
    return n;
}

// Turns one row into RLE8 codes without an end mark. For example, 5 5 5 7 8 9 becomes 3 5, then 0
// 3 7 8 9 and a padding 0.
void EncodeRow(const uint8_t* row, int width, std::vector<uint8_t>& out) {
    int x = 0;
    while (x < width) {
        const int run = RunAt(row, x, width);
        if (run >= 3 || width - x < 3) {
            // A short tail that cannot make an absolute run (it needs 3 or more) goes as runs too.
            const int n = run >= 3 ? run : 1;
            out.push_back(static_cast<uint8_t>(n));
            out.push_back(row[x]);
            x += n;
            continue;
        }
        // Literal stretch: up to the next run of 3 or more equal pixels.
        int end = x;
        while (end < width && end - x < 255 && RunAt(row, end, width) < 3) ++end;
        const int n = end - x;
        // Literals of 1 or 2 pixels go out as runs of one, because after a zero byte the values 1
        // and 2 mean end of picture and a position jump, not a pixel count.
        if (n < 3) {
            for (int i = 0; i < n; ++i) {
                out.push_back(1);
                out.push_back(row[x + i]);
            }
        } else {
            out.push_back(0);
            out.push_back(static_cast<uint8_t>(n));
            out.insert(out.end(), row + x, row + end);
            // Absolute runs must end on a 16-bit boundary; the padding byte is not included in n.
            if (n % 2) out.push_back(0);
        }
        x = end;
    }
}

}  // namespace

std::vector<uint8_t> EncodeRle8Pixels(const IndexedImage& image) {
    std::vector<uint8_t> out;
    for (int line = 0; line < image.height; ++line) {
        const int y = image.height - 1 - line;
        EncodeRow(&image.pixels[static_cast<std::size_t>(y) * image.width], image.width, out);
        // The last row gets no end of line, since the end-of-picture mark 0 1 follows it directly.
        if (line + 1 < image.height) {
            out.push_back(0);
            out.push_back(0);
        }
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

std::vector<uint8_t> EncodeBmp8(const IndexedImage& image) {
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives a stride of 8. The buffer
    // starts zeroed, so the padding needs no separate write.
    const int stride = (image.width + 3) / 4 * 4;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(stride) * image.height, 0);
    for (int line = 0; line < image.height; ++line) {
        const int y = image.height - 1 - line;
        for (int x = 0; x < image.width; ++x) pixels[line * stride + x] = image.At(x, y);
    }
    const uint32_t offset = kHeaderSize + kPaletteSize;
    return WithPalette(
        Headers(image.width, image.height, 8, 0, offset, static_cast<uint32_t>(pixels.size())),
        image, pixels);
}

std::vector<uint8_t> EncodeBmpRle8(const IndexedImage& image) {
    const std::vector<uint8_t> pixels = EncodeRle8Pixels(image);
    const uint32_t offset = kHeaderSize + kPaletteSize;
    return WithPalette(
        Headers(image.width, image.height, 8, 1, offset, static_cast<uint32_t>(pixels.size())),
        image, pixels);
}

std::vector<uint8_t> EncodeBmp24(const RgbaImage& image) {
    // Three bytes per pixel, rounded up to 4: a width of 5 needs 15 bytes and takes 16.
    const int stride = (image.width * 3 + 3) / 4 * 4;
    std::vector<uint8_t> out = Headers(image.width, image.height, 24, 0, kHeaderSize,
                                       static_cast<uint32_t>(stride * image.height));
    for (int line = 0; line < image.height; ++line) {
        const int y = image.height - 1 - line;
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = image.IsOpaque(x, y) ? KeepVisible(image.At(x, y)) : Rgb{};
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        for (int pad = image.width * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

}  // namespace assetgen
