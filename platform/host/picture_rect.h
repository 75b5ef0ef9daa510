#pragma once
// Where the display's picture lies in the window, and the mapping between the two.

#include <cstdint>

namespace platform {

struct PictureRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const PictureRect&) const = default;
};

// How a picture may be scaled: on a screen by a whole number, which keeps every pixel the
// same size, unless that would leave much of the output empty; in a page by any factor (the
// browser scales the canvas, and a page's pixels are not the screen's anyway).
enum class PictureScale : uint8_t { WholeWhereItFills, Any };

// A mode_w x mode_h picture in an out_w x out_h output: centred with its aspect kept, as
// large as the scale allows.
PictureRect FitPicture(int out_w, int out_h, int mode_w, int mode_h, PictureScale scale);

}  // namespace platform
