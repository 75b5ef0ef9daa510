// The generated pictures: the layout the game needs, the encodings its loader reads, and
// pixels that decode (with ImageMagick) exactly to what the generator drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "asset_test_util.h"
#include "game/data_files.h"
#include "pictures.h"

namespace {

using assetgen::IndexedImage;
using assetgen::Rgb;
using assetgen::RgbaImage;

struct PictureSpec {
    const char* path;
    int width, height, bits, compression;
};

const PictureSpec kPictures[] = {
    {DataFiles::BackgroundPic.Path, 640, 480, 8, 1}, {DataFiles::FacesPic.Path, 120, 90, 8, 0},
    {DataFiles::CursorPic.Path, 32, 32, 8, 0},       {DataFiles::WeaponPic.Path, 270, 140, 24, 0},
    {DataFiles::PanelPic.Path, 704, 40, 8, 0},       {DataFiles::BloodPic.Path, 32, 32, 8, 0},
};

TEST(Pictures, HeadersGiveTheSizeAndEncodingTheGameNeeds) {
    for (const PictureSpec& p : kPictures) {
        SCOPED_TRACE(p.path);
        const std::vector<uint8_t> b = asset_test::ReadFile(asset_test::DataDir() / p.path);
        ASSERT_GE(b.size(), 54u);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(asset_test::Le32(b, 2), b.size());
        EXPECT_EQ(asset_test::Le32(b, 14), 40u);
        EXPECT_EQ(static_cast<int>(asset_test::Le32(b, 18)), p.width);
        EXPECT_EQ(static_cast<int>(asset_test::Le32(b, 22)),
                  p.height);  // positive: bottom row first
        EXPECT_EQ(static_cast<int>(asset_test::Le16(b, 28)), p.bits);
        EXPECT_EQ(static_cast<int>(asset_test::Le32(b, 30)), p.compression);
        const uint32_t offset = asset_test::Le32(b, 10);
        if (p.bits == 8) {
            EXPECT_EQ(offset, 54u + 1024u);
            EXPECT_EQ(b[54] | b[55] | b[56], 0) << "palette entry 0 must be black, the colour key";
        }
        if (p.compression == 0) {
            const uint32_t stride = (p.width * p.bits / 8 + 3) / 4 * 4;
            EXPECT_EQ(b.size(), offset + stride * p.height);
        }
    }
}

// What each picture should look like on screen: its palette colour per pixel (black where
// transparent), top row first.
std::vector<uint8_t> Intended(const IndexedImage& image) {
    std::vector<uint8_t> rgb;
    for (uint8_t i : image.pixels)
        rgb.insert(rgb.end(), {image.palette[i].r, image.palette[i].g, image.palette[i].b});
    return rgb;
}
std::vector<uint8_t> Intended(const RgbaImage& image) {
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const Rgb c = image.opaque[i] ? assetgen::KeepVisible(image.pixels[i]) : Rgb{};
        rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
    return rgb;
}

TEST(Pictures, ImageMagickDecodesEachFileToTheGeneratorsPixels) {
    const std::pair<const char*, std::function<std::vector<uint8_t>()>> cases[] = {
        {DataFiles::BackgroundPic.Path, [] { return Intended(assetgen::MakeBackground()); }},
        {DataFiles::FacesPic.Path, [] { return Intended(assetgen::MakeFaces()); }},
        {DataFiles::CursorPic.Path, [] { return Intended(assetgen::MakeCrosshair()); }},
        {DataFiles::WeaponPic.Path, [] { return Intended(assetgen::MakeWeapons()); }},
        {DataFiles::PanelPic.Path, [] { return Intended(assetgen::MakePanel()); }},
        {DataFiles::BloodPic.Path, [] { return Intended(assetgen::MakeBlood()); }},
    };
    for (const auto& [path, intended] : cases) {
        SCOPED_TRACE(path);
        int status = 0;
        const std::vector<uint8_t> decoded =
            asset_test::DecodeWithImageMagick(asset_test::DataDir() / path, &status);
        ASSERT_EQ(status, 0);
        EXPECT_TRUE(decoded == intended());
    }
}

// The 24-bit weapons are lifted by the writer (see the writer's tests); the palette pictures
// must not use a colour that a 5-6-5 display turns into 0, the colour key.
TEST(Pictures, VisiblePixelsNeverTurnIntoTheColourKey) {
    const std::pair<const char*, IndexedImage> pictures[] = {
        {"background", assetgen::MakeBackground()},
        {"faces", assetgen::MakeFaces()},
        {"crosshair", assetgen::MakeCrosshair()},
        {"panel", assetgen::MakePanel()},
        {"blood", assetgen::MakeBlood()}};
    for (const auto& [name, image] : pictures) {
        SCOPED_TRACE(name);
        for (uint8_t i : image.pixels) {
            if (i == 0) continue;
            const Rgb c = image.palette[i];
            ASSERT_TRUE(c.r >= 8 && c.g >= 4 && c.b >= 8)
                << "index " << int(i) << " darker than (8, 4, 8)";
        }
    }
}

int Transparent(const IndexedImage& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += image.At(x, y) == 0;
    return n;
}

TEST(Pictures, BackgroundIsOpaqueEverywhere) {
    const IndexedImage fon = assetgen::MakeBackground();
    EXPECT_EQ(Transparent(fon, 0, 0, 640, 480), 0);
}

TEST(Pictures, FacesStandOnATransparentCellWithTheHeadAtTheTop) {
    const IndexedImage faces = assetgen::MakeFaces();
    struct Cell {
        int x, width, height;
    };
    for (const Cell& c : {Cell{0, 60, 90}, Cell{60, 40, 60}, Cell{100, 20, 40}}) {
        SCOPED_TRACE(c.x);
        // Around the head the cell is see-through, so the face seems to rise out of the ground.
        EXPECT_EQ(faces.At(c.x, 0), 0);
        EXPECT_EQ(faces.At(c.x + c.width - 1, 0), 0);
        EXPECT_EQ(faces.At(c.x, c.height / 3), 0);
        // The head starts in the top rows: the first few rows risen already show something.
        EXPECT_LT(Transparent(faces, c.x, 0, c.x + c.width, 4), c.width * 4);
        // And it is a figure, not a block: a good part of the cell stays see-through.
        const int clear = Transparent(faces, c.x, 0, c.x + c.width, c.height);
        EXPECT_GT(clear, c.width * c.height / 8);
        EXPECT_LT(clear, c.width * c.height * 3 / 4);
    }
    // Nothing outside the cells: the far cell ends at row 40, the middle at row 60.
    EXPECT_EQ(Transparent(faces, 60, 60, 120, 90), 60 * 30);
    EXPECT_EQ(Transparent(faces, 100, 40, 120, 60), 20 * 20);
}

TEST(Pictures, CrosshairIsMostlyClearAndCentredOnItsAimingPoint) {
    const IndexedImage cur = assetgen::MakeCrosshair();
    EXPECT_NE(cur.At(16, 16), 0) << "the aiming point is marked";
    EXPECT_GT(Transparent(cur, 0, 0, 32, 32), 32 * 32 * 6 / 10);
    // Symmetric about pixel (16, 16): the ring's reach matches on all four sides.
    for (int d = 1; d < 16; ++d) {
        EXPECT_EQ(cur.At(16 - d, 16) != 0, cur.At(16 + d, 16) != 0) << d;
        EXPECT_EQ(cur.At(16, 16 - d) != 0, cur.At(16, 16 + d) != 0) << d;
    }
}

TEST(Pictures, WeaponsFireWithAFlashNearTheMuzzle) {
    const RgbaImage sheet = assetgen::MakeWeapons();
    auto bright = [&](int x0, int y0) {  // light pixels in the cell's upper-left quarter
        int n = 0;
        for (int y = y0; y < y0 + 35; ++y)
            for (int x = x0; x < x0 + 45; ++x) {
                const Rgb c = sheet.At(x, y);
                n += sheet.IsOpaque(x, y) && c.r + c.g + c.b > 500;
            }
        return n;
    };
    for (int band = 0; band < 3; ++band) {
        SCOPED_TRACE(band);
        EXPECT_GT(bright(band * 90, 70), bright(band * 90, 0) + 40);
        // Transparent around the gun: the top-right and bottom-left corners of both cells.
        for (int row = 0; row < 2; ++row) {
            EXPECT_FALSE(sheet.IsOpaque(band * 90 + 89, row * 70));
            EXPECT_FALSE(sheet.IsOpaque(band * 90, row * 70 + 69));
        }
    }
}

TEST(Pictures, PanelLeavesDarkRoomForTheLightGreyTexts) {
    const IndexedImage niz = assetgen::MakePanel();
    // Clock at x 25 and score at x 590, drawn from panel row 10, about 16 rows tall.
    auto luminance = [&](int x, int y) {
        const Rgb c = niz.palette[niz.At(x, y)];
        return (c.r * 30 + c.g * 59 + c.b * 11) / 100;
    };
    for (int x0 : {25, 590}) {
        for (int y = 10; y < 26; ++y)
            for (int x = x0; x < x0 + 40; ++x) {
                ASSERT_NE(niz.At(x, y), 0) << x << "," << y;
                ASSERT_LT(luminance(x, y), 0x50) << x << "," << y;  // text is 0xCE
            }
    }
    EXPECT_EQ(Transparent(niz, 0, 0, 640, 40), 0) << "the panel strip is solid";
    // The marker: a frame that lets the band slot under it show through.
    EXPECT_NE(niz.At(640 + 3, 16), 0);
    EXPECT_EQ(niz.At(640 + 32, 16), 0);
    EXPECT_EQ(Transparent(niz, 640, 32, 704, 40), 64 * 8) << "rows 32-39 never reach the screen";
}

}  // namespace
