#include "platform/sdl/sdl_host.h"

#include <algorithm>
#include <cmath>

namespace platform {

SdlHost::~SdlHost() { CloseWindow(); }

bool SdlHost::OpenWindow(const char* caption, int width, int height, uint32_t rgb,
                         std::string& error) {
    // Sharp pixels: the hint must be set before any texture is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    window_ = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot create the game window: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw into the game window: ") + SDL_GetError();
        CloseWindow();
        return false;
    }
    SDL_SetRenderDrawColor(renderer_, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    SDL_RaiseWindow(window_);
    return true;
}

void SdlHost::CloseWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

bool SdlHost::SetMode(int width, int height, std::string& error) {
    if (!window_) {
        error = "no window to show the display mode in";
        return false;
    }
    mode_width_ = width;
    mode_height_ = height;
    if (place_ == HostPlace::WebPage) {
        SDL_SetWindowSize(window_, width, height);
        FitToWindow();
        return true;
    }
    fullscreen_ = true;
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        error = std::string("cannot switch the window to full screen: ") + SDL_GetError();
        return false;
    }
    FitToWindow();
    return true;
}

void SdlHost::FitToWindow() {
    if (!renderer_ || mode_width_ <= 0) return;
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    double scale = std::min(double(out_w) / mode_width_, double(out_h) / mode_height_);
    // Whole-number scaling keeps every pixel the same size; use it unless it would leave
    // much of the screen empty.
    bool whole = scale >= 1.0 && std::floor(scale) / scale >= 0.75;
    SDL_RenderSetIntegerScale(renderer_, whole ? SDL_TRUE : SDL_FALSE);
    SDL_RenderSetLogicalSize(renderer_, mode_width_, mode_height_);
    // The pointer stays in the window while the game has the focus (SDL lets it go while
    // another window has it). Under X11 SDL stops warping while a pointer area is set, and
    // the game holds its pointer by warping, so the black bars are kept clear there by
    // warping back (see the event source); elsewhere the area keeps the pointer out of them.
    SDL_SetWindowMouseGrab(window_, SDL_TRUE);
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) {
        int left = 0, top = 0, right = 0, bottom = 0;
        SDL_RenderLogicalToWindow(renderer_, 0, 0, &left, &top);
        SDL_RenderLogicalToWindow(renderer_, float(mode_width_), float(mode_height_), &right,
                                  &bottom);
        SDL_Rect area{left, top, right - left, bottom - top};
        SDL_SetWindowMouseRect(window_, &area);
    }
}

void SdlHost::ToggleFullscreen() {
    if (!window_ || mode_width_ <= 0 || place_ == HostPlace::WebPage) return;
    fullscreen_ = !fullscreen_;
    if (fullscreen_) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_Rect usable{0, 0, mode_width_, mode_height_};
        SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable);
        int k = std::max(1, std::min(usable.w / mode_width_, usable.h / mode_height_));
        SDL_SetWindowSize(window_, mode_width_ * k, mode_height_ * k);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    FitToWindow();
    Redraw();
}

void SdlHost::Present(const void* pixels, int pitch_bytes, int width, int height,
                      PixelLayout layout) {
    if (!renderer_) return;
    Uint32 format = layout == PixelLayout::Rgb565     ? SDL_PIXELFORMAT_RGB565
                    : layout == PixelLayout::Xrgb1555 ? SDL_PIXELFORMAT_RGB555
                                                      : SDL_PIXELFORMAT_RGB888;
    if (!texture_ || format != texture_format_ || width != texture_width_ ||
        height != texture_height_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width,
                                     height);
        texture_format_ = format;
        texture_width_ = width;
        texture_height_ = height;
        if (!texture_) return;
    }
    SDL_UpdateTexture(texture_, nullptr, pixels, pitch_bytes);
    Redraw();
}

void SdlHost::Redraw() {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlHost::ShowPointer(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlHost::WarpPointer(int x, int y) {
    if (!window_ || !renderer_) return;
    // The pointer is held only while the game has the focus.
    if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS)) return;
    int wx = x, wy = y;
    if (mode_width_ > 0) {
        // To the middle of the display pixel, unless the pointer already lies on it: holding
        // it in a band must not nudge it sideways.
        SDL_RenderLogicalToWindow(renderer_, float(x) + 0.5f, float(y) + 0.5f, &wx, &wy);
        int px = 0, py = 0;
        float lx = 0, ly = 0;
        SDL_GetMouseState(&px, &py);
        SDL_RenderWindowToLogical(renderer_, px, py, &lx, &ly);
        if (int(std::floor(lx)) == x) wx = px;
        if (int(std::floor(ly)) == y) wy = py;
    }
    SDL_WarpMouseInWindow(window_, wx, wy);
}

void SdlHost::ShowMessage(const char* text, const char* caption) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, window_);
}

void SdlHost::ScreenSize(int& width, int& height) {
    if (mode_width_ > 0) {
        width = mode_width_;
        height = mode_height_;
        return;
    }
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        width = desktop.w;
        height = desktop.h;
    } else {
        width = height = 0;
    }
}

void SdlHost::ClampToDisplay(int& x, int& y) const {
    if (mode_width_ <= 0) return;
    x = std::clamp(x, 0, mode_width_ - 1);
    y = std::clamp(y, 0, mode_height_ - 1);
}

}  // namespace platform
