#pragma once
// The program's event source: SDL's event queue, turned into the platform's events. What the
// game does while another window has the focus is the platform's rule (PumpEvents); this only
// reports the keyboard's state when the focus returns.
#include "platform/events/events.h"

namespace platform {

class SdlHost;

class SdlEvents final : public EventSource {
public:
    explicit SdlEvents(SdlHost& host) : host_(host) {}
    void Poll(std::vector<Event>& out) override;

private:
    SdlHost& host_;
    int swallowed_button_ = 0;  // SDL's number of the button whose press held the pointer
};

}  // namespace platform
