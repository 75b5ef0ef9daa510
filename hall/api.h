#pragma once
// The JSON API under /api/ (docs/hall.md describes it for client writers).
#include <cstdint>
#include <optional>

#include "hall/hall_context.h"
#include "hall/http_types.h"

namespace hall {

// The checks of POST /api/runs that need no body: its name, the sender's rate and the
// queue's room. A refusal, or nothing.
std::optional<Response> CheckSubmission(HallContext& hall, const Request& request);
// POST /api/runs with its body.
Response SubmitRun(HallContext& hall, Request& request);
// GET /api/runs/ID
Response GetRun(HallContext& hall, int64_t id);
// GET /api/runs/ID/demo
Response GetRunDemo(HallContext& hall, int64_t id);
// GET /api/top
Response GetTop(HallContext& hall, const Request& request);

}  // namespace hall
