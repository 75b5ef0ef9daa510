#pragma once
// Which answer each path and method gets.
#include "hall/hall_context.h"
#include "hall/http_server.h"

namespace hall {

class HallRoutes : public Routes {
public:
    explicit HallRoutes(HallContext& hall) : hall_(hall) {}
    std::optional<Response> BeforeBody(const Request& request) override;
    Response Answer(Request& request) override;
    Response TooLarge() override;

private:
    Response Route(const Request& request);
    HallContext& hall_;
};

}  // namespace hall
