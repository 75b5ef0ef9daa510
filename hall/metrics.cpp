/*
 * Counts how submissions end and how long verifications take, and writes both out as text.
 * Submission counts are atomics; the verification figures share mutex_, which Verified and the
 * last part of Text hold. Nothing is reset, so counts run from the object's creation; the figures
 * for waiting and stored runs come from the caller.
 */
#include "hall/metrics.h"

#include <cstdio>

namespace hall {
namespace {

constexpr const char* kOutcomeNames[] = {"accepted",     "duplicate",  "bad_request",  "too_large",
                                         "rate_limited", "queue_full", "store_failed", "hidden"};
// Catches a missing or extra name, not a wrong order: the names are indexed by Outcome.
static_assert(std::size(kOutcomeNames) == size_t(Outcome::Count));

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

}  // namespace

void Metrics::Verified(double seconds, bool verified) {
    std::lock_guard lock(mutex_);
    // Buckets are cumulative, as a Prometheus histogram needs: 0.3 seconds raises the bucket of
    // 0.5 and each larger one. A run over 120 seconds raises none and shows only in +Inf, which
    // Text takes from verifications_.
    for (size_t i = 0; i < kBuckets.size(); ++i)
        if (seconds <= kBuckets[i]) bucket_counts_[i]++;
    verifications_++;
    seconds_sum_ += seconds;
    if (!verified) refused_++;
}

std::string Metrics::Text(size_t waiting, const RunCounts& counts) const {
    std::string out;
    out += "# HELP kvim3_hall_submissions_total Submissions by how they ended.\n";
    out += "# TYPE kvim3_hall_submissions_total counter\n";
    for (size_t i = 0; i < size_t(Outcome::Count); ++i)
        out += std::string("kvim3_hall_submissions_total{outcome=\"") + kOutcomeNames[i] + "\"} " +
               std::to_string(submissions_[i].load()) + "\n";
    out += "# HELP kvim3_hall_runs_waiting Runs waiting for their verification.\n";
    out += "# TYPE kvim3_hall_runs_waiting gauge\n";
    out += "kvim3_hall_runs_waiting " + std::to_string(waiting) + "\n";
    out += "# HELP kvim3_hall_runs_stored Runs in the database, by status.\n";
    out += "# TYPE kvim3_hall_runs_stored gauge\n";
    out += "kvim3_hall_runs_stored{status=\"pending\"} " + std::to_string(counts.pending) + "\n";
    out += "kvim3_hall_runs_stored{status=\"verified\"} " + std::to_string(counts.verified) + "\n";
    out += "kvim3_hall_runs_stored{status=\"refused\"} " + std::to_string(counts.refused) + "\n";
    // Held to the end so that the buckets, sum and count written belong to the same verifications.
    std::lock_guard lock(mutex_);
    out += "# HELP kvim3_hall_verification_seconds Time to verify one run, the child included.\n";
    out += "# TYPE kvim3_hall_verification_seconds histogram\n";
    for (size_t i = 0; i < kBuckets.size(); ++i)
        out += "kvim3_hall_verification_seconds_bucket{le=\"" + Number(kBuckets[i]) + "\"} " +
               std::to_string(bucket_counts_[i]) + "\n";
    out += "kvim3_hall_verification_seconds_bucket{le=\"+Inf\"} " + std::to_string(verifications_) +
           "\n";
    out += "kvim3_hall_verification_seconds_sum " + Number(seconds_sum_) + "\n";
    out += "kvim3_hall_verification_seconds_count " + std::to_string(verifications_) + "\n";
    out += "# HELP kvim3_hall_runs_refused_total Verifications that refused their run.\n";
    out += "# TYPE kvim3_hall_runs_refused_total counter\n";
    out += "kvim3_hall_runs_refused_total " + std::to_string(refused_) + "\n";
    return out;
}

}  // namespace hall
