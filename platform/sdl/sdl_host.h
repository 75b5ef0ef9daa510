#pragma once
// The host on a real display: one SDL window, frames shown through one streaming texture
// scaled to the window with the aspect kept.
#include <SDL.h>

#include <string>

#include "platform/host/host.h"

namespace platform {

// Where the picture goes: over the whole desktop, or into the part of a web page that SDL
// draws into (the page scales it; only the page itself may go full screen).
enum class HostPlace : uint8_t { Desktop, WebPage };

class SdlHost final : public Host {
public:
    explicit SdlHost(HostPlace place = HostPlace::Desktop) : place_(place) {}
    ~SdlHost() override;
    bool OpenWindow(const char* caption, int width, int height, uint32_t rgb,
                    std::string& error) override;
    void CloseWindow() override;
    bool SetMode(int width, int height, std::string& error) override;
    void Present(const void* pixels, int pitch_bytes, int width, int height,
                 PixelLayout layout) override;
    void ShowPointer(bool visible) override;
    void WarpPointer(int x, int y) override;
    void ShowMessage(const char* text, const char* caption) override;
    void ScreenSize(int& width, int& height) override;
    bool FullScreen() const override { return fullscreen_ && mode_width_ > 0; }

    // Switches between desktop full screen and a window of a whole multiple of the mode.
    void ToggleFullscreen();
    // The window got a new size: the scale and the pointer's area follow it.
    void FitToWindow();
    // Pointer positions arrive in display coordinates; those inside the black bars lie
    // outside the display and are pulled back onto its edge.
    void ClampToDisplay(int& x, int& y) const;
    SDL_Window* Window() const { return window_; }

private:
    void Redraw();

    const HostPlace place_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Uint32 texture_format_ = 0;
    int texture_width_ = 0;
    int texture_height_ = 0;
    int mode_width_ = 0;
    int mode_height_ = 0;
    bool fullscreen_ = false;
};

}  // namespace platform
