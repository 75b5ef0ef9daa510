#pragma once
// The host as the page sees it: SDL's host, telling the page about each presented frame
// (Module.onFrame(count, ms)), which the page uses to hide its loading indicator and to
// count frames per second.
#include "platform/host/host_relay.h"

namespace platform {

class PageHost final : public HostRelay {
public:
    using HostRelay::HostRelay;
    void Present(const void* pixels, int pitch_bytes, int width, int height,
                 PixelLayout layout) override;

private:
    uint32_t presented_ = 0;
};

}  // namespace platform
