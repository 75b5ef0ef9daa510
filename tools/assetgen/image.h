#pragma once
// The finished pictures, as the BMP writer takes them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A 5-6-5 display turns any colour darker than this into pixel value 0, the colour key, so
// every visible colour is kept at or above it in each channel.
inline constexpr Rgb kDarkestVisible{8, 4, 8};
inline Rgb KeepVisible(Rgb c) {
    return {std::max(c.r, kDarkestVisible.r), std::max(c.g, kDarkestVisible.g),
            std::max(c.b, kDarkestVisible.b)};
}

// Straight colour picture; pixels with `opaque` false are written as black (transparent).
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    std::vector<uint8_t> opaque;

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(w * h), opaque(w * h, 0) {}
    Rgb& At(int x, int y) { return pixels[y * width + x]; }
    const Rgb& At(int x, int y) const { return pixels[y * width + x]; }
    bool IsOpaque(int x, int y) const { return opaque[y * width + x] != 0; }
    // Copies `src` in at (x, y); its transparent pixels leave this picture as it was.
    void Paste(const RgbaImage& src, int x, int y);
};

// Palette picture; index 0 is black and means transparent.
struct IndexedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // top row first
    std::array<Rgb, 256> palette{};

    uint8_t At(int x, int y) const { return pixels[y * width + x]; }
};

}  // namespace assetgen
