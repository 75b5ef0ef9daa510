/*
 * Stands in for a display by recording requests in plain fields and reporting success. ScreenSize
 * gives back what SetMode stored, 640x480 before that.
 */
#include "platform/host/host.h"

namespace platform {

namespace {
Host* g_host = nullptr;
}

bool NullHost::OpenWindow(const char*, int, int, uint32_t, std::string&) {
    window_open = true;
    return true;
}

bool NullHost::SetMode(int width, int height, std::string&) {
    screen_width = width;
    screen_height = height;
    mode_set = true;
    return true;
}

void NullHost::Present(const void* pixels, int pitch_bytes, int width, int height,
                       PixelLayout layout) {
    ++presented;
    if (on_present) on_present(pixels, pitch_bytes, width, height, layout);
}

void NullHost::WarpPointer(int x, int y) {
    pointer_x = x;
    pointer_y = y;
}

void NullHost::ScreenSize(int& width, int& height) {
    width = screen_width;
    height = screen_height;
}

NullHost& DefaultNullHost() {
    static NullHost host;
    return host;
}

// Checked on every call, so SetHost(nullptr) brings the null host back. SetHost takes no
// ownership: the host must outlive its use here.
Host& CurrentHost() { return g_host ? *g_host : DefaultNullHost(); }

void SetHost(Host* host) { g_host = host; }

}  // namespace platform
