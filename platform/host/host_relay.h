#pragma once
// A host that passes every call on to another: the base of the hosts that add to one call
// (the page's and a demo's are told of each presented frame).
#include "platform/host/host.h"

namespace platform {

class HostRelay : public Host {
public:
    explicit HostRelay(Host& inner) : inner_(inner) {}

    bool OpenWindow(const char* caption, int width, int height, uint32_t rgb,
                    std::string& error) override {
        return inner_.OpenWindow(caption, width, height, rgb, error);
    }
    void CloseWindow() override { inner_.CloseWindow(); }
    bool SetMode(int width, int height, std::string& error) override {
        return inner_.SetMode(width, height, error);
    }
    void Present(const void* pixels, int pitch_bytes, int width, int height,
                 PixelLayout layout) override {
        inner_.Present(pixels, pitch_bytes, width, height, layout);
    }
    void ShowFrame() override { inner_.ShowFrame(); }
    void ShowPointer(bool visible) override { inner_.ShowPointer(visible); }
    void WarpPointer(int x, int y) override { inner_.WarpPointer(x, y); }
    void ReleasePointer() override { inner_.ReleasePointer(); }
    void ShowMessage(const char* text, const char* caption) override {
        inner_.ShowMessage(text, caption);
    }
    void SetTitle(const char* title) override { inner_.SetTitle(title); }
    void ScreenSize(int& width, int& height) override { inner_.ScreenSize(width, height); }
    bool FullScreen() const override { return inner_.FullScreen(); }

private:
    Host& inner_;
};

}  // namespace platform
