// Every generated file loads through the game's own loaders, the way InitGame loads them:
// pictures onto a 640x480x16 display, sounds onto the sound device, all with result 0.
#include <gtest/gtest.h>

#include <string>

#include "asset_test_util.h"
#include "engine/graphics/ndx_pixel_format.h"
#include "engine/graphics/ndx_screen.h"
#include "engine/graphics/ndx_surface.h"
#include "engine/sound/ndx_sample.h"
#include "engine/sound/ndx_sound.h"
#include "game/data_files.h"
#include "pictures.h"
#include "platform/ddraw/ddraw_faults.h"

namespace {

HWND Window() { return reinterpret_cast<HWND>(uintptr_t(0x4B56)); }

uint16_t Rgb565(assetgen::Rgb c) {
    // Drops the low bits of each channel: (200, 100, 50) becomes 25, 25 and 6, packed as 0xCB26.
    return uint16_t((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3));
}

// The pixels of the surface, which the test expects to be 16 bits per pixel.
std::vector<uint16_t> Pixels(NDX_Surface& s) {
    std::vector<uint16_t> out;
    EXPECT_EQ(s.Lock(), 0);
    // Each row is found through Pitch, not Width, because a surface may pad its rows. The pixels
    // are read between Lock and Unlock, while the surface memory is mapped.
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x)
            out.push_back(reinterpret_cast<const uint16_t*>(s.Pixels + y * s.Pitch)[x]);
    EXPECT_EQ(s.Unlock(), 0);
    return out;
}

std::vector<uint16_t> Expected(const assetgen::IndexedImage& image) {
    std::vector<uint16_t> out;
    // Index 0 is the see-through one and is expected as pixel value 0 without looking at its
    // palette entry.
    for (uint8_t i : image.pixels) out.push_back(i ? Rgb565(image.palette[i]) : 0);
    return out;
}
std::vector<uint16_t> Expected(const assetgen::RgbaImage& image) {
    std::vector<uint16_t> out;
    // KeepVisible is applied before packing so that an opaque dark pixel does not become 0 and get
    // mistaken for a see-through one.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        out.push_back(image.opaque[i] ? Rgb565(assetgen::KeepVisible(image.pixels[i])) : 0);
    return out;
}

TEST(EngineLoad, EveryPictureLoadsOntoTheGamesDisplayAsDrawn) {
    platform::ddraw::ResetDevice();
    NDX_Screen screen;
    ASSERT_EQ(screen.CreateDirectDraw(), 0);
    ASSERT_EQ(screen.CreateDisplay(0, Window(), 640, 480, 16), 0);
    // Pixels and Rgb565 both assume 16-bit pixels, so no comparison below would mean anything at
    // another depth.
    ASSERT_EQ(screen.PixelFormat->BitCount, 16u);
    // The expected pixels are drawn anew by the generator's functions, while the loader reads the
    // files on disk, so a stale data file fails here too.
    const struct {
        const char* path;
        int width, height;
        std::vector<uint16_t> expected;
    } pictures[] = {
        {DataFiles::CursorPic.Path, 32, 32, Expected(assetgen::MakeCrosshair())},
        {DataFiles::PanelPic.Path, 704, 40, Expected(assetgen::MakePanel())},
        {DataFiles::BackgroundPic.Path, 640, 480, Expected(assetgen::MakeBackground())},
        {DataFiles::WeaponPic.Path, 270, 140, Expected(assetgen::MakeWeapons())},
        {DataFiles::FacesPic.Path, 120, 90, Expected(assetgen::MakeFaces())},
        {DataFiles::BloodPic.Path, 32, 32, Expected(assetgen::MakeBlood())},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.path);
        NDX_Surface surface;
        const std::string path = (asset_test::DataDir() / p.path).string();
        // A failed load ends the test at once, because the checks below would otherwise look at a
        // surface without a picture.
        ASSERT_EQ(surface.LoadBitmap(&screen, 1, path.c_str(), false), 0);
        EXPECT_EQ(surface.Width, p.width);
        EXPECT_EQ(surface.Height, p.height);
        // Pixel value 0 appears exactly where the picture is meant to be see-through.
        EXPECT_TRUE(Pixels(surface) == p.expected);
    }
}

TEST(EngineLoad, EverySoundLoadsOntoTheSoundDevice) {
    // Declared outside the loop so that the device outlives each sample created on it.
    NDX_Sound sound;
    ASSERT_EQ(sound.Create(Window()), 0);
    for (const DataFile& wav :
         {DataFiles::ShotSample0, DataFiles::ShotSample1, DataFiles::ShotSample2,
          DataFiles::MusicSample0, DataFiles::MusicSample1, DataFiles::MusicSample2,
          DataFiles::HitSample0, DataFiles::HitSample1, DataFiles::HitSample2}) {
        SCOPED_TRACE(wav.Path);
        NDX_Sample sample;
        const auto file = asset_test::DataDir() / wav.Path;
        ASSERT_EQ(sample.LoadWave(&sound, file.string().c_str(), 1), 0);
        // A 44-byte header, the data and an odd-length pad byte must make up the whole file. With
        // 1001 data bytes the file has 1046, and 1001 + 44 equals 1046 - 1.
        EXPECT_EQ(sample.DataSize + 44, asset_test::ReadFile(file).size() - (sample.DataSize & 1));
        EXPECT_EQ(sample.Play(0), 0);
    }
}

}  // namespace
