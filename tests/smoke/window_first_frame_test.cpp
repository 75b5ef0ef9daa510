// The game window on a real X display: once the display mode is set the whole screen is
// black at once, before any frame is presented; the form's colour never shows at full-screen
// size.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/host/host.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/win32/win32.h"
#include "tests/smoke/x_session.h"

namespace {

constexpr uint32_t kFormGrey = 0xCECECE;

// Output of a shell command, trailing newline removed.
std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Pixels of the given colour on the whole screen now.
long PixelsOfColour(uint32_t rgb) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "#%06X", rgb);
    std::string out = CommandOutput(
        std::string("import -window root png:- | convert png:- -fill black +opaque '") + colour +
        "' -fill white -opaque '" + colour + "' -format '%[fx:mean*w*h]' info:");
    return out.empty() ? -1 : std::stol(out);
}

long LitPixels() {
    std::string out = CommandOutput(
        "import -window root png:- | convert png:- -fill white +opaque black "
        "-format '%[fx:mean*w*h]' info:");
    return out.empty() ? -1 : std::stol(out);
}

TEST(GameWindow, ScreenIsBlackOnceTheModeIsSet) {
    XSession x;
    ASSERT_EQ(x.Error(), "");
    std::string error;
    ASSERT_TRUE(platform::StartSdlPlatform(error)) << error;
    platform::Host& host = platform::CurrentHost();
    ASSERT_TRUE(host.OpenWindow("Kvim3 first frame test", 344, 418, kFormGrey, error)) << error;
    // The form shows in its colour first (the window manager maps it a moment later).
    long grey = 0;
    for (int attempt = 0; attempt < 50 && grey <= 0; ++attempt) {
        grey = PixelsOfColour(kFormGrey);
        if (grey <= 0) Sleep(100);
    }
    EXPECT_EQ(grey, 344L * 418L) << "the form never showed in its colour";

    ASSERT_TRUE(host.SetMode(640, 480, error)) << error;
    EXPECT_EQ(LitPixels(), 0) << "the screen is not all black after the mode was set";
    platform::StopSdlPlatform();
}

}  // namespace
