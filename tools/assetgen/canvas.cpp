/*
 * Reduces the canvas's sample grid to one colour and an opaque flag per picture pixel.
 */
#include "canvas.h"

namespace assetgen {

namespace {
// Clamping comes first because shading can push a channel past 255; adding 0.5 then rounds, and
// even 255.5 truncates to 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }
}  // namespace

RgbaImage Canvas::Resolve() const {
    RgbaImage out(width_, height_);
    const int s = scale_;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            int count = 0;
            float r = 0, g = 0, b = 0;
            for (int j = 0; j < s; ++j) {
                for (int i = 0; i < s; ++i) {
                    const size_t k = static_cast<size_t>(y * s + j) * width_ * s + (x * s + i);
                    if (!set_[k]) continue;
                    ++count;
                    r += colour_[k].r;
                    g += colour_[k].g;
                    b += colour_[k].b;
                }
            }
            if (count * 2 < s * s) continue;
            // Dividing by the painted count, not by all samples, keeps unpainted ones from
            // darkening edges.
            out.At(x, y) = {ToByte(r / count), ToByte(g / count), ToByte(b / count)};
            out.opaque[y * width_ + x] = 1;
        }
    }
    return out;
}

}  // namespace assetgen
