/*
 * Swaps three program-wide seams for a demo's own and later restores them, the tap's presence
 * marking that a cover is in place.
 */
#include "platform/demo/seam_cover.h"

#include "platform/host/host.h"

namespace platform::demo {

void SeamCover::Lay(std::unique_ptr<Clock> clock, std::unique_ptr<EventSource> events,
                    std::function<void()> before_present) {
    // Without this, a second Lay would save the old cover's pointers, which dangle once it is
    // freed.
    Lift();
    clock_ = &CurrentClock();
    source_ = &CurrentEventSource();
    host_ = &CurrentHost();
    cover_clock_ = std::move(clock);
    cover_events_ = std::move(events);
    tap_ = std::make_unique<HostTap>(*host_, std::move(before_present));
    SetClock(cover_clock_.get());
    SetEventSource(cover_events_.get());
    SetHost(tap_.get());
}

void SeamCover::Lift() {
    if (!tap_) return;
    SetClock(clock_);
    SetEventSource(source_);
    SetHost(host_);
    tap_.reset();
    cover_events_.reset();
    cover_clock_.reset();
}

}  // namespace platform::demo
