#include "platform/host/picture_rect.h"

#include <gtest/gtest.h>

namespace {

using platform::FitPicture;
using platform::PictureRect;
using platform::PictureScale;

struct Fit {
    int out_w, out_h;
    PictureScale scale;
    PictureRect expected;
};

// The 640x480 display in outputs of several shapes: whole-number scaling on a screen where it
// fills most of it, the largest picture with the aspect kept otherwise and in a page.
TEST(PictureRect, KeepsTheAspectAndScalesByWholeNumbersOnlyWhereThatFills) {
    constexpr auto whole = PictureScale::WholeWhereItFills;
    constexpr auto any = PictureScale::Any;
    const Fit cases[] = {
        {1920, 1080, whole, {320, 60, 1280, 960}},
        {1920, 1080, any, {240, 0, 1440, 1080}},
        {800, 600, whole, {80, 60, 640, 480}},
        {800, 600, any, {0, 0, 800, 600}},
        {1000, 700, whole, {33, 0, 933, 700}},  // twice would not fit, once would leave a third
        {640, 1000, any, {0, 260, 640, 480}},   // taller than the mode
        {500, 400, whole, {0, 12, 500, 375}},   // smaller than the mode
        {0, 480, any, {0, 0, 0, 0}},
    };
    for (const Fit& c : cases) {
        PictureRect r = FitPicture(c.out_w, c.out_h, 640, 480, c.scale);
        SCOPED_TRACE(testing::Message() << c.out_w << "x" << c.out_h);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
    }
}

}  // namespace
