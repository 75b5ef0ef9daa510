/*
 * Hands each frame to HostRelay first, then raises the count and passes it with the browser's time
 * to the page's handler.
 */
#include "platform/web/page_host.h"

#include <emscripten.h>

namespace platform {

void PageHost::Present(const void* pixels, int pitch_bytes, int width, int height,
                       PixelLayout layout) {
    HostRelay::Present(pixels, pitch_bytes, width, height, layout);
    ++presented_;
    // clang-format off
    EM_ASM({ if (Module.onFrame) Module.onFrame($0, performance.now()); }, presented_);
    // clang-format on
}

}  // namespace platform
