#pragma once
// The program's event source: SDL's event queue, turned into the platform's events.
#include "platform/events/events.h"

namespace platform {

class SdlHost;

class SdlEvents final : public EventSource {
public:
    explicit SdlEvents(SdlHost& host) : host_(host) {}
    void Poll(std::vector<Event>& out) override;

private:
    SdlHost& host_;
};

}  // namespace platform
