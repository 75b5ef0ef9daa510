#pragma once
// The host as the page sees it: SDL's host, telling the page about each presented frame
// (Module.onFrame(count, ms)), which the page uses to hide its loading indicator and to
// count frames per second.
#include "platform/host/host.h"

namespace platform {

class PageHost final : public Host {
public:
    explicit PageHost(Host& shown) : shown_(shown) {}
    bool OpenWindow(const char* caption, int width, int height, uint32_t rgb,
                    std::string& error) override {
        return shown_.OpenWindow(caption, width, height, rgb, error);
    }
    void CloseWindow() override { shown_.CloseWindow(); }
    bool SetMode(int width, int height, std::string& error) override {
        return shown_.SetMode(width, height, error);
    }
    void Present(const void* pixels, int pitch_bytes, int width, int height,
                 PixelLayout layout) override;
    void ShowFrame() override { shown_.ShowFrame(); }
    void ShowPointer(bool visible) override { shown_.ShowPointer(visible); }
    void WarpPointer(int x, int y) override { shown_.WarpPointer(x, y); }
    void ReleasePointer() override { shown_.ReleasePointer(); }
    void ShowMessage(const char* text, const char* caption) override {
        shown_.ShowMessage(text, caption);
    }
    void ScreenSize(int& width, int& height) override { shown_.ScreenSize(width, height); }
    bool FullScreen() const override { return shown_.FullScreen(); }

private:
    Host& shown_;
    uint32_t presented_ = 0;
};

}  // namespace platform
