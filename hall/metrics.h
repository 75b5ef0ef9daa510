#pragma once
// The hall's counters, shown at /metrics in the Prometheus text format.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "hall/run_store.h"

namespace hall {

// How a submission ended.
enum class Outcome : int {
    Accepted,     // 202: stored, waiting for its verification
    Duplicate,    // 200: the same demo's run
    BadRequest,   // 400: a bad name, an empty body, not a demo
    TooLarge,     // 413
    RateLimited,  // 429
    QueueFull,    // 503
    StoreFailed,  // 503
    Hidden,       // 409: the same demo's run, hidden
    Count
};

class Metrics {
public:
    void Submitted(Outcome outcome) { submissions_[size_t(outcome)]++; }
    void Verified(double seconds, bool verified);
    // The text of /metrics; `waiting` and `counts` are read when it is asked for.
    std::string Text(size_t waiting, const RunCounts& counts) const;

private:
    static constexpr std::array<double, 10> kBuckets = {0.05, 0.1, 0.25, 0.5, 1, 2, 5, 10, 30, 120};
    std::array<std::atomic<uint64_t>, size_t(Outcome::Count)> submissions_{};
    mutable std::mutex mutex_;
    std::array<uint64_t, kBuckets.size()> bucket_counts_{};
    uint64_t verifications_ = 0;
    double seconds_sum_ = 0;
    uint64_t refused_ = 0;
};

}  // namespace hall
