#pragma once
// Our own nearest-neighbour scaling of a display frame into a 32-bit window surface: one
// table look-up per source pixel and row copies, so a whole-number scale costs little more
// than writing the output once.
#include <cstdint>

#include "platform/host/host.h"
#include "platform/host/picture_rect.h"

namespace platform {

struct Frame {
    const void* pixels = nullptr;
    int pitch_bytes = 0;
    int width = 0;
    int height = 0;
    PixelLayout layout = PixelLayout::Rgb565;
};

// Where the 8-bit red, green and blue channels lie in a 32-bit output pixel.
struct Channels32 {
    int red_shift = 16;
    int green_shift = 8;
    int blue_shift = 0;
};

// Rows first to end - 1.
struct RowSpan {
    int first = 0;
    int end = 0;
};

// The output rows (counted from the top of `to`) that show the given rows of a frame of
// `frame_height` rows scaled to fill `to`.
RowSpan OutputRows(RowSpan rows, int frame_height, PictureRect to);

// Writes the given rows of the frame, scaled to fill `to`, into the 32-bit pixels at `dest`;
// nothing outside their output rows is touched.
void ScaleFrame(const Frame& frame, RowSpan rows, Channels32 channels, uint32_t* dest,
                int dest_pitch_bytes, PictureRect to);

}  // namespace platform
