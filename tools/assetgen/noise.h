#pragma once
// Smooth value noise for textures (grass, clouds, hill outlines). Each value is a pure
// function of the point and the seed, so pictures are reproducible.
#include <climits>
#include <cstdint>
#include <vector>

namespace assetgen {

// Smoothly interpolated noise in [0, 1), features about one unit apart. Pictures are painted
// sample after sample along rows, so the next point mostly falls in the same lattice cell as
// the last or in the one to its right: the hashed corners of the last cell are kept.
class ValueNoise {
public:
    explicit ValueNoise(uint32_t seed) : seed_(seed) {}
    double operator()(double x, double y) const;

private:
    uint32_t seed_;
    // The last cell asked for and its corner values, top left, top right, bottom left,
    // bottom right (a cache: it does not change the values).
    mutable int cell_x_ = INT_MIN, cell_y_ = INT_MIN;
    mutable double corner_[4] = {};
};

// Sum of `octaves` noise layers, each twice as fine and half as strong; result in [0, 1).
class FractalNoise {
public:
    FractalNoise(uint32_t seed, int octaves);
    double operator()(double x, double y) const;

private:
    std::vector<ValueNoise> layers_;
};

}  // namespace assetgen
