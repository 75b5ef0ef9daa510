#pragma once
// A host that hands everything on to another and is told of each presented frame first: a
// demo marks and checks its frames there, whichever host the program shows them on.
#include <functional>

#include "platform/host/host_relay.h"

namespace platform::demo {

class HostTap final : public HostRelay {
public:
    HostTap(Host& inner, std::function<void()> before_present)
        : HostRelay(inner), before_present_(std::move(before_present)) {}

    void Present(const void* pixels, int pitch_bytes, int width, int height,
                 PixelLayout layout) override {
        before_present_();
        HostRelay::Present(pixels, pitch_bytes, width, height, layout);
    }

private:
    std::function<void()> before_present_;
};

}  // namespace platform::demo
