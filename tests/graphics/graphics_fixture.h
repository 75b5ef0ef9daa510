#pragma once
// Shared pieces of the graphics tests: a display on the null host, pixel access, and BMP files
// built byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/graphics/ndx_palette.h"
#include "engine/graphics/ndx_pixel_format.h"
#include "engine/graphics/ndx_screen.h"
#include "engine/graphics/ndx_surface.h"
#include "engine/graphics/ndx_surface_list.h"
#include "platform/ddraw/ddraw_faults.h"

namespace gfxtest {

inline HWND FakeWindow() { return reinterpret_cast<HWND>(uintptr_t(0x1234)); }

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ddraw::ResetDevice(); }

    // A screen with its display; the game's arrangement by default.
    void Open(int32_t width = 640, int32_t height = 480, int32_t bits = 16, uint32_t flags = 0) {
        screen = std::make_unique<NDX_Screen>();
        ASSERT_EQ(screen->CreateDirectDraw(), 0);
        ASSERT_EQ(screen->CreateDisplay(flags, FakeWindow(), width, height, bits), 0);
        platform::ddraw::ClearCalls();
    }

    std::unique_ptr<NDX_Screen> screen;
};

// Reads one pixel through a lock.
inline uint32_t PixelAt(NDX_Surface& surface, int x, int y) {
    EXPECT_EQ(surface.Lock(), 0);
    const uint8_t* row = surface.Pixels + int64_t(y) * surface.Pitch;
    uint32_t bits = surface.Screen->PixelFormat->BitCount;
    uint32_t value = bits == 8    ? row[x]
                     : bits == 16 ? reinterpret_cast<const uint16_t*>(row)[x]
                                  : reinterpret_cast<const uint32_t*>(row)[x];
    EXPECT_EQ(surface.Unlock(), 0);
    return value;
}

// Every pixel of the surface, row by row.
inline std::vector<uint32_t> AllPixels(NDX_Surface& surface) {
    std::vector<uint32_t> out;
    EXPECT_EQ(surface.Lock(), 0);
    uint32_t bits = surface.Screen->PixelFormat->BitCount;
    for (int y = 0; y < surface.Height; ++y) {
        const uint8_t* row = surface.Pixels + int64_t(y) * surface.Pitch;
        for (int x = 0; x < surface.Width; ++x)
            out.push_back(bits == 8    ? row[x]
                          : bits == 16 ? reinterpret_cast<const uint16_t*>(row)[x]
                                       : reinterpret_cast<const uint32_t*>(row)[x]);
    }
    EXPECT_EQ(surface.Unlock(), 0);
    return out;
}

inline uint16_t Rgb565(uint32_t r, uint32_t g, uint32_t b) {
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

struct Rgb {
    uint8_t r, g, b;
};

// A BMP file with a 40-byte info header and, for 8-bit pictures, a palette of the given
// entries (the rest of the 256 are not written unless full_palette).
struct BmpBuilder {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bits = 8;
    uint32_t compression = 0;
    std::vector<Rgb> palette;
    std::vector<uint8_t> pixel_data;
    bool full_palette = true;

    std::vector<uint8_t> Build() const {
        size_t entries = bits == 8 ? (full_palette ? 256 : palette.size()) : 0;
        uint32_t offset = uint32_t(54 + 4 * entries);
        std::vector<uint8_t> file(offset + pixel_data.size(), 0);
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (8 * i));
        };
        file[0] = 'B';
        file[1] = 'M';
        put32(2, uint32_t(file.size()));
        put32(10, offset);
        put32(14, 40);
        put32(18, uint32_t(width));
        put32(22, uint32_t(height));
        file[26] = 1;
        file[28] = uint8_t(bits);
        put32(30, compression);
        put32(34, uint32_t(pixel_data.size()));
        put32(46, uint32_t(entries));
        for (size_t i = 0; i < palette.size() && i < entries; ++i) {
            file[54 + 4 * i] = palette[i].b;
            file[55 + 4 * i] = palette[i].g;
            file[56 + 4 * i] = palette[i].r;
        }
        if (!pixel_data.empty())
            std::memcpy(file.data() + offset, pixel_data.data(), pixel_data.size());
        return file;
    }
};

// Distinct, easily told apart colours for palette index i.
inline Rgb TestColour(int i) {
    return Rgb{uint8_t(i * 8 + 8), uint8_t(255 - i * 4), uint8_t(i * 16)};
}

inline std::vector<Rgb> TestPalette(int count) {
    std::vector<Rgb> out;
    for (int i = 0; i < count; ++i) out.push_back(TestColour(i));
    return out;
}

// Uncompressed 8-bit pixel data where the stored row j holds index (j * width + k) % count.
inline std::vector<uint8_t> IndexRows(int32_t width, int32_t height, int count) {
    int32_t stride = (width + 3) & ~3;
    std::vector<uint8_t> data(size_t(stride) * height, 0xEE);
    for (int j = 0; j < height; ++j)
        for (int k = 0; k < width; ++k)
            data[size_t(j) * stride + k] = uint8_t((j * width + k) % count);
    return data;
}

}  // namespace gfxtest
