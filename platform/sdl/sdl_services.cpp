/*
 * Builds the SDL host and event source, registers them with the platform and takes them down
 * again. The globals below own them, while the platform is given plain pointers.
 */
#include "platform/sdl/sdl_services.h"

#include "platform/events/events.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_joystick.h"

namespace platform {

namespace {
std::unique_ptr<SdlHost> g_host;
std::unique_ptr<Host> g_front;
std::unique_ptr<SdlEvents> g_events;
}  // namespace

void InstallSdlServices(const SdlBackend& backend) {
    g_host = std::make_unique<SdlHost>(backend.place, backend.path);
    if (backend.front) g_front = backend.front(*g_host);
    g_events = std::make_unique<SdlEvents>(*g_host);
    SetClock(backend.clock);
    SetHost(g_front ? g_front.get() : g_host.get());
    SetEventSource(g_events.get());
    UseSdlAudio(backend.audio_frames);
    UseSdlJoysticks();
}

void RemoveSdlServices() {
    // Unregistered before they are destroyed; then the events and the front go before the host
    // they were built on.
    SetEventSource(nullptr);
    SetHost(nullptr);
    g_events.reset();
    g_front.reset();
    g_host.reset();
}

const SdlHost* InstalledSdlHost() { return g_host.get(); }

}  // namespace platform
