// Pixel layouts, composed pixel values and the nearest palette colour.
#include <gtest/gtest.h>

#include "graphics_fixture.h"

using namespace gfxtest;
namespace dd = platform::ddraw;

// Checks how colours become pixel values: the channel layout read from a display, the packing of a
// colour into such a layout, and the choice of the closest palette entry. The layout test runs
// once per LayoutCase and needs an open display; the others work on format and palette objects
// alone. Shifts and losses link the first two parts, since a channel is cut by its loss and then
// moved up by its shift.
struct LayoutCase {
    int bits;
    bool rgb555;
    uint32_t masks[3], shifts[3];
    int32_t losses[3];
    int32_t kind;
};

// DisplayTest already derives from the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class PixelFormatLayouts : public DisplayTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PixelFormatLayouts, AreReadFromTheDisplay) {
    const LayoutCase& c = GetParam();
    // Has to come before Open, which creates the display whose layout is then read, and after
    // SetUp has reset the device.
    dd::SetSixteenBitRgb555(c.rgb555);
    Open(64, 48, c.bits);
    NDX_PixelFormat& f = *screen->PixelFormat;
    EXPECT_EQ(f.BitCount, uint32_t(c.bits));
    // Wrapped in vectors because raw arrays would be compared by address, and a vector mismatch
    // prints the values.
    EXPECT_EQ((std::vector<uint32_t>{f.RedMask, f.GreenMask, f.BlueMask}),
              (std::vector<uint32_t>(c.masks, c.masks + 3)));
    EXPECT_EQ((std::vector<uint32_t>{f.RedShift, f.GreenShift, f.BlueShift}),
              (std::vector<uint32_t>(c.shifts, c.shifts + 3)));
    EXPECT_EQ((std::vector<int32_t>{f.RedLoss, f.GreenLoss, f.BlueLoss}),
              (std::vector<int32_t>(c.losses, c.losses + 3)));
    EXPECT_EQ(f.Kind, c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, PixelFormatLayouts,
    ::testing::Values(LayoutCase{16, false, {0xF800, 0x07E0, 0x001F}, {11, 5, 0}, {3, 2, 3}, 2},
                      LayoutCase{16, true, {0x7C00, 0x03E0, 0x001F}, {10, 5, 0}, {3, 3, 3}, 1},
                      LayoutCase{32, false, {0xFF0000, 0xFF00, 0xFF}, {16, 8, 0}, {0, 0, 0}, 3},
                      // 8 bits per pixel: only BitCount is read, the rest stays as constructed.
                      LayoutCase{8, false, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0}));

// Derives shift and loss from the masks, so packing can be tested without a display. Mask 0x07E0
// starts at bit 5 and has six bits, giving shift 5 and loss 8 - 6 = 2.
NDX_PixelFormat Layout(uint32_t red, uint32_t green, uint32_t blue) {
    NDX_PixelFormat f;
    f.RedMask = red;
    f.RedShift = f.LowestSetBit(red);
    f.RedLoss = 8 - int32_t(f.CountBits(red));
    f.GreenShift = f.LowestSetBit(green);
    f.GreenLoss = 8 - int32_t(f.CountBits(green));
    f.BlueShift = f.LowestSetBit(blue);
    f.BlueLoss = 8 - int32_t(f.CountBits(blue));
    return f;
}

TEST(ComposePixel, TruncatesChannelsIntoTheirFields) {
    NDX_PixelFormat rgb565 = Layout(0xF800, 0x07E0, 0x001F);
    struct {
        // The last two rows lie on either side of the cut: 8 >> 3 is 1 but 7 >> 3 is 0, and for
        // green 4 >> 2 is 1 but 3 >> 2 is 0. Rounding instead of truncating would fail the last
        // one.
        uint32_t r, g, b, expected;
    } cases[] = {{255, 255, 255, 0xFFFF}, {255, 0, 0, 0xF800}, {0, 255, 0, 0x07E0},
                 {0, 0, 255, 0x001F},     {8, 4, 8, 0x0821},   {7, 3, 7, 0}};
    for (auto& c : cases)
        EXPECT_EQ(rgb565.ComposePixel(c.r, c.g, c.b), c.expected) << c.r << "," << c.g;
    EXPECT_EQ(Layout(0x7C00, 0x03E0, 0x001F).ComposePixel(255, 255, 255), 0x7FFFu);
    EXPECT_EQ(Layout(0xFF0000, 0xFF00, 0xFF).ComposePixel(0x12, 0x34, 0x56), 0x123456u);
    // Other layouts work too: 4-4-4 and blue in the high bits.
    EXPECT_EQ(Layout(0x0F00, 0x00F0, 0x000F).ComposePixel(0xF0, 0x80, 0x10), 0x0F81u);
    // Red 255 fills the low five bits with 0x1F, and blue 8 leaves a single 1 at bit 11, which is
    // 0x0800.
    EXPECT_EQ(Layout(0x001F, 0x07E0, 0xF800).ComposePixel(255, 0, 8), 0x081Fu);
}

TEST(ComposePixel, MaskHelpers) {
    NDX_PixelFormat f;
    // An empty mask gives 0, the same answer as a mask starting at bit 0, so a shift of 0 alone
    // does not show that a channel exists.
    EXPECT_EQ(f.LowestSetBit(0), 0u);
    EXPECT_EQ(f.LowestSetBit(1), 0u);
    EXPECT_EQ(f.LowestSetBit(0x80000000u), 31u);
    EXPECT_EQ(f.CountBits(0xF800), 5u);
    EXPECT_EQ(f.CountBits(0xFFFFFFFFu), 32u);
}

// Distance is the sum of the three absolute channel differences. Byte colours are at most 3 * 255
// = 765 apart, below the limit of 768, so with a table present an ordinary colour finds some
// entry.
TEST(NearestColor, PrefersExactThenNearestThenLowestIndex) {
    NDX_Palette palette;
    EXPECT_EQ(palette.NearestColor(10, 20, 30), 0) << "no table: 0, nothing read";
    palette.Entries = new PALETTEENTRY[256];
    for (int i = 0; i < 256; ++i) palette.Entries[i] = {200, 200, 200, 0};
    palette.Entries[7] = {10, 20, 30, 0};
    // An exact duplicate of entry 7 at a higher index, so the answer 7 shows that the first match
    // is kept.
    palette.Entries[9] = {10, 20, 30, 0};
    EXPECT_EQ(palette.NearestColor(10, 20, 30), 7);
    // Entries 4 and 6 are both 3 away by the sum of channel differences (by squares entry 6
    // would be nearer): the lower index wins, and a strictly nearer later entry replaces it.
    palette.Entries[7] = {0, 0, 0, 0};
    // With 7 and 9 black, both are 300 away from the grey looked up next, as far as the filler
    // entries of 200, and cannot interfere.
    palette.Entries[9] = {0, 0, 0, 0};
    palette.Entries[4] = {103, 100, 100, 0};
    palette.Entries[6] = {101, 101, 101, 0};
    EXPECT_EQ(palette.NearestColor(100, 100, 100), 4);
    // Only 2 away, so it beats entry 4 although its index is higher.
    palette.Entries[8] = {100, 100, 102, 0};
    EXPECT_EQ(palette.NearestColor(100, 100, 100), 8);
    // Nothing nearer than 768: entry 0.
    EXPECT_EQ(palette.NearestColor(-1000, -1000, -1000), 0);
}
