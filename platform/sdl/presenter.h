#pragma once
// The two ways frames reach the game window. Without a GPU, our own scaling into SDL's window
// surface, shown over shared memory; with one, SDL's accelerated renderer scaling a streaming
// texture. Each draws a frame into a hidden buffer (Draw) and shows it later (Show), where
// the display may wait for its vertical blank.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/host/picture_rect.h"
#include "platform/sdl/frame_scaler.h"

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

enum class PresentPath { WindowSurface, Renderer };

// The desktop's path for this machine: KVIM3_PRESENT=surface or =renderer forces one;
// otherwise the renderer where a GPU's render node exists, the window surface elsewhere.
// (A page always draws into its canvas's surface.)
PresentPath ChoosePresentPath();

std::unique_ptr<Presenter> MakeWindowSurfacePresenter(SDL_Window* window, std::string& error);
std::unique_ptr<Presenter> MakeRendererPresenter(SDL_Window* window, std::string& error);

}  // namespace platform
