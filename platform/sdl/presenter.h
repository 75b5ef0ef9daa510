#pragma once
// The two ways frames reach the game window. Without a GPU, our own scaling into SDL's window
// surface, shown over shared memory; with one, SDL's accelerated renderer scaling a streaming
// texture. Each draws a frame into a hidden buffer (Draw) and shows it later (Show), where
// the display may wait for its vertical blank.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/frame_scaler.h"
#include "platform/sdl/picture_rect.h"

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
    virtual void Show() = 0;
};

enum class PresentPath { WindowSurface, Renderer };

// The path for this machine: KVIM3_PRESENT=surface or =renderer forces one; otherwise the
// renderer where a GPU's render node exists, the window surface elsewhere.
PresentPath ChoosePresentPath();

// Sets what SDL must know before the window is made for the path.
void PrepareForPath(PresentPath path);

std::unique_ptr<Presenter> MakeWindowSurfacePresenter(SDL_Window* window, std::string& error);
std::unique_ptr<Presenter> MakeRendererPresenter(SDL_Window* window, std::string& error);

}  // namespace platform
