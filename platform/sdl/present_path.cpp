#include "platform/sdl/present_path.h"

#include <SDL.h>

#include <filesystem>

namespace platform {

namespace {
// A GPU's render node (/dev/dri/renderD128 and on); software GL is no faster than our own
// scaling and far slower to start.
bool HasRenderNode() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}
}  // namespace

PresentPath ChoosePresentPath() {
    const char* forced = SDL_getenv("KVIM3_PRESENT");
    if (forced && SDL_strcmp(forced, "server") == 0) return PresentPath::ServerScaled;
    if (forced && SDL_strcmp(forced, "surface") == 0) return PresentPath::WindowSurface;
    if (forced && SDL_strcmp(forced, "renderer") == 0) return PresentPath::Renderer;
    if (HasRenderNode()) return PresentPath::Renderer;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "x11") == 0 ? PresentPath::ServerScaled
                                                    : PresentPath::WindowSurface;
}

}  // namespace platform
