#pragma once
// A supersampled drawing surface: shapes are filled in picture coordinates (floats, pixel
// (0, 0) covers 0..1), several samples per pixel, and `Resolve` averages them into smooth
// edges. Untouched samples stay transparent.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "image.h"

namespace assetgen {

struct Color {
    float r = 0, g = 0, b = 0;  // 0..255
};

// 0xRRGGBB
constexpr Color Hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF), static_cast<float>((rgb >> 8) & 0xFF),
            static_cast<float>(rgb & 0xFF)};
}
inline Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// Brightness: k < 1 darkens, k > 1 lightens (clamped later).
inline Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k}; }

struct Box {
    float x0, y0, x1, y1;
};

class Canvas {
public:
    Canvas(int width, int height, int scale)
        : width_(width), height_(height), scale_(scale),
          colour_(static_cast<size_t>(width * scale) * height * scale), set_(colour_.size(), 0) {}

    // Paints every sample inside `shape`. `paint` is a Color or a callable (x, y) -> Color.
    template <class Shape, class Paint>
    void Fill(const Shape& shape, const Paint& paint) {
        Visit(shape, [&](size_t i, float x, float y) {
            colour_[i] = ColourOf(paint, x, y);
            set_[i] = 1;
        });
    }

    // Glazes the already painted samples inside `shape` (shadows, highlights, texture).
    template <class Shape, class Paint>
    void Blend(const Shape& shape, const Paint& paint, float alpha) {
        Visit(shape, [&](size_t i, float x, float y) {
            if (set_[i]) colour_[i] = Mix(colour_[i], ColourOf(paint, x, y), alpha);
        });
    }

    // A pixel is opaque when at least half its samples are painted; its colour is their mean.
    RgbaImage Resolve() const;

private:
    template <class Paint>
    static Color ColourOf(const Paint& paint, float x, float y) {
        if constexpr (std::is_invocable_v<Paint, float, float>) {
            return paint(x, y);
        } else {
            return paint;
        }
    }

    template <class Shape, class Action>
    void Visit(const Shape& shape, Action action) {
        const Box b = shape.Bounds();
        const int s = scale_;
        const int sx0 = std::max(0, static_cast<int>(std::floor(b.x0 * s)));
        const int sy0 = std::max(0, static_cast<int>(std::floor(b.y0 * s)));
        const int sx1 = std::min(width_ * s, static_cast<int>(std::ceil(b.x1 * s)));
        const int sy1 = std::min(height_ * s, static_cast<int>(std::ceil(b.y1 * s)));
        const float inv = 1.0f / s;
        for (int sy = sy0; sy < sy1; ++sy) {
            const float y = (sy + 0.5f) * inv;
            for (int sx = sx0; sx < sx1; ++sx) {
                const float x = (sx + 0.5f) * inv;
                if (shape.Contains(x, y)) action(static_cast<size_t>(sy) * width_ * s + sx, x, y);
            }
        }
    }

    int width_, height_, scale_;
    std::vector<Color> colour_;
    std::vector<uint8_t> set_;
};

}  // namespace assetgen
