#include "hall/rate_limit.h"

#include <arpa/inet.h>

#include <algorithm>

#include "hall/hall_limits.h"

namespace hall {

std::string RateKey(const std::string& address) {
    in6_addr v6;
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), &v6) != 1)
        return address;
    std::fill(v6.s6_addr + 8, v6.s6_addr + 16, 0);
    char text[INET6_ADDRSTRLEN];
    inet_ntop(AF_INET6, &v6, text, sizeof text);
    return std::string(text) + "/64";
}

int RateLimit::Take(const std::string& address, Clock::time_point now) {
    if (per_minute_ <= 0) return 0;
    // Credit is time: a minute's worth when full, each submission costing its share of it.
    const Clock::duration full = std::chrono::minutes(1), cost = full / per_minute_;
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= kMostRateAddresses) Forget(now);
    auto [it, added] = buckets_.try_emplace(RateKey(address), Bucket{full, now});
    Bucket& b = it->second;
    b.credit = std::min(full, b.credit + (now - b.at));
    b.at = now;
    if (b.credit >= cost) {
        b.credit -= cost;
        return 0;
    }
    auto wait = std::chrono::ceil<std::chrono::seconds>(cost - b.credit);
    return std::max(1, int(wait.count()));
}

// Drops the addresses whose buckets have refilled (they would start full anyway); if none
// has, the table is full of active senders and is cleared, which errs towards letting them
// send.
void RateLimit::Forget(Clock::time_point now) {
    const auto refill = std::chrono::seconds(60);
    std::erase_if(buckets_, [&](const auto& entry) { return now - entry.second.at >= refill; });
    if (buckets_.size() >= kMostRateAddresses) buckets_.clear();
}

}  // namespace hall
