/*
 * Turns generated palette images into 5-6-5 pictures, with or without key pixels, and encodes the
 * background as BMP files. Each result lives in a function-local static, built on the first call
 * and returned by reference afterwards, so a benchmark that asks before its loop does not time the
 * making. The BMP files go into a folder named after the process id. Once RemoveBmpFiles has run,
 * BmpFile still returns the paths but does not write the files again.
 */
#include "bench_pictures.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <random>

#include "tools/assetgen/bmp_writer.h"
#include "tools/assetgen/pictures.h"

namespace fs = std::filesystem;

namespace bench {

namespace {

// Drops the low 3, 2 and 3 bits: (255, 128, 8) becomes 31 << 11 | 32 << 5 | 1 = 0xFC01. Very dark
// colours can become 0, which equals kKey.
uint16_t To565(const assetgen::Rgb& c) {
    return uint16_t((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3));
}

const assetgen::IndexedImage& Background() {
    static const assetgen::IndexedImage image = assetgen::MakeBackground();
    return image;
}

Picture565 ToPicture(const assetgen::IndexedImage& image, int left, int width) {
    Picture565 out{width, image.height, {}};
    for (int y = 0; y < image.height; ++y)
        for (int x = left; x < left + width; ++x)
            out.pixels.push_back(To565(image.palette[image.At(x, y)]));
    return out;
}

// Red and blue have five bits and green six, so doubling the first two puts them on one scale; the
// sum runs from 0 to 187.
int Brightness(uint16_t p) { return (p >> 11) * 2 + ((p >> 5) & 0x3F) + (p & 0x1F) * 2; }

Picture565 MakeRealistic() {
    // The darkest 30% of the picture become key pixels: shadows and outlines, in runs.
    Picture565 out = ToPicture(Background(), 0, Background().width);
    std::vector<int> levels;
    for (uint16_t p : out.pixels) levels.push_back(Brightness(p));
    auto cut = levels.begin() + levels.size() * 3 / 10;
    // Only the element at the cut needs its sorted place: for 640x480 that is index 92160 of
    // 307200. Pixels equal to the threshold are kept, so ties can leave the share under 30%.
    std::nth_element(levels.begin(), cut, levels.end());
    int threshold = *cut;
    for (uint16_t& p : out.pixels)
        if (Brightness(p) < threshold || p == kKey) p = kKey;
    return out;
}

Picture565 MakeNoise() {
    Picture565 out = ToPicture(Background(), 0, Background().width);
    // A fixed seed, so that repeated runs scatter the key alike.
    std::mt19937 random(9);
    std::bernoulli_distribution keyed(0.3);
    for (uint16_t& p : out.pixels) {
        if (keyed(random))
            p = kKey;
        else if (p == kKey)
            p = 0x0841;
    }
    return out;
}

fs::path ScratchFolder() {
    return fs::temp_directory_path() / ("kvim-bench-" + std::to_string(getpid()));
}

std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::create_directories(ScratchFolder());
    fs::path path = ScratchFolder() / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

assetgen::RgbaImage ToRgba(const assetgen::IndexedImage& image) {
    assetgen::RgbaImage out(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            out.At(x, y) = image.palette[image.At(x, y)];
            out.opaque[size_t(y) * image.width + x] = 1;
        }
    return out;
}

}  // namespace

double KeyShare(const Picture565& p) {
    return double(std::count(p.pixels.begin(), p.pixels.end(), kKey)) / double(p.pixels.size());
}

const Picture565& RealisticKeyed() {
    static const Picture565 picture = MakeRealistic();
    return picture;
}

const Picture565& NoiseKeyed() {
    static const Picture565 picture = MakeNoise();
    return picture;
}

const Picture565& FaceSprite() {
    static const Picture565 picture = ToPicture(assetgen::MakeFaces(), 0, 60);
    return picture;
}

const Picture565& Backdrop() {
    static const Picture565 picture = [] {
        Picture565 p = ToPicture(Background(), 0, Background().width);
        std::replace(p.pixels.begin(), p.pixels.end(), kKey, uint16_t(0x0841));
        return p;
    }();
    return picture;
}

const std::string& BmpFile(BmpKind kind) {
    // The order must follow BmpKind, whose value is the index. The first call writes all three
    // files, whichever kind is asked for.
    static const std::array<std::string, 3> files = {
        WriteFile("bits8.bmp", assetgen::EncodeBmp8(Background())),
        WriteFile("rle8.bmp", assetgen::EncodeBmpRle8(Background())),
        WriteFile("bits24.bmp", assetgen::EncodeBmp24(ToRgba(Background()))),
    };
    return files[size_t(kind)];
}

void RemoveBmpFiles() {
    std::error_code ignored;
    fs::remove_all(ScratchFolder(), ignored);
}

}  // namespace bench
