#include "platform/sdl/sdl_host.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/full_screen_cover.h"
#include "platform/sdl/window_background.h"
#include "platform/sdl/window_icon.h"

namespace platform {

namespace {
constexpr uint32_t kBlack = 0;
// Shown in the title while a window holds the pointer.
constexpr const char* kReleaseHint = " - Ctrl+Alt releases the pointer";

// Sets what SDL must know before the window is made for the path.
void PrepareForPath(PresentPath path) {
    if (path != PresentPath::Renderer) {
        // Under X11 the window surface goes straight over shared memory, not through a
        // renderer of SDL's; Wayland has no such path and SDL keeps its own.
        if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        // Sharp pixels: the hint must be set before any texture is made.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    }
}

// Pumps SDL's events until `done` holds or about 200 ms have passed: the window manager
// answers a change of the window a moment later.
template <typename Done>
void AwaitWindowManager(Done done) {
    for (int tries = 0; tries < 100 && !done(); ++tries) {
        SDL_Delay(2);
        SDL_PumpEvents();
    }
}
}  // namespace

SdlHost::~SdlHost() { CloseWindow(); }

bool SdlHost::OpenWindow(const char* caption, int width, int height, uint32_t rgb,
                         std::string& error) {
    caption_ = caption;
    PrepareForPath(path_);
    // On a desktop the window's own pixels, however dense; in a page the canvas keeps the
    // display's size and the page scales it (SDL's canvas for a dense screen kept the picture
    // in its top-left quarter).
    Uint32 dense = place_ == HostPlace::Desktop ? SDL_WINDOW_ALLOW_HIGHDPI : 0;
    window_ = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_BORDERLESS | dense);
    if (!window_) {
        error = std::string("cannot create the game window: ") + SDL_GetError();
        return false;
    }
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
    SetWindowIcon(window_);  // a page shows its own icon, Windows the program's resource
#endif
#if defined(SDL_VIDEO_DRIVER_X11)
    if (path_ == PresentPath::ServerScaled) presenter_ = MakeX11Presenter(window_);
#endif
    // A server without shared memory or RENDER gets the window surface.
    if (!presenter_ && path_ == PresentPath::ServerScaled) path_ = PresentPath::WindowSurface;
    if (path_ == PresentPath::WindowSurface) {
        presenter_ = MakeWindowSurfacePresenter(window_, error);
        // A window surface our scaler cannot write goes through SDL's renderer instead.
        if (!presenter_) path_ = PresentPath::Renderer;
    }
    if (!presenter_) presenter_ = MakeRendererPresenter(window_, error);
    if (!presenter_) {
        CloseWindow();
        return false;
    }
    presenter_->Fill(rgb);
    presenter_->Show();
    SDL_RaiseWindow(window_);
    return true;
}

void SdlHost::CloseWindow() {
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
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
    // The screen goes black at once, as at a change of display mode; the form's colour must
    // not show at the new size. Where the display server paints the black itself, no
    // desktop-sized black picture is made and sent, then or with the first frame.
    bool server_black = LetServerPaintBlack(window_);
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        error = std::string("cannot switch the window to full screen: ") + SDL_GetError();
        return false;
    }
    // The window manager resizes the window a moment later; until the window has its new
    // size a black picture would not cover it.
    SDL_Rect desktop{};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &desktop);
    AwaitWindowManager([&] {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return w == desktop.w && h == desktop.h;
    });
    FitToWindow();
    if (server_black) {
        presenter_->LeaveBarsToServer();
    } else {
        presenter_->Fill(kBlack);
        presenter_->Show();
    }
    return true;
}

void SdlHost::FitToWindow() {
    if (!presenter_ || mode_width_ <= 0) return;
    if (FullScreen()) KeepCoveringMonitor(window_);
    int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
    presenter_->OutputSize(out_w, out_h);
    SDL_GetWindowSize(window_, &win_w, &win_h);
    picture_ = FitPicture(out_w, out_h, mode_width_, mode_height_, PictureScale::WholeWhereItFills);
    output_w_ = out_w;
    output_h_ = out_h;
    points_per_pixel_x_ = out_w > 0 ? float(win_w) / float(out_w) : 1.0f;
    points_per_pixel_y_ = out_h > 0 ? float(win_h) / float(out_h) : 1.0f;
    presenter_->Invalidate();
    // The pointer stays in the window while the game has the focus (SDL lets it go while
    // another window has it). Under X11 SDL stops warping while a pointer area is set, and
    // the game holds its pointer by warping, so the black bars are kept clear there by
    // warping back (see the event source); elsewhere the area keeps the pointer out of them.
    SDL_SetWindowMouseGrab(window_, PointerHeld() ? SDL_TRUE : SDL_FALSE);
    if (PointerHeld() && SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) {
        SDL_Rect area{int(picture_.x * points_per_pixel_x_), int(picture_.y * points_per_pixel_y_),
                      int(picture_.w * points_per_pixel_x_), int(picture_.h * points_per_pixel_y_)};
        SDL_SetWindowMouseRect(window_, &area);
    } else if (!PointerHeld()) {
        SDL_SetWindowMouseRect(window_, nullptr);
    }
}

void SdlHost::ToggleFullscreen() {
    if (!window_ || mode_width_ <= 0 || place_ == HostPlace::WebPage) return;
    fullscreen_ = !fullscreen_;
    pointer_held_ = false;
    if (fullscreen_) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        PlaceWindow();
    }
    HoldPointer(false);
}

void SdlHost::PlaceWindow() {
    // The frame the window manager puts around the window is known once it has framed it.
    int top = 0, left = 0, bottom = 0, right = 0;
    AwaitWindowManager([&] {
        return SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && top > 0;
    });
    SDL_Rect usable{0, 0, mode_width_, mode_height_};
    SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable);
    int k = std::max(1, std::min((usable.w - left - right) / mode_width_,
                                 (usable.h - top - bottom) / mode_height_));
    int w = mode_width_ * k, h = mode_height_ * k;
    SDL_SetWindowSize(window_, w, h);
    // Centred with its frame; SDL places the inside of the frame.
    SDL_SetWindowPosition(window_, usable.x + (usable.w - w - left - right) / 2 + left,
                          usable.y + (usable.h - h - top - bottom) / 2 + top);
}

bool SdlHost::HoldPointerOnClick() {
    if (fullscreen_ || pointer_held_ || mode_width_ <= 0) return false;
    HoldPointer(true);
    return true;
}

void SdlHost::ReleasePointer() {
    if (!fullscreen_ && pointer_held_) HoldPointer(false);
}

void SdlHost::HoldPointer(bool held) {
    pointer_held_ = held && !fullscreen_;
    std::string title = caption_;
    if (pointer_held_) title += kReleaseHint;
    SDL_SetWindowTitle(window_, title.c_str());
    // A free pointer shows, or the player could not find it over the window.
    SDL_ShowCursor(cursor_wanted_ || PointerFree() ? SDL_ENABLE : SDL_DISABLE);
    FitToWindow();
}

void SdlHost::Present(const void* pixels, int pitch_bytes, int width, int height,
                      PixelLayout layout) {
    if (!presenter_) return;
    // A frame not yet shown goes out first, as a flip waits for the one before it.
    presenter_->Show();
    int out_w = 0, out_h = 0;
    presenter_->OutputSize(out_w, out_h);
    if (out_w != output_w_ || out_h != output_h_) FitToWindow();
    Frame frame{pixels, pitch_bytes, width, height, layout};
    PictureRect where =
        mode_width_ > 0 ? picture_
                        : FitPicture(out_w, out_h, width, height, PictureScale::WholeWhereItFills);
    presenter_->Draw(frame, where);
}

void SdlHost::ShowFrame() {
    if (presenter_) presenter_->Show();
}

void SdlHost::ShowPointer(bool visible) {
    cursor_wanted_ = visible;
    SDL_ShowCursor(visible || PointerFree() ? SDL_ENABLE : SDL_DISABLE);
}

void SdlHost::WarpPointer(int x, int y) {
    if (!window_) return;
    // The pointer is held only while the game has the focus, and in a window after a click.
    if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) || !PointerHeld()) return;
    int wx = x, wy = y;
    if (mode_width_ > 0 && picture_.w > 0) {
        // To the middle of the display pixel, unless the pointer already lies on it: holding
        // it in a band must not nudge it sideways.
        wx = int((picture_.x + (x + 0.5) * picture_.w / mode_width_) * points_per_pixel_x_);
        wy = int((picture_.y + (y + 0.5) * picture_.h / mode_height_) * points_per_pixel_y_);
        int px = 0, py = 0;
        SDL_GetMouseState(&px, &py);
        double lx = 0, ly = 0;
        Unscale(px, py, lx, ly);
        if (int(std::floor(lx)) == x) wx = px;
        if (int(std::floor(ly)) == y) wy = py;
    }
    SDL_WarpMouseInWindow(window_, wx, wy);
}

void SdlHost::Unscale(int x, int y, double& lx, double& ly) const {
    lx = (x / points_per_pixel_x_ - picture_.x) * mode_width_ / picture_.w;
    ly = (y / points_per_pixel_y_ - picture_.y) * mode_height_ / picture_.h;
}

bool SdlHost::WindowToDisplay(int& x, int& y) const {
    if (mode_width_ <= 0 || picture_.w <= 0) return true;
    double lx = 0, ly = 0;
    Unscale(x, y, lx, ly);
    int dx = int(std::floor(lx)), dy = int(std::floor(ly));
    x = std::clamp(dx, 0, mode_width_ - 1);
    y = std::clamp(dy, 0, mode_height_ - 1);
    return x == dx && y == dy;
}

void SdlHost::MotionToDisplay(int& dx, int& dy) {
    if (mode_width_ <= 0 || picture_.w <= 0) return;
    float fx = motion_rest_x_ + dx / points_per_pixel_x_ * mode_width_ / picture_.w;
    float fy = motion_rest_y_ + dy / points_per_pixel_y_ * mode_height_ / picture_.h;
    dx = int(std::trunc(fx));
    dy = int(std::trunc(fy));
    motion_rest_x_ = fx - dx;
    motion_rest_y_ = fy - dy;
}

void SdlHost::SetTitle(const char* title) {
    if (window_) SDL_SetWindowTitle(window_, title);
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

}  // namespace platform
