#include "platform/host/picture_rect.h"

#include <algorithm>
#include <cstdint>

namespace platform {

PictureRect FitPicture(int out_w, int out_h, int mode_w, int mode_h, PictureScale scale) {
    if (out_w <= 0 || out_h <= 0 || mode_w <= 0 || mode_h <= 0) return {};
    PictureRect r;
    // The largest picture of the mode's aspect that fits; the output is wider than the mode
    // when its height is the limit.
    bool wider = int64_t(out_w) * mode_h >= int64_t(out_h) * mode_w;
    r.w = wider ? int(int64_t(mode_w) * out_h / mode_h) : out_w;
    r.h = wider ? out_h : int(int64_t(mode_h) * out_w / mode_w);
    int whole = std::min(out_w / mode_w, out_h / mode_h);
    if (scale == PictureScale::WholeWhereItFills && whole >= 1 && whole * mode_w * 4 >= r.w * 3) {
        r.w = whole * mode_w;
        r.h = whole * mode_h;
    }
    r.x = (out_w - r.w) / 2;
    r.y = (out_h - r.h) / 2;
    return r;
}

}  // namespace platform
