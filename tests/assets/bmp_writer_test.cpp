// The BMP writer against an independent decoder (ImageMagick), on pictures chosen to hit
// the encoder's corners: row padding, runs longer than 255, odd absolute runs, tails too
// short for an absolute run.
#include <gtest/gtest.h>

#include "asset_test_util.h"
#include "bmp_writer.h"

namespace {

using assetgen::IndexedImage;
using assetgen::Rgb;

// The name goes into both the temp folder's name and the gtest case name, so it must be unique and
// hold only letters, digits and underscores. The index function gives the palette index at column
// x, row y, with row 0 at the top. It is a plain function pointer, so the lambdas in the table
// cannot capture anything.
struct Pattern {
    const char* name;
    int width, height;
    int (*index)(int x, int y);
};

// The order matters: RleStreamObeysTheCommandRules picks entry 4 by its position, so new patterns
// belong at the end.
const Pattern kPatterns[] = {
    {"single_pixel", 1, 1, [](int, int) { return 7; }},
    {"width_three_literals", 3, 2, [](int x, int y) { return 1 + x + 3 * y; }},
    {"width_five_mixed", 5, 3, [](int x, int y) { return x < 3 ? 4 : 9 + y; }},
    {"long_run_over_255", 300, 2, [](int x, int y) { return x < 290 ? 2 + y : 200; }},
    {"odd_literal_then_run", 9, 4, [](int x, int y) { return x < 5 ? 10 + x + y : 3; }},
    {"two_pixel_tail", 6, 1, [](int x, int) { return x < 4 ? 5 : 6 + x; }},
    {"pairs_do_not_make_runs", 12, 3, [](int x, int y) { return 1 + (x / 2) + y; }},
    {"noise_wide", 257, 5, [](int x, int y) { return ((x * 37 + y * 91) ^ (x >> 2)) % 256; }},
    {"transparent_index_zero", 8, 8, [](int x, int y) { return (x + y) % 3 == 0 ? 0 : 17; }},
};

// gtest finds this by argument lookup and prints the pattern's name in its messages instead of the
// struct's raw bytes.
void PrintTo(const Pattern& p, std::ostream* os) { *os << p.name; }

IndexedImage Build(const Pattern& p) {
    IndexedImage image;
    image.width = p.width;
    image.height = p.height;
    // Entry 0 keeps its default colour. Every other entry has its own index as red, so a wrongly
    // decoded index shows up as a wrong colour. The blue value wraps at 256: index 40 gives 280,
    // stored as 24.
    for (int i = 1; i < 256; ++i)
        image.palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                            static_cast<uint8_t>(i * 7)};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            image.pixels.push_back(static_cast<uint8_t>(p.index(x, y)));
    return image;
}

// Three bytes per pixel with no row padding, top row first, which is the layout of the decoder's
// raw rgb output.
std::vector<uint8_t> Expected(const IndexedImage& image) {
    std::vector<uint8_t> rgb;
    for (uint8_t i : image.pixels) {
        const Rgb c = image.palette[i];
        rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
    return rgb;
}

class BmpWriterTest : public ::testing::TestWithParam<Pattern> {};

TEST_P(BmpWriterTest, UncompressedAndRle8DecodeToThePalettePixels) {
    const Pattern& p = GetParam();
    const IndexedImage image = Build(p);
    const auto dir = asset_test::TempFolder(std::string("writer_") + p.name);
    for (bool rle : {false, true}) {
        const auto file = dir / (rle ? "rle.bmp" : "plain.bmp");
        const std::vector<uint8_t> bytes =
            rle ? assetgen::EncodeBmpRle8(image) : assetgen::EncodeBmp8(image);
        asset_test::WriteFile(file, bytes);
        // The field at byte 2 is the size of the whole file, and the one at byte 30 is the
        // compression: 0 for none, 1 for RLE8.
        EXPECT_EQ(asset_test::Le32(bytes, 2), bytes.size());
        EXPECT_EQ(asset_test::Le32(bytes, 30), rle ? 1u : 0u);
        int status = 0;
        const std::vector<uint8_t> decoded = asset_test::DecodeWithImageMagick(file, &status);
        // This also fails when the convert program is not installed, since the shell then exits
        // with a nonzero status.
        ASSERT_EQ(status, 0) << p.name << (rle ? " RLE8" : " uncompressed");
        EXPECT_EQ(decoded, Expected(image)) << p.name << (rle ? " RLE8" : " uncompressed");
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Patterns, BmpWriterTest, ::testing::ValuesIn(kPatterns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpWriter, RleStreamObeysTheCommandRules) {
    // Absolute runs hold 3 or more indices and are padded to an even length; every row but
    // the last ends with an end-of-line, and the stream ends with end-of-picture.
    const IndexedImage image = Build(kPatterns[4]);  // odd literal run of 5, then a run
    const std::vector<uint8_t> s = assetgen::EncodeRle8Pixels(image);
    int lines = 0;
    size_t i = 0;
    bool ended = false;
    while (i + 1 < s.size() && !ended) {
        // The stream is read as byte pairs. A nonzero first byte repeats the second that many
        // times; a zero first byte makes the second a command.
        const uint8_t n = s[i], v = s[i + 1];
        i += 2;
        if (n > 0) continue;
        if (v == 0)
            ++lines;
        else if (v == 1)
            ended = true;
        else {
            ASSERT_GE(v, 3) << "an absolute run shorter than 3 is a delta in disguise";
            // The indices of an absolute run follow the pair, plus one padding byte if their count
            // is odd: a run of 5 skips 6 bytes.
            i += v + (v % 2);
        }
    }
    EXPECT_TRUE(ended);
    // Nothing may follow the end-of-picture command.
    EXPECT_EQ(i, s.size());
    EXPECT_EQ(lines, image.height - 1);
}

TEST(BmpWriter, TwentyFourBitKeepsTransparentBlackAndLiftsDarkColours) {
    assetgen::RgbaImage image(3, 1);
    image.At(0, 0) = {200, 100, 50};
    image.opaque[0] = 1;
    image.At(1, 0) = {0, 0, 0};  // opaque black would vanish as the colour key
    image.opaque[1] = 1;
    image.At(2, 0) = {90, 90, 90};  // transparent
    const auto dir = asset_test::TempFolder("writer24");
    asset_test::WriteFile(dir / "x.bmp", assetgen::EncodeBmp24(image));
    int status = 0;
    const std::vector<uint8_t> decoded = asset_test::DecodeWithImageMagick(dir / "x.bmp", &status);
    ASSERT_EQ(status, 0);
    // Opaque black comes back as (8, 4, 8), the smallest levels that leave a 1 in each field of a
    // 5-6-5 pixel. The transparent pixel comes back black, whatever colour it was given.
    EXPECT_EQ(decoded, (std::vector<uint8_t>{200, 100, 50, 8, 4, 8, 0, 0, 0}));
    std::filesystem::remove_all(dir);
}

}  // namespace
