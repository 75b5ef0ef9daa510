#include "platform/sdl/wayland_seat.h"

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
void Global(void* seen_seat, wl_registry*, uint32_t, const char* interface, uint32_t) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool*>(seen_seat) = true;
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kListener = {Global, GlobalRemove};
}  // namespace

bool WaylandCompositorWithoutSeat() {
    // Without a runtime folder a socket name leads nowhere; libwayland would only add a line
    // of its own to the one SDL's attempt gives.
    const char* socket = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!(socket && socket[0] == '/') && !(runtime && runtime[0])) return false;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return false;
    bool seen_seat = false;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kListener, &seen_seat);
    // One round trip delivers every global the compositor has at connection time.
    bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return answered && !seen_seat;
}

}  // namespace platform
