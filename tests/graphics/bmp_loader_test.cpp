// The BMP loader on pictures built byte by byte: placement, strides, RLE8 commands, the
// temporary surface, 24-bit pictures through GDI, 8-bit displays and the result codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "graphics_fixture.h"
#include "guarded_buffer.h"
#include "tests/support/data_folder.h"

using namespace gfxtest;
namespace dd = platform::ddraw;

namespace {

// Feeds generated BMP files to the surface loader and compares the pixels read back with values
// computed from the same colour formula. BmpBuilder makes the bytes, a surface decodes them from
// memory, a path or a stream, and PixelAt or AllPixels locks the surface to read the result. One
// fixture opens a 640 x 480 16-bit display before its tests; the other leaves opening an 8-bit
// display to them. The recorded DirectDraw calls are shared state: tests clear them just before a
// load, and lock counts must be taken before pixels are read back, because reading locks too.
uint16_t Expected565(int index) {
    Rgb c = TestColour(index);
    // Index 0 is (8, 255, 0), which packs to 0x0FE0. It is not zero, so a pixel drawn with index 0
    // can be told from one that was never written.
    return Rgb565(c.r, c.g, c.b);
}

class BmpLoaderTest : public DisplayTest {
protected:
    // The base call resets the device and has to come before Open, which creates the display on
    // it.
    void SetUp() override {
        DisplayTest::SetUp();
        Open();
    }
    // Defaults suit a plain load into the fixture's display. The result code is returned
    // unchecked, so tests can expect refusals as well as success.
    EngineResult Load(NDX_Surface& surface, const std::vector<uint8_t>& file, int32_t x, int32_t y,
                      uint32_t type = 1, bool use_palette = false) {
        // The copy ends at an inaccessible page, so a decoder that reads one byte too many crashes
        // here. It is unmapped on return, which means later pixel checks can only see what the
        // surface itself holds.
        GuardedBuffer buffer(file);
        return surface.LoadBitmapFromMemory(screen.get(), type, buffer.data(), buffer.size(), x, y,
                                            use_palette);
    }
};

// The colour count is both the palette size and the modulus of the pixel pattern, so indices stay
// inside the written palette. Row padding is 0xEE (238), beyond the 40 default colours; its
// palette entry is black, so padding drawn as pixels would show up as a mismatch.
BmpBuilder Uncompressed(int32_t width, int32_t height, int colours = 40) {
    BmpBuilder b;
    b.width = width;
    b.height = height;
    b.palette = TestPalette(colours);
    b.pixel_data = IndexRows(width, height, colours);
    return b;
}

}  // namespace

TEST_F(BmpLoaderTest, GameCaseCreatesTheSurfaceAtThePictureSize) {
    NDX_Surface surface;
    dd::ClearCalls();
    ASSERT_EQ(Load(surface, Uncompressed(30, 7).Build(), 0, 0), 0);
    EXPECT_EQ(surface.Width, 30);
    EXPECT_EQ(surface.Height, 7);
    EXPECT_EQ(surface.MemoryType, 2);
    // Has to stay ahead of the pixel loop, since every PixelAt call adds a lock of its own.
    EXPECT_EQ(dd::CountCalls(dd::Op::Lock), 1) << "locked once per picture";
    // Stored row j holds (j * 30 + k) % 40 and lands on surface row 6 - j.
    for (int j = 0; j < 7; ++j)
        for (int k = 0; k < 30; ++k)
            ASSERT_EQ(PixelAt(surface, k, 6 - j), Expected565((j * 30 + k) % 40)) << j << "," << k;
}

TEST_F(BmpLoaderTest, RowStridesArePaddedToFourBytes) {
    // These widths need 3, 2, 1, 0 and 3 padding bytes, giving strides of 32, 32, 32, 32 and 36. A
    // wrong stride would shift the second and third stored rows.
    for (int32_t width : {29, 30, 31, 32, 33}) {
        NDX_Surface surface;
        ASSERT_EQ(Load(surface, Uncompressed(width, 3).Build(), 0, 0), 0);
        std::vector<uint32_t> expected;
        // Surface rows run top down while stored rows run bottom up, so row 0 expects stored row
        // 2. At width 29 that row starts with index 58 % 40 = 18.
        for (int row = 0; row < 3; ++row)
            for (int k = 0; k < width; ++k)
                expected.push_back(Expected565(((2 - row) * width + k) % 40));
        EXPECT_EQ(AllPixels(surface), expected) << "width " << width;
    }
}

TEST_F(BmpLoaderTest, PlacementCreatesRoomAndLeavesTheStripsUnwritten) {
    NDX_Surface surface;
    // The surface does not exist yet, so the load makes it large enough for offset plus picture:
    // 10 + 100 wide and 20 + 50 high.
    ASSERT_EQ(Load(surface, Uncompressed(100, 50).Build(), 10, 20), 0);
    EXPECT_EQ(surface.Width, 110);
    EXPECT_EQ(surface.Height, 70);
    std::vector<uint32_t> pixels = AllPixels(surface);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 110; ++x) {
            uint32_t got = pixels[size_t(y) * 110 + x];
            // Zero proves a pixel was not drawn: the green of the 40 test colours never drops
            // below 99, so none of them packs to 0. The first picture pixel, at (10, 20), belongs
            // to stored row 49 and has index 4900 % 40 = 20.
            if (x < 10 || y < 20)
                ASSERT_EQ(got, 0u) << x << "," << y;
            else
                ASSERT_EQ(got, Expected565(((69 - y) * 100 + (x - 10)) % 40)) << x << "," << y;
        }
}

TEST_F(BmpLoaderTest, PicturesThatStickOutGoThroughATemporarySurface) {
    struct Case {
        int32_t x, y;
        int first_column, first_row;  // of the picture, landing on (max(x,0), max(y,0))
        // Size of the visible part. At x = 600 only 640 - 600 = 40 columns fit; at (-20, -10) the
        // first 20 columns and 10 rows are lost, leaving 80 x 40.
        int columns, rows;
    } cases[] = {{600, 0, 0, 0, 40, 50}, {-20, -10, 20, 10, 80, 40}, {630, 470, 0, 0, 10, 10}};
    BmpBuilder picture = Uncompressed(100, 50);
    for (const Case& c : cases) {
        // The background must differ from every picture colour. The green field of 0x1234 is 17,
        // below the 24 or more that the test colours have. Filling comes before ClearCalls so that
        // its calls stay out of the record searched below.
        ASSERT_EQ(screen->Back->Fill(0x1234), 0);
        dd::ClearCalls();
        ASSERT_EQ(Load(*screen->Back, picture.Build(), c.x, c.y), 0);
        bool temporary = false;
        // Other calls may be recorded as well, so the loop looks for a surface creation with the
        // picture's full size of 100 x 50, not the size of the visible part.
        for (const auto& call : dd::Calls())
            if (call.op == dd::Op::CreateSurface && call.caps == 0x840 && call.x == 100 &&
                call.y == 50)
                temporary = true;
        EXPECT_TRUE(temporary) << c.x;
        EXPECT_EQ(screen->Surfaces->Count, 2) << "the temporary surface is gone";
        std::vector<uint32_t> pixels = AllPixels(*screen->Back);
        int left = std::max(c.x, 0), top = std::max(c.y, 0);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                // The whole screen is compared, so a stray write outside the clipped rectangle
                // fails as surely as a wrong pixel inside it.
                bool inside = x >= left && x < left + c.columns && y >= top && y < top + c.rows;
                uint32_t expected = 0x1234;
                if (inside) {
                    int column = c.first_column + (x - left);
                    int row = c.first_row + (y - top);  // from the picture's top
                    // For the case at (-20, -10), screen pixel (0, 0) is column 20 of picture row
                    // 10. That is stored row 39, so the index is 3920 % 40 = 0.
                    expected = Expected565(((49 - row) * 100 + column) % 40);
                }
                ASSERT_EQ(pixels[size_t(y) * 640 + x], expected) << c.x << ": " << x << "," << y;
            }
    }
}

TEST_F(BmpLoaderTest, Rle8CommandsAndTheirPlacement) {
    BmpBuilder b;
    b.width = 12;
    b.height = 4;
    b.compression = 1;
    b.palette = TestPalette(10);
    b.pixel_data = {
        3, 1,              // line 0: run of three 1s
        0, 3, 2, 3, 4, 0,  // absolute run of 3, then one padding byte
        0, 4, 5, 6, 7, 8,  // absolute run of 4, no padding
        0, 2, 5, 1,        // delta: 5 right, 1 up -> line 1, column 15: past the width
        0, 0,              // end of line -> line 2
        2, 9,              // two 9s
        0, 2, 3, 0,        // delta 3 right -> column 5
        1, 6,              // one 6 at column 5
        0, 1,              // end of picture
        7, 7,              // never read
    };
    NDX_Surface surface;
    // Loading at (2, 1) leaves two columns on the left and one row on top outside the picture,
    // which is what the last three checks look at.
    ASSERT_EQ(Load(surface, b.Build(), 2, 1), 0);
    ASSERT_EQ(surface.Width, 14);
    ASSERT_EQ(surface.Height, 5);
    auto at = [&](int column, int line) { return PixelAt(surface, 2 + column, 1 + 3 - line); };
    // The runs fill 3 + 3 + 4 = 10 columns. The last two keep colour 0 because the delta leaves
    // the line early.
    const int line0[12] = {1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(at(k, 0), Expected565(line0[k])) << k;
    // The delta enters this line at column 15 of 12 and the next command ends the line, so no
    // pixel is drawn on it. Colour 0 is 0x0FE0 here, which shows that the rectangle was filled and
    // not merely left alone.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(at(k, 1), Expected565(0)) << "pre-filled " << k;
    const int line2[12] = {9, 9, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(at(k, 2), Expected565(line2[k])) << k;
    for (int k = 0; k < 12; ++k) EXPECT_EQ(at(k, 3), Expected565(0)) << k;
    // Outside the picture's rectangle nothing was written.
    EXPECT_EQ(PixelAt(surface, 0, 0), 0u);
    EXPECT_EQ(PixelAt(surface, 1, 4), 0u);
    EXPECT_EQ(PixelAt(surface, 13, 0), 0u);
}

TEST_F(BmpLoaderTest, Rle8DeltaMovesRightAndUpLeavingThePreFill) {
    BmpBuilder b;
    b.width = 8;
    b.height = 3;
    b.compression = 1;
    b.palette = TestPalette(4);
    // Two 3s, a delta of 5 right and 1 up, one 2, end of picture. The delta counts from the
    // current column, 2, and reaches column 7, the last one of the line; if moving up also reset
    // the column, the pixel would land at 5.
    b.pixel_data = {2, 3, 0, 2, 5, 1, 1, 2, 0, 1};
    NDX_Surface surface;
    ASSERT_EQ(Load(surface, b.Build(), 0, 0), 0);
    std::vector<uint32_t> expected(24, Expected565(0));
    expected[2 * 8 + 0] = expected[2 * 8 + 1] = Expected565(3);  // line 0 is the bottom row
    expected[1 * 8 + 7] = Expected565(2);                        // column 2 + 5, line 1
    EXPECT_EQ(AllPixels(surface), expected);
}

TEST_F(BmpLoaderTest, TwentyFourBitPicturesAreDrawnThroughGdi) {
    BmpBuilder b;
    b.bits = 24;
    b.width = 3;
    b.height = 2;
    // Bottom row first, blue green red, rows padded to 12 bytes.
    b.pixel_data = {255, 0, 0, 0, 255, 0, 0,   0,   255, 0xEE, 0xEE, 0xEE,
                    8,   4, 8, 7, 3,   7, 255, 255, 255, 0xEE, 0xEE, 0xEE};
    NDX_Surface surface;
    dd::ClearCalls();
    // In the expected list the top row comes first. Its first pixel (8, 4, 8) has the smallest
    // channel values that survive 5-6-5 packing, giving 0x0821, while (7, 3, 7) beside it drops to
    // 0.
    ASSERT_EQ(Load(surface, b.Build(), 0, 0), 0);
    EXPECT_EQ(dd::CountCalls(dd::Op::GetDC), 1);
    EXPECT_EQ(AllPixels(surface),
              (std::vector<uint32_t>{0x0821, 0, 0xFFFF, 0x001F, 0x07E0, 0xF800}));
}

TEST_F(BmpLoaderTest, RefusedPicturesChangeNothing) {
    // The refused depths and the bad signature start from this one picture and change a single
    // property, so the refusal can only come from that property. Build derives the palette size
    // from the depth, so those files stay consistent.
    BmpBuilder four = Uncompressed(4, 4);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {{"4-bit",
                  [&] {
                      auto b = four;
                      b.bits = 4;
                      return b.Build();
                  }()},
                 {"16-bit",
                  [&] {
                      auto b = four;
                      b.bits = 16;
                      return b.Build();
                  }()},
                 {"32-bit",
                  [&] {
                      auto b = four;
                      b.bits = 32;
                      return b.Build();
                  }()},
                 {"not BM",
                  [&] {
                      auto f = four.Build();
                      f[1] = 'A';
                      return f;
                  }()},
                 {"empty", {}}};
    for (const Case& c : cases) {
        // A fresh surface per case makes the null check meaningful, and the empty call record
        // shows that the refusal comes before DirectDraw is touched. For the empty file even a
        // read of the signature would hit the guard page.
        NDX_Surface surface;
        dd::ClearCalls();
        EXPECT_EQ(Load(surface, c.file, 0, 0), SurfaceResult::NotABmp) << c.name;
        EXPECT_EQ(surface.DDSurface, nullptr) << c.name;
        EXPECT_TRUE(dd::Calls().empty()) << c.name;
    }
}

TEST_F(BmpLoaderTest, FilesAreOpenedWithWindowsPathsAndAMissingOneIsNotOpened) {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ProcessUniqueName("kvim_bmp_");
    fs::create_directories(folder / "gfx");
    std::vector<uint8_t> file = Uncompressed(6, 5).Build();
    std::FILE* out = std::fopen((folder / "gfx" / "pic.bmp").string().c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), out);
    // Closing flushes the buffered bytes to disk, which has to happen before the loader opens the
    // file by name.
    std::fclose(out);
    fs::path previous = fs::current_path();
    // The paths below are relative, so the test moves the whole process into the folder. The
    // checks up to the restore are EXPECT, not ASSERT, because an early return would leave later
    // tests in the wrong directory.
    fs::current_path(folder);
    NDX_Surface surface, missing;
    EXPECT_EQ(surface.LoadBitmap(screen.get(), 1, "gfx\\pic.bmp", false), 0);
    EXPECT_EQ(missing.LoadBitmap(screen.get(), 1, "gfx\\none.bmp", false),
              LoadResult::FileNotOpened);
    EXPECT_EQ(missing.LoadBitmapFromStream(screen.get(), 1, nullptr, 0, 0, false, 10),
              LoadResult::FileNotOpened);
    // Going back comes before the removal, since some systems refuse to delete a process's current
    // directory.
    fs::current_path(previous);
    fs::remove_all(folder);
    EXPECT_EQ(surface.Width, 6);
    // Surface row 4 is the bottom row and so the first one stored, which starts with index 0.
    EXPECT_EQ(PixelAt(surface, 0, 4), Expected565(0));
    EXPECT_EQ(missing.DDSurface, nullptr);
}

TEST_F(BmpLoaderTest, ShortReadDecodesOnlyWhatArrived) {
    std::vector<uint8_t> file = Uncompressed(8, 8).Build();
    std::FILE* stream = std::tmpfile();
    std::fwrite(file.data(), 1, file.size() - 1, stream);
    // Returns to the start so that the loader sees the header, and provides the repositioning that
    // C streams require between writing and reading.
    std::rewind(stream);
    NDX_Surface surface;
    // The stream claims one byte more than it holds: the pixel rows are one byte short.
    EXPECT_EQ(
        surface.LoadBitmapFromStream(screen.get(), 1, stream, 0, 0, false, uint32_t(file.size())),
        LoadResult::FileCut);
    std::fclose(stream);
}

// Derives from DisplayTest directly because the other fixture's SetUp would already have opened a
// 16-bit display.
class EightBitDisplay : public DisplayTest {};

TEST_F(EightBitDisplay, IndicesAreCopiedOrMatchedToTheSurfacePalette) {
    Open(64, 48, 8);
    NDX_Palette palette;
    palette.Entries = new PALETTEENTRY[256];
    // The unused entries are black, 303 away from file colour 2 by the sum of channel differences.
    // Entry 200 is only 2 away, so the match there is clear without being exact.
    for (int i = 0; i < 256; ++i) palette.Entries[i] = {0, 0, 0, 0};
    // File colour 2 is nearest to entry 200, file colours 0 and 1 are entries 0 and 17.
    Rgb zero = TestColour(0), one = TestColour(1), two = TestColour(2);
    palette.Entries[0] = {zero.r, zero.g, zero.b, 0};
    palette.Entries[17] = {one.r, one.g, one.b, 0};
    palette.Entries[200] = {uint8_t(two.r + 1), two.g, uint8_t(two.b - 1), 0};
    BmpBuilder b = Uncompressed(4, 2, 3);
    for (bool rle : {false, true}) {
        BmpBuilder source = b;
        if (rle) {
            source.compression = 1;
            // Single pixels 0, 1, 2, 0, an end of line, then a run of four 1s. The second stored
            // line is the upper one on the surface, hence the leading 1s in the expected indices.
            source.pixel_data = {1, 0, 1, 1, 1, 2, 1, 0, 0, 0, 4, 1, 0, 1};
        }
        // Declared inside the loop, so both surfaces are gone before the palette that one of them
        // points to.
        NDX_Surface copied, matched;
        // Build gives the same bytes on each call, so data and size agree, and the temporary
        // vector behind the pointer lives until the full expression ends.
        ASSERT_EQ(copied.LoadBitmapFromMemory(screen.get(), 1, source.Build().data(),
                                              uint32_t(source.Build().size()), 0, 0, false),
                  0);
        matched.Palette = &palette;
        ASSERT_EQ(matched.Create(screen.get(), 1, 4, 2), 0);
        // Assigned again after Create so that the load, which is told to use the palette, is sure
        // to find it attached.
        matched.Palette = &palette;
        auto file = source.Build();
        ASSERT_EQ(matched.LoadBitmapFromMemory(screen.get(), 1, file.data(), uint32_t(file.size()),
                                               0, 0, true),
                  0);
        std::vector<uint32_t> indices = AllPixels(copied);
        std::vector<uint32_t> expected_indices =
            rle ? std::vector<uint32_t>{1, 1, 1, 1, 0, 1, 2, 0}
                : std::vector<uint32_t>{1, 2, 0, 1, 0, 1, 2, 0};
        EXPECT_EQ(indices, expected_indices) << rle;
        std::vector<uint32_t> remapped;
        // File index 1 becomes entry 17 and index 2 becomes entry 200. The plain load above keeps
        // the file's own indices.
        for (uint32_t i : expected_indices) remapped.push_back(i == 1 ? 17u : i == 2 ? 200u : 0u);
        EXPECT_EQ(AllPixels(matched), remapped) << rle;
    }
}

TEST_F(EightBitDisplay, TwentyFourBitPicturesAreDrawnThroughGdiToo) {
    Open(64, 48, 8);
    BmpBuilder b;
    b.bits = 24;
    b.width = 2;
    b.height = 1;
    // One row of red and white: 6 bytes of pixels and 2 of padding. In the 3-3-2 cube full red is
    // 7 << 5 = 0xE0 and white is 0xFF.
    b.pixel_data = {0, 0, 255, 255, 255, 255, 0, 0};
    NDX_Surface surface;
    dd::ClearCalls();
    ASSERT_EQ(surface.LoadBitmapFromMemory(screen.get(), 1, b.Build().data(),
                                           uint32_t(b.Build().size()), 0, 0, false),
              0);
    EXPECT_EQ(dd::CountCalls(dd::Op::GetDC), 1);
    // No palette attached: GDI's 3-3-2 colour cube.
    EXPECT_EQ(AllPixels(surface), (std::vector<uint32_t>{0xE0, 0xFF}));
}
