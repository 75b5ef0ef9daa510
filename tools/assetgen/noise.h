#pragma once
// Smooth value noise for textures (grass, clouds, hill outlines). Pure functions of their
// arguments, so pictures are reproducible.
#include <cstdint>

namespace assetgen {

// Smoothly interpolated noise in [0, 1), features about one unit apart.
double ValueNoise(double x, double y, uint32_t seed);
// Sum of `octaves` noise layers, each twice as fine and half as strong; result in [0, 1).
double FractalNoise(double x, double y, uint32_t seed, int octaves);

}  // namespace assetgen
