#pragma once
// Submissions a minute from one address, as a bucket per address that refills evenly: a
// client may send `per_minute` at once, then one every 60/per_minute seconds. IPv6 addresses
// count by their /64, the block one machine is usually given.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace hall {

class RateLimit {
public:
    using Clock = std::chrono::steady_clock;
    // per_minute 0: no limit.
    explicit RateLimit(int per_minute) : per_minute_(per_minute) {}

    // 0 when the address may submit now (and counts it); otherwise the whole seconds after
    // which it may.
    int Take(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        Clock::duration credit{};
        Clock::time_point at;
    };
    void Forget(Clock::time_point now);

    int per_minute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

// The part of an address the limit counts by.
std::string RateKey(const std::string& address);

}  // namespace hall
