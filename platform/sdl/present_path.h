#pragma once
// Which way frames reach the game window (presenter.h has the ways themselves).

namespace platform {

enum class PresentPath { ServerScaled, WindowSurface, Renderer };

// The desktop's path for this machine, once SDL's video is up: KVIM3_PRESENT=server, =surface
// or =renderer forces one; otherwise the renderer where a GPU's render node exists, the X
// server's scaling under X11, the window surface elsewhere. (A page always draws into its
// canvas's surface.)
PresentPath ChoosePresentPath();

}  // namespace platform
