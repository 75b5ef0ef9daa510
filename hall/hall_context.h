#pragma once
// What the routes work with: one of each, made by main.
#include <string>

#include "hall/metrics.h"
#include "hall/rate_limit.h"
#include "hall/run_store.h"
#include "hall/verify_queue.h"

namespace hall {

struct HallContext {
    RunStore& store;
    VerifyQueue& queue;
    Metrics& metrics;
    RateLimit& rate;
    std::string site_dir;  // the game's page for /play/, or empty
};

}  // namespace hall
