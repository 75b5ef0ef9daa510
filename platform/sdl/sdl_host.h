#pragma once
// The host on a real display: one SDL window, frames shown through a presenter (our scaling
// into the window surface, or SDL's renderer) with the aspect kept.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/host/picture_rect.h"
#include "platform/sdl/presenter.h"

namespace platform {

// Where the picture goes: over the whole desktop, or into the part of a web page that SDL
// draws into (the page scales it; only the page itself may go full screen).
enum class HostPlace : uint8_t { Desktop, WebPage };

class SdlHost final : public Host {
public:
    SdlHost(HostPlace place, PresentPath path) : place_(place), path_(path) {}
    ~SdlHost() override;
    bool OpenWindow(const char* caption, int width, int height, uint32_t rgb,
                    std::string& error) override;
    void CloseWindow() override;
    bool SetMode(int width, int height, std::string& error) override;
    void Present(const void* pixels, int pitch_bytes, int width, int height,
                 PixelLayout layout) override;
    void ShowFrame() override;
    void ShowPointer(bool visible) override;
    void WarpPointer(int x, int y) override;
    void ShowMessage(const char* text, const char* caption) override;
    void SetTitle(const char* title) override;
    void ScreenSize(int& width, int& height) override;
    bool FullScreen() const override { return fullscreen_ && mode_width_ > 0; }

    // Switches between desktop full screen and a decorated window of a whole multiple of the
    // mode, centred in the desktop's work area.
    void ToggleFullscreen();
    // In a window the pointer is free until a click into it holds it (the click does nothing
    // else); losing the focus or Ctrl+Alt lets it go. In full screen it is always held.
    bool HoldPointerOnClick();
    void ReleasePointer() override;
    // The window got a new size or was uncovered: the picture is laid out and drawn anew.
    void FitToWindow();
    // A pointer position in window coordinates, in display coordinates; those inside the
    // black bars lie outside the display and are pulled back onto its edge (then it returns
    // false).
    bool WindowToDisplay(int& x, int& y) const;
    // Relative pointer motion in window pixels, in display pixels (the remainder is kept).
    void MotionToDisplay(int& dx, int& dy);
    SDL_Window* Window() const { return window_; }
    PresentPath Path() const { return path_; }

private:
    bool PointerHeld() const { return fullscreen_ || pointer_held_; }
    bool PointerFree() const { return mode_width_ > 0 && !PointerHeld(); }
    void HoldPointer(bool held);
    void PlaceWindow();
    // A window position in display coordinates, unrounded and unclamped.
    void Unscale(int x, int y, double& lx, double& ly) const;

    const HostPlace place_;
    std::string caption_;
    bool pointer_held_ = false;
    bool cursor_wanted_ = true;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Presenter> presenter_;
    PresentPath path_;
    PictureRect picture_;
    // The output size the picture was laid out for.
    int output_w_ = 0;
    int output_h_ = 0;
    // Window points per output pixel differ on scaled desktops.
    float points_per_pixel_x_ = 1;
    float points_per_pixel_y_ = 1;
    float motion_rest_x_ = 0;
    float motion_rest_y_ = 0;
    int mode_width_ = 0;
    int mode_height_ = 0;
    bool fullscreen_ = false;
};

}  // namespace platform
