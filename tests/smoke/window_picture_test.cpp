// The picture on a real X screen, read back from the server: each way of presenting frames
// without a GPU shows exactly the frame scaled into its rectangle with black around it, at a
// whole-number scale, at 1.5x and unscaled, and again after only some rows changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/picture_rect.h"
#include "platform/sdl/frame_scaler.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_services.h"
#include "tests/smoke/x_session.h"

// Last: Xlib's macros (None, Bool, ...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using platform::PresentPath;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Every pixel unlike its neighbours, so a row or column taken from the wrong place shows.
std::vector<uint16_t> Pattern(uint32_t seed) {
    std::vector<uint16_t> pixels(size_t(kWidth) * kHeight);
    uint32_t x = seed;
    for (auto& p : pixels) {
        x = x * 1664525u + 1013904223u;
        p = uint16_t(x >> 16);
    }
    return pixels;
}

platform::Frame FrameOf(const std::vector<uint16_t>& pixels) {
    return {pixels.data(), kWidth * 2, kWidth, kHeight, platform::PixelLayout::Rgb565};
}

// The screen as our own scaler makes it: the frame in its rectangle, black around it.
std::vector<uint32_t> Expected(const std::vector<uint16_t>& pixels, int screen_w, int screen_h) {
    std::vector<uint32_t> screen(size_t(screen_w) * screen_h, 0);
    platform::PictureRect to = platform::FitPicture(screen_w, screen_h, kWidth, kHeight,
                                                    platform::PictureScale::WholeWhereItFills);
    platform::ScaleFrame(FrameOf(pixels), {0, kHeight}, {}, screen.data(), screen_w * 4, to);
    return screen;
}

// Pixels of the screen that differ from `expected`, and where the first one is.
std::string Differences(const std::vector<uint32_t>& expected, int w, int h) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return "cannot open the display";
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, unsigned(w), unsigned(h),
                              AllPlanes, ZPixmap);
    std::string report;
    long wrong = 0;
    for (int y = 0; image && y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t shown = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
            uint32_t want = expected[size_t(y) * w + x];
            if (shown != want && wrong++ == 0) {
                char where[96];
                std::snprintf(where, sizeof where, "first at (%d, %d): %06X, not %06X", x, y, shown,
                              want);
                report = where;
            }
        }
    }
    if (image) XDestroyImage(image);
    XCloseDisplay(display);
    if (!image) return "cannot read the screen";
    return wrong ? std::to_string(wrong) + " pixels differ, " + report : "";
}

// The window manager makes the window full screen when it gets to it, which a busy machine can
// delay past the wait the host allows itself; a picture drawn before would be cut off.
bool AwaitFullScreen(int w, int h) {
    SDL_Window* window = platform::InstalledSdlHost()->Window();
    for (int tries = 0; tries < 1000; ++tries) {
        int now_w = 0, now_h = 0;
        SDL_GetWindowSize(window, &now_w, &now_h);
        if (now_w == w && now_h == h) return true;
        SDL_Delay(10);
        SDL_PumpEvents();
    }
    return false;
}

struct Case {
    const char* screen;
    int w, h;
    const char* forced;  // KVIM3_PRESENT, or null for the machine's own choice
    PresentPath path;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.screen << " KVIM3_PRESENT=" << (c.forced ? c.forced : "(unset)");
}

class WindowPicture : public testing::TestWithParam<Case> {};

TEST_P(WindowPicture, ShowsTheScaledFrameWholeAndAfterAChange) {
    const Case& c = GetParam();
    XSession x(c.screen);
    ASSERT_EQ(x.Error(), "");
    if (c.forced)
        setenv("KVIM3_PRESENT", c.forced, 1);
    else
        unsetenv("KVIM3_PRESENT");
    std::string error;
    ASSERT_TRUE(platform::StartSdlPlatform(error)) << error;
    platform::Host& host = platform::CurrentHost();
    ASSERT_TRUE(host.OpenWindow("Kvim3 picture test", kWidth, kHeight, 0xCECECE, error)) << error;
    ASSERT_EQ(platform::DesktopPresentPath(), c.path) << "not the way of presenting wanted";
    ASSERT_TRUE(host.SetMode(kWidth, kHeight, error)) << error;
    ASSERT_TRUE(AwaitFullScreen(c.w, c.h)) << "the window never covered the screen";

    std::vector<uint16_t> pixels = Pattern(1);
    host.Present(pixels.data(), kWidth * 2, kWidth, kHeight, platform::PixelLayout::Rgb565);
    host.ShowFrame();
    EXPECT_EQ(Differences(Expected(pixels, c.w, c.h), c.w, c.h), "") << "first frame";

    // Two separate bands and the last row change; the rest must stay as it was.
    std::vector<uint16_t> changed = Pattern(2);
    for (int y = 0; y < kHeight; ++y) {
        if ((y >= 100 && y < 111) || y == 300 || y == kHeight - 1) continue;
        for (int x0 = 0; x0 < kWidth; ++x0)
            changed[size_t(y) * kWidth + x0] = pixels[size_t(y) * kWidth + x0];
    }
    host.Present(changed.data(), kWidth * 2, kWidth, kHeight, platform::PixelLayout::Rgb565);
    host.ShowFrame();
    EXPECT_EQ(Differences(Expected(changed, c.w, c.h), c.w, c.h), "") << "changed rows";
    platform::StopSdlPlatform();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPicture,
    // Without a GPU, X's own scaling is the machine's choice under X11.
    testing::Values(Case{"1920x1080", 1920, 1080, nullptr, PresentPath::ServerScaled},
                    Case{"1280x720", 1280, 720, "server", PresentPath::ServerScaled},
                    Case{"1024x768", 1024, 768, "server", PresentPath::ServerScaled},
                    Case{"1920x1080", 1920, 1080, "surface", PresentPath::WindowSurface},
                    Case{"1280x720", 1280, 720, "surface", PresentPath::WindowSurface}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string way = info.param.path == PresentPath::ServerScaled ? "Server" : "Surface";
        return way + (info.param.forced ? "" : "ByDefault") + "_" + info.param.screen;
    });

}  // namespace
