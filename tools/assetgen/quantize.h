#pragma once
// Turns a colour picture into an 8-bit palette picture: median cut over its colours, then
// each pixel takes its nearest palette colour, optionally with ordered dithering to keep
// gradients smooth.
#include "image.h"

namespace assetgen {

// Index 0 stays black for the transparent pixels; at most 255 colours are made for the rest,
// every one kept visible on a 5-6-5 display. `dither` is the amplitude of the ordered
// dither in colour levels (0: none).
IndexedImage Quantize(const RgbaImage& image, float dither);

}  // namespace assetgen
