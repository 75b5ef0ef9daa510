#pragma once
// The services every SDL backend puts the program on: SDL's window host, event queue, audio
// device and joysticks, over the backend's clock. The desktop and the page build and install
// them here alike, after starting SDL's video in their own way.
#include <cstdint>
#include <memory>

#include "platform/sdl/sdl_host.h"
#include "platform/win32/clock.h"

namespace platform {

struct SdlBackend {
    Clock* clock = nullptr;
    HostPlace place = HostPlace::Desktop;
    PresentPath path = PresentPath::WindowSurface;
    uint16_t audio_frames = 0;  // the audio device's buffer, in frames
    // The host the program talks to, made over SDL's (the page's tells the page of each
    // frame); none: SDL's own.
    std::unique_ptr<Host> (*front)(SdlHost& shown) = nullptr;
};

// Called by StartSdlPlatform and StartWebPlatform once SDL's video is up.
void InstallSdlServices(const SdlBackend& backend);
// Called by their Stop: puts the process back on the null platform (SDL itself stays up).
void RemoveSdlServices();
// SDL's host while the services are installed, otherwise null.
const SdlHost* InstalledSdlHost();

}  // namespace platform
