#pragma once
// A demo's own clock and event source, and a tap on the host, put over the program's seams,
// and the program's put back: the recorder and the player stand on the same three seams.
#include <functional>
#include <memory>

#include "platform/demo/host_tap.h"
#include "platform/events/events.h"
#include "platform/win32/clock.h"

namespace platform::demo {

class SeamCover {
public:
    SeamCover() = default;
    SeamCover(const SeamCover&) = delete;
    SeamCover& operator=(const SeamCover&) = delete;
    ~SeamCover() { Lift(); }

    // Puts `clock` and `events` in place of the current clock and event source, and a tap over
    // the current host that calls `before_present` ahead of each frame it hands on.
    void Lay(std::unique_ptr<Clock> clock, std::unique_ptr<EventSource> events,
             std::function<void()> before_present);
    // Puts back the seams that were in place at Lay; nothing when none is laid.
    void Lift();
    bool Laid() const { return tap_ != nullptr; }

private:
    Clock* clock_ = nullptr;
    EventSource* source_ = nullptr;
    Host* host_ = nullptr;
    std::unique_ptr<Clock> cover_clock_;
    std::unique_ptr<EventSource> cover_events_;
    std::unique_ptr<HostTap> tap_;
};

}  // namespace platform::demo
