#pragma once
// The program's event source: SDL's event queue, turned into the platform's events. While
// another window has the focus the game reads no input: pointer, button and key events are
// dropped until the focus returns.
#include "platform/events/events.h"

namespace platform {

class SdlHost;

class SdlEvents final : public EventSource {
public:
    explicit SdlEvents(SdlHost& host) : host_(host) {}
    void Poll(std::vector<Event>& out) override;

private:
    SdlHost& host_;
    bool focused_ = true;       // as the devices start: in the foreground
    int swallowed_button_ = 0;  // SDL's number of the button whose press held the pointer
};

}  // namespace platform
