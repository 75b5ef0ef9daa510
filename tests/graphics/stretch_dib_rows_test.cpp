// StretchDIBits' row conversion against the plain per-pixel rule (each stored colour through
// the context's own colour conversion) on random pictures: every surface format, widths with
// and without row padding, every position across the surface's edges, nothing written
// outside the picture's rectangle and nothing read past the picture's data.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "guarded_buffer.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"

namespace {

// A surface layout: the bits per pixel and the mask of each colour channel.
struct Format {
    uint32_t bits, red, green, blue;
};

constexpr Format kFormats[] = {
    {16, 0xF800, 0x07E0, 0x001F}, {16, 0x7C00, 0x03E0, 0x001F}, {32, 0xFF0000, 0x00FF00, 0x0000FF}};

constexpr int kWidth = 53, kHeight = 9;  // the surface

// Works out the wanted surface pixel by pixel in the test itself, clipping included, then lets
// StretchDIBits draw the same picture and compares the whole surface.
TEST(StretchDIBitsRows, ConvertEveryPixelByTheContextsColourRule) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const Format& f : kFormats) {
        for (int w : {1, 2, 3, 4, 5, 8, 17, 20, 31, 40}) {
            const int h = 4;
            // Rows of a 24-bit DIB are padded to a multiple of four bytes: a width of 5 needs 15
            // bytes and takes 16, while a width of 4 needs 12 and gets no padding.
            int stride = (w * 3 + 3) & ~3;
            std::vector<uint8_t> stored(size_t(stride) * h);
            for (uint8_t& b : stored) b = uint8_t(byte(random));
            gfxtest::GuardedBuffer bits(stored);
            BITMAPINFO info{{40, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, {{0, 0, 0, 0}}};
            // Runs from wholly off the left edge to wholly off the right. It moves one pixel at a
            // time below 20 and above 33, where clipping changes, and seven at a time between.
            for (int x = -w; x <= kWidth; x += (x < 20 || x > kWidth - 20 ? 1 : 7)) {
                // At -2 the top two of the four rows are cut off; at kHeight - 2 the bottom two
                // are.
                for (int y : {-2, 0, 3, kHeight - 2}) {
                    // The surface in its format with padded rows, read back as 32-bit values.
                    int bytes = int(f.bits / 8), pitch = kWidth * bytes + 16;
                    // The surface sits between two 32-byte guards, and each row ends in 16 spare
                    // bytes. All of it starts as 0xAB, so a stray write shows up later.
                    std::vector<uint8_t> memory(size_t(pitch) * kHeight + 64, 0xAB);
                    HDC dc =
                        platform::gdi::CreateSurfaceDC({memory.data() + 32, pitch, kWidth, kHeight,
                                                        f.bits, f.red, f.green, f.blue, nullptr});
                    auto all = [&] {
                        std::vector<uint32_t> out;
                        for (int row = 0; row < kHeight; ++row)
                            for (int col = 0; col < kWidth; ++col) {
                                const uint8_t* p =
                                    memory.data() + 32 + size_t(row) * pitch + size_t(col) * bytes;
                                out.push_back(bytes == 2 ? uint32_t(p[0] | p[1] << 8)
                                                         : uint32_t(p[0] | p[1] << 8 | p[2] << 16 |
                                                                    p[3] << 24));
                            }
                        return out;
                    };
                    // Taken before drawing, so pixels outside the picture are expected to keep
                    // their starting value.
                    std::vector<uint32_t> expected = all();
                    for (int j = 0; j < h; ++j)
                        for (int i = 0; i < w; ++i) {
                            int sx = x + i, sy = y + j;
                            if (sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight) continue;
                            // A positive height means the DIB is stored bottom row first, so the
                            // top row, j = 0, is stored row 3 of 4.
                            const uint8_t* s = stored.data() + size_t(h - 1 - j) * stride + i * 3;
                            // The stored bytes run blue, green, red, whereas a COLORREF keeps red
                            // in its lowest byte, hence the reversed indices.
                            COLORREF colour =
                                COLORREF(s[2]) | COLORREF(s[1]) << 8 | COLORREF(s[0]) << 16;
                            expected[size_t(sy) * kWidth + sx] = dc->PixelFor(colour);
                        }
                    StretchDIBits(dc, x, y, w, h, 0, 0, w, h, bits.data(), &info, DIB_RGB_COLORS,
                                  SRCCOPY);
                    std::vector<uint32_t> got = all();
                    // Deleted before the assertions, because a failed ASSERT returns from the test
                    // at once and would leak the context.
                    platform::gdi::DeleteSurfaceDC(dc);
                    ASSERT_EQ(got, expected)
                        << f.bits << "-bit red mask " << std::hex << f.red << std::dec << ", width "
                        << w << " at " << x << "," << y;
                    for (size_t k = 0; k < 32; ++k)
                        ASSERT_TRUE(memory[k] == 0xAB && memory[memory.size() - 1 - k] == 0xAB);
                    for (int row = 0; row < kHeight; ++row)
                        for (int k = kWidth * bytes; k < pitch; ++k)
                            ASSERT_EQ(memory[32 + size_t(row) * pitch + k], 0xAB)
                                << "row padding written at " << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
