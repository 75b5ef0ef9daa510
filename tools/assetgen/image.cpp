/*
 * Copies one picture's opaque pixels into another, clipped at the target's edges, so x and y may
 * be negative.
 */
#include "image.h"

#include <algorithm>

namespace assetgen {

void RgbaImage::Paste(const RgbaImage& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        for (int sx = 0; sx < src.width; ++sx) {
            const int dx = x + sx, dy = y + sy;
            if (!src.IsOpaque(sx, sy) || dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
            At(dx, dy) = src.At(sx, sy);
            // Unmarked, the pixel would stay transparent.
            opaque[dy * width + dx] = 1;
        }
    }
}

}  // namespace assetgen
