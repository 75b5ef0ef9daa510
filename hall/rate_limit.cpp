#include "hall/rate_limit.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>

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
    const double per_second = per_minute_ / 60.0;
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= kMostRateAddresses) Forget(now);
    auto [it, added] = buckets_.try_emplace(RateKey(address), Bucket{double(per_minute_), now});
    Bucket& b = it->second;
    double elapsed = std::chrono::duration<double>(now - b.at).count();
    b.tokens = std::min(double(per_minute_), b.tokens + elapsed * per_second);
    b.at = now;
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return 0;
    }
    return std::max(1, int(std::ceil((1 - b.tokens) / per_second)));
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
