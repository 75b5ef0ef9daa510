#include "noise.h"

#include <cmath>

namespace assetgen {

namespace {

// Hash of a lattice point to [0, 1).
double LatticeValue(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^
                 static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return (h >> 8) * (1.0 / 16777216.0);
}

// floor to an int. std::floor compiles to some twenty instructions on plain x86-64 (no
// SSE4.1), and two are taken for every sample of a textured fill.
int Floor(double v) {
    const int i = static_cast<int>(v);
    return v < i ? i - 1 : i;
}

}  // namespace

double ValueNoise::operator()(double x, double y) const {
    const int ix = Floor(x), iy = Floor(y);
    const double fx = ix, fy = iy;
    if (iy != cell_y_ || ix != cell_x_) {
        if (iy == cell_y_ && ix == cell_x_ + 1) {  // the next cell: its left corners are known
            corner_[0] = corner_[1];
            corner_[2] = corner_[3];
        } else {
            corner_[0] = LatticeValue(ix, iy, seed_);
            corner_[2] = LatticeValue(ix, iy + 1, seed_);
        }
        corner_[1] = LatticeValue(ix + 1, iy, seed_);
        corner_[3] = LatticeValue(ix + 1, iy + 1, seed_);
        cell_x_ = ix;
        cell_y_ = iy;
    }
    auto smooth = [](double t) { return t * t * (3.0 - 2.0 * t); };
    const double tx = smooth(x - fx), ty = smooth(y - fy);
    const double a = corner_[0], b = corner_[1], c = corner_[2], d = corner_[3];
    const double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

FractalNoise::FractalNoise(uint32_t seed, int octaves) {
    for (int i = 0; i < octaves; ++i) layers_.emplace_back(seed + static_cast<uint32_t>(i) * 101u);
}

double FractalNoise::operator()(double x, double y) const {
    double sum = 0, weight = 1, total = 0;
    for (const ValueNoise& layer : layers_) {
        sum += layer(x, y) * weight;
        total += weight;
        weight *= 0.5;
        x *= 2.0;
        y *= 2.0;
    }
    return sum / total;
}

}  // namespace assetgen
