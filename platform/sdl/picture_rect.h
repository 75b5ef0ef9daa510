#pragma once
// Where the display's picture lies in the window, and the mapping between the two.

namespace platform {

struct PictureRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// A mode_w x mode_h picture in an out_w x out_h output: centred with its aspect kept, scaled
// by a whole number unless that would leave much of the output empty.
PictureRect FitPicture(int out_w, int out_h, int mode_w, int mode_h);

}  // namespace platform
