#pragma once
// The machine the program shows itself on: its one window, the presented frames, the pointer
// and message boxes. The program uses SDL's host; tests, the replay harness, benchmarks and
// fuzzers use the null host, which has no display and keeps nothing on screen.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum class PixelLayout : uint8_t { Rgb565, Xrgb1555, Xrgb8888 };

class Host {
public:
    virtual ~Host() = default;

    // The main window: borderless, centred on the desktop, filled with a colour (0xRRGGBB)
    // until the first frame is presented.
    virtual bool OpenWindow(const char* caption, int width, int height, uint32_t rgb,
                            std::string& error) = 0;
    virtual void CloseWindow() = 0;
    // The display mode the program asked for: the window covers the desktop and shows frames
    // of this size.
    virtual bool SetMode(int width, int height, std::string& error) = 0;
    // Hands over a finished frame. It reaches the display at the next ShowFrame, or at the
    // next Present, which first shows the frame before it (as a flip waits for the last one).
    virtual void Present(const void* pixels, int pitch_bytes, int width, int height,
                         PixelLayout layout) = 0;
    // Shows the frame handed over last, if it is not shown yet. A display that waits for its
    // vertical blank waits here; the program calls this as it goes to sleep between frames,
    // so the wait takes none of its own time (see Sleep).
    virtual void ShowFrame() = 0;
    virtual void ShowPointer(bool visible) = 0;
    // Moves the pointer to a position in display coordinates.
    virtual void WarpPointer(int x, int y) = 0;
    // Lets go of a pointer the window holds; another window has taken the focus.
    virtual void ReleasePointer() = 0;
    // A dialog with an OK button, where a display exists.
    virtual void ShowMessage(const char* text, const char* caption) = 0;
    // The main window's title, in place of its caption (a demo's viewer shows where it is).
    virtual void SetTitle(const char* title) = 0;
    // Size of the screen as the program sees it (the mode once set).
    virtual void ScreenSize(int& width, int& height) = 0;
    // A display mode is set and the window covers the screen (not shown in a window).
    virtual bool FullScreen() const = 0;
};

class NullHost final : public Host {
public:
    bool OpenWindow(const char*, int, int, uint32_t, std::string&) override;
    void CloseWindow() override {}
    bool SetMode(int width, int height, std::string& error) override;
    void Present(const void* pixels, int pitch_bytes, int width, int height,
                 PixelLayout layout) override;
    void ShowFrame() override;
    void ShowPointer(bool visible) override { pointer_visible = visible; }
    void WarpPointer(int x, int y) override;
    void ReleasePointer() override { ++pointer_releases; }
    void ShowMessage(const char*, const char*) override {}
    void SetTitle(const char* text) override { title = text; }
    void ScreenSize(int& width, int& height) override;
    bool FullScreen() const override { return mode_set; }

    // Called with every presented frame (the harness takes screenshots here).
    std::function<void(const void* pixels, int pitch_bytes, int width, int height,
                       PixelLayout layout)>
        on_present;
    // Called when a presented frame goes onto the display (a test's display may wait for its
    // vertical blank here, moving the virtual clock).
    std::function<void()> on_show;
    bool frame_pending = false;
    int screen_width = 640;
    int screen_height = 480;
    int presented = 0;
    bool window_open = false;
    bool mode_set = false;
    bool pointer_visible = true;
    int pointer_x = 0;
    int pointer_y = 0;
    int pointer_releases = 0;
    std::string title;
};

// The host in use; a process-wide null host until the program installs SDL's.
Host& CurrentHost();
void SetHost(Host* host);
NullHost& DefaultNullHost();

}  // namespace platform
