// Damaged and hostile BMP data: the loader must not read past the data (the buffer ends at an
// inaccessible page) nor write outside the picture's rectangle (the rest of the surface keeps
// its sentinel colour). Headers and uncompressed rows that the data cannot hold are refused as
// a cut file, compressions the loader does not decode as no BMP it reads, areas over the
// picture limit as too large; an RLE8 stream is drawn as far as it goes.
#include <gtest/gtest.h>

#include "engine/graphics/bmp_file.h"

#include "graphics_fixture.h"
#include "guarded_buffer.h"

using namespace gfxtest;

namespace {

// Small BMP files are built in memory, damaged in one chosen way and loaded, and both the result
// code and the surface's pixels are checked. The helpers start from a valid 6 x 4 picture and
// change a header field, the length or the RLE8 stream, so that a refusal can be traced to that
// change. The parameterised test loads such a file into a surface already filled with the
// sentinel. Two further tests cover a palette shorter than 256 entries and the limit on the
// picture's area.
constexpr uint32_t kSentinel = 0xBEEF;
// In the 32 x 32 surface the picture covers columns 8 to 13 and rows 8 to 11, which leaves a
// border on all four sides where stray writes show.
constexpr int kX = 8, kY = 8, kW = 6, kH = 4;

BmpBuilder Picture(uint32_t compression, std::vector<uint8_t> data) {
    BmpBuilder b;
    b.width = kW;
    b.height = kH;
    b.compression = compression;
    b.palette = TestPalette(16);
    b.pixel_data = std::move(data);
    return b;
}

// Compression 1 marks the pixel data as RLE8: a count and a palette index, or a zero followed by
// an escape code.
std::vector<uint8_t> Rle(std::vector<uint8_t> stream) { return Picture(1, stream).Build(); }

// BMP fields are little-endian: 5000 (0x1388) is stored as 88 13 00 00. The four bytes must
// already exist, as the file is not extended.
void Put32(std::vector<uint8_t>& file, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(value >> (8 * i));
}

// The offsets used are those of the BMP headers: 10 for the start of the pixel data, 14 for the
// info header's size, 18 for the width and 22 for the height.
std::vector<uint8_t> WithField(size_t at, uint32_t value) {
    std::vector<uint8_t> file = Picture(0, IndexRows(kW, kH, 16)).Build();
    Put32(file, at, value);
    return file;
}

// The size must be below the file's length, because resize would otherwise append zeros. The two
// headers take 14 + 40 = 54 bytes, so a cut at 53 loses the last header byte.
std::vector<uint8_t> Cut(std::vector<uint8_t> file, size_t size) {
    file.resize(size);
    return file;
}

// The pixel data stay as they were, so a tiny stream can claim a huge picture.
std::vector<uint8_t> Sized(std::vector<uint8_t> file, uint32_t width, uint32_t height) {
    Put32(file, 18, width);
    Put32(file, 22, height);
    return file;
}

// A whole 24-bit picture with the given compression value.
std::vector<uint8_t> Rgb24(uint32_t compression) {
    // Six pixels of 3 bytes make 18, padded to 20, so the four rows take 80 bytes. The data are
    // complete, which leaves the compression value as the ground for refusal.
    BmpBuilder b = Picture(compression, std::vector<uint8_t>(BmpRowStride(kW, 24) * kH, 7));
    b.bits = 24;
    return b.Build();
}

struct HostileCase {
    const char* name;
    std::vector<uint8_t> file;
    // Zero means the load succeeds even though the stream is damaged; another value also requires
    // the surface to stay untouched.
    EngineResult expected;
};

class HostileBmp : public DisplayTest, public ::testing::WithParamInterface<HostileCase> {};

}  // namespace

TEST_P(HostileBmp, NeitherReadsPastTheDataNorWritesOutsideThePicture) {
    Open(64, 48, 16);
    const HostileCase& c = GetParam();
    NDX_Surface surface;
    ASSERT_EQ(surface.Create(screen.get(), 3, 32, 32), 0);
    // The fill must come before the load, since the check below recognises untouched pixels by
    // this colour.
    ASSERT_EQ(surface.Fill(kSentinel), 0);
    GuardedBuffer buffer(c.file);
    EXPECT_EQ(
        surface.LoadBitmapFromMemory(screen.get(), 3, buffer.data(), buffer.size(), kX, kY, false),
        c.expected);
    std::vector<uint32_t> pixels = AllPixels(surface);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool inside = x >= kX && x < kX + kW && y >= kY && y < kY + kH;
            uint32_t got = pixels[size_t(y) * 32 + x];
            // After a successful load the pixels inside the picture are left unchecked, because a
            // damaged stream may draw just some of them. After a refusal they too must still hold
            // the sentinel, so the loader has to decide before it draws.
            if (!inside || c.expected != 0) {
                ASSERT_EQ(got, kSentinel) << x << "," << y;
            }
        }
}

// The uncompressed rows take 6 bytes padded to 8, 32 in total, so 54 + 1024 + 31 is one byte
// short. In the RLE8 streams, 0 0 ends a line, 0 1 ends the picture, 0 2 is followed by a move
// right and up, and 0 with 3 or more starts a run of literal indices. The run 10 1 therefore asks
// for ten pixels in a row of six.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileBmp,
    ::testing::Values(
        HostileCase{"cut in the file header", Cut(Picture(0, IndexRows(kW, kH, 16)).Build(), 10), LoadResult::FileCut},
        HostileCase{"cut in the info header", Cut(Picture(0, IndexRows(kW, kH, 16)).Build(), 53), LoadResult::FileCut},
        HostileCase{"headers only", Cut(Picture(0, IndexRows(kW, kH, 16)).Build(), 54), LoadResult::FileCut},
        HostileCase{"uncompressed rows one byte short",
                    Cut(Picture(0, IndexRows(kW, kH, 16)).Build(), 54 + 1024 + 31), LoadResult::FileCut},
        HostileCase{"bfOffBits past the end", WithField(10, 5000), LoadResult::FileCut},
        HostileCase{"bfOffBits far past the end", WithField(10, 0xFFFFFFF0u), LoadResult::FileCut},
        HostileCase{"width zero", WithField(18, 0), SurfaceResult::NotABmp},
        HostileCase{"height zero", WithField(22, 0), SurfaceResult::NotABmp},
        HostileCase{"negative width", WithField(18, uint32_t(-6)), SurfaceResult::NotABmp},
        HostileCase{"negative height (top-down)", WithField(22, uint32_t(-4)), SurfaceResult::NotABmp},
        HostileCase{"width 2^31-1", WithField(18, 0x7FFFFFFF), LoadResult::FileTooLarge},
        HostileCase{"height 2^31-1", WithField(22, 0x7FFFFFFF), LoadResult::FileTooLarge},
        HostileCase{"sizes overflow 32 bits", [] {
                        auto f = WithField(18, 65535);
                        // The product, 4,294,836,225 pixels, does not fit a signed 32-bit integer,
                        // although each side is a modest number.
                        Put32(f, 22, 65535);
                        return f;
                    }(), LoadResult::FileTooLarge},
        HostileCase{"info header of 108 bytes", WithField(14, 108), SurfaceResult::NotABmp},
        HostileCase{"24-bit rows short", [] {
                        // This is 79 bytes, one less than four padded rows of 20.
                        BmpBuilder b = Picture(0, std::vector<uint8_t>(20 * kH - 1, 7));
                        b.bits = 24;
                        return b.Build();
                    }(), LoadResult::FileCut},
        HostileCase{"8-bit, compression 2 (RLE4)", Picture(2, IndexRows(kW, kH, 16)).Build(), SurfaceResult::NotABmp},
        HostileCase{"8-bit, compression 3 (bit fields)", Picture(3, IndexRows(kW, kH, 16)).Build(), SurfaceResult::NotABmp},
        HostileCase{"24-bit, compression 1", Rgb24(1), SurfaceResult::NotABmp},
        HostileCase{"24-bit, compression 4 (JPEG)", Rgb24(4), SurfaceResult::NotABmp},
        HostileCase{"RLE8 declaring 8192x8192", Sized(Rle({0, 1}), 8192, 8192), LoadResult::FileTooLarge},
        HostileCase{"RLE8 one row over the pixel limit", Sized(Rle({0, 1}), 2048, 2049), LoadResult::FileTooLarge},
        HostileCase{"encoded run past the row end", Rle({10, 1, 0, 1}), 0},
        HostileCase{"absolute run past the row end", Rle({0, 8, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1}), 0},
        HostileCase{"delta out of the picture", Rle({0, 2, 200, 200, 3, 1, 0, 1}), 0},
        HostileCase{"delta past the right edge, then runs", Rle({0, 2, 5, 0, 9, 2, 0, 3, 1, 2, 3, 0, 0, 1}), 0},
        HostileCase{"more lines than the height", Rle({6, 1, 0, 0, 6, 2, 0, 0, 6, 3, 0, 0, 6, 4, 0,
                                                       0, 6, 5, 0, 0, 6, 6, 0, 0, 0, 1}), 0},
        HostileCase{"no end of picture", Rle({3, 1, 0, 0, 2, 2}), 0},
        HostileCase{"absolute run cut by the end", Rle({0, 9, 1, 2}), 0},
        HostileCase{"delta cut by the end", Rle({0, 2, 5}), 0},
        HostileCase{"odd last byte", Rle({2, 1, 3}), 0},
        HostileCase{"empty stream", Rle({}), 0},
        HostileCase{"stream of deltas only", [] {
                        std::vector<uint8_t> s;
                        // Each move goes 255 columns right and no rows up, so the position adds up
                        // to 1,020,000, far past the picture and past 16 bits.
                        for (int i = 0; i < 4000; ++i) s.insert(s.end(), {0, 2, 255, 0});
                        // A run of three pixels follows at that position, with no end code after
                        // it.
                        s.insert(s.end(), {3, 1});
                        return Rle(s);
                    }(), 0}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest accepts letters, digits and underscores in these names. They must also stay
        // distinct after the replacement. The cast keeps isalnum from getting a negative value.
        for (char& ch : name)
            if (!isalnum(uint8_t(ch))) ch = '_';
        return name;
    });

TEST(ShortPalette, EntriesPastTheDataAreBlackAndOverlapsAreReadAsTheyStand) {
    // Four palette entries, pixel data right after them: entries 4 and on overlap the pixel
    // data, and those past the end of the file are black.
    platform::ddraw::ResetDevice();
    NDX_Screen screen;
    ASSERT_EQ(screen.CreateDirectDraw(), 0);
    ASSERT_EQ(screen.CreateDisplay(0, FakeWindow(), 64, 48, 16), 0);
    BmpBuilder b;
    b.width = 4;
    b.height = 1;
    // Just the four given entries are written, so the pixel data start at 54 + 16 = 70, where a
    // fifth entry would be.
    b.full_palette = false;
    b.palette = TestPalette(4);
    // Index 255 would have its entry at 54 + 255 * 4 = 1074, far past the 74 bytes of the file, so
    // it must come out black.
    b.pixel_data = {3, 0, 4, 255};
    std::vector<uint8_t> file = b.Build();
    ASSERT_EQ(file.size(), 54u + 16 + 4);
    GuardedBuffer buffer(file);
    NDX_Surface surface;
    ASSERT_EQ(surface.LoadBitmapFromMemory(&screen, 1, buffer.data(), buffer.size(), 0, 0, false),
              0);
    // Entry 4 is the four pixel bytes themselves: blue 3, green 0, red 4.
    EXPECT_EQ(AllPixels(surface),
              (std::vector<uint32_t>{Rgb565(TestColour(3).r, TestColour(3).g, TestColour(3).b),
                                     Rgb565(TestColour(0).r, TestColour(0).g, TestColour(0).b),
                                     Rgb565(4, 0, 3), 0}));
}

TEST(PictureLimit, AreasUpToTheLimitAreReadAndLargerOnesMakeNoSurface) {
    // The stream holds nothing but the end code. RLE8 data may stop early, so these few bytes
    // serve for every size below, where uncompressed rows would need megabytes.
    std::vector<uint8_t> rle = Rle({0, 1});
    struct Area {
        uint32_t width, height;
        bool read;
    };
    // The area counts, not the sides: 2048 x 2048 and 4096 x 1024 are both 4,194,304 pixels and
    // 65535 x 64 is 64 fewer, while 2049 x 2048 is 2,048 more and is refused.
    for (Area a : {Area{2048, 2048, true}, Area{4096, 1024, true}, Area{65535, 64, true},
                   Area{2049, 2048, false}, Area{65535, 65, false}, Area{8192, 8192, false}}) {
        std::vector<uint8_t> file = Sized(rle, a.width, a.height);
        BmpPicture picture;
        EXPECT_EQ(ReadBmp(file.data(), uint32_t(file.size()), picture) == 0, a.read)
            << a.width << "x" << a.height;
    }

    // The game's case: no surface yet. A refused picture makes none.
    platform::ddraw::ResetDevice();
    NDX_Screen screen;
    ASSERT_EQ(screen.CreateDirectDraw(), 0);
    ASSERT_EQ(screen.CreateDisplay(0, FakeWindow(), 64, 48, 16), 0);
    // The count is taken after the display is set up, so surfaces made for it do not matter.
    int before = platform::ddraw::CountCalls(platform::ddraw::Op::CreateSurface);
    std::vector<uint8_t> huge = Sized(rle, 8192, 8192);
    NDX_Surface surface;
    EXPECT_EQ(
        surface.LoadBitmapFromMemory(&screen, 1, huge.data(), uint32_t(huge.size()), 0, 0, false),
        LoadResult::FileTooLarge);
    EXPECT_EQ(surface.DDSurface, nullptr);
    EXPECT_EQ(platform::ddraw::CountCalls(platform::ddraw::Op::CreateSurface), before);
}
