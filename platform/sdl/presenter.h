#pragma once
// The ways frames reach the game window. Without a GPU, under X11 the X server scales the
// frame it gets over shared memory; elsewhere our own scaling into SDL's window surface. With
// a GPU, SDL's accelerated renderer scales a streaming texture. Each draws a frame into a
// hidden buffer (Draw) and shows it later (Show), where the display may wait for its vertical
// blank.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/host/picture_rect.h"
#include "platform/sdl/frame_scaler.h"
#include "platform/sdl/present_path.h"

namespace platform {

class Presenter {
public:
    virtual ~Presenter() = default;
    // Size of the window's output in pixels.
    virtual void OutputSize(int& w, int& h) = 0;
    // The window got a new size or was uncovered: the next Draw repaints the bars too.
    virtual void Invalidate() = 0;
    // The frame scaled into `where`, black around it.
    virtual void Draw(const Frame& frame, PictureRect where) = 0;
    // One colour (0xRRGGBB) all over.
    virtual void Fill(uint32_t rgb) = 0;
    // The display server paints the window black wherever no picture is: from now on Draw
    // leaves the bars around the picture to it, neither filling nor sending them.
    virtual void LeaveBarsToServer() = 0;
    virtual void Show() = 0;
};

std::unique_ptr<Presenter> MakeWindowSurfacePresenter(SDL_Window* window, std::string& error);
std::unique_ptr<Presenter> MakeRendererPresenter(SDL_Window* window, std::string& error);
// The X server scales the frames: null where the window is not on an X server that shares
// memory with us and has RENDER.
std::unique_ptr<Presenter> MakeX11Presenter(SDL_Window* window);

}  // namespace platform
