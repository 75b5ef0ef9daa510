/*
 * Builds a whole 24-bit BMP in memory and writes it in one go. WriteScreenshot fills the header,
 * then walks the source rows, and ToRgb turns each pixel from the given layout into 8-bit
 * channels. Failure to write returns false with the reason in `error`.
 */
#include "tools/replay/screenshot.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// Widens a channel of `bits` bits to 8 bits, repeating its top bits below.
uint8_t Widen(uint32_t v, int bits) { return uint8_t((v << (8 - bits)) | (v >> (2 * bits - 8))); }

void ToRgb(const uint8_t* p, platform::PixelLayout layout, uint8_t& r, uint8_t& g, uint8_t& b) {
    if (layout == platform::PixelLayout::Xrgb8888) {
        b = p[0];
        g = p[1];
        r = p[2];
        return;
    }
    // Joins two bytes, low one first, whatever the machine's byte order.
    uint16_t v = uint16_t(p[0] | (p[1] << 8));
    if (layout == platform::PixelLayout::Rgb565) {
        // A 5-bit 16 becomes 132: 16 << 3 is 128, and 16 >> 2 adds 4. So 0 stays 0 and 31 reaches
        // 255.
        r = Widen(v >> 11, 5);
        g = Widen((v >> 5) & 0x3F, 6);
        b = Widen(v & 0x1F, 5);
    } else {
        r = Widen((v >> 10) & 0x1F, 5);
        g = Widen((v >> 5) & 0x1F, 5);
        b = Widen(v & 0x1F, 5);
    }
}

}  // namespace

bool WriteScreenshot(const std::string& path, const void* pixels, int pitch_bytes, int width,
                     int height, platform::PixelLayout layout, std::string& error) {
    // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 and gets 16.
    const size_t row = (size_t(width) * 3 + 3) & ~size_t(3);
    // 54 is the 14-byte file header plus the 40-byte info header; fields not set below stay 0.
    std::vector<uint8_t> file(54 + row * height, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, uint32_t(file.size()));
    Put32(file, 10, 54);
    Put32(file, 14, 40);
    Put32(file, 18, uint32_t(width));
    Put32(file, 22, uint32_t(height));
    Put16(file, 26, 1);
    Put16(file, 28, 24);
    Put32(file, 34, uint32_t(row * height));
    int bytes_per_pixel = layout == platform::PixelLayout::Xrgb8888 ? 4 : 2;
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = static_cast<const uint8_t*>(pixels) + size_t(y) * pitch_bytes;
        // A positive height means rows run bottom to top, so source row 0 goes last.
        uint8_t* dst = file.data() + 54 + row * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            uint8_t r, g, b;
            ToRgb(src + x * bytes_per_pixel, layout, r, g, b);
            dst[3 * x] = b;
            dst[3 * x + 1] = g;
            dst[3 * x + 2] = r;
        }
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size()) {
        error = "cannot write the screenshot " + path;
        if (f) std::fclose(f);
        return false;
    }
    // Buffered bytes may not be written until fclose, so its result counts too.
    return std::fclose(f) == 0 || (error = "cannot write the screenshot " + path, false);
}
