#pragma once
// The runs waiting for their verification, and the workers that verify them one at a time
// each. The queue holds run ids only (the demos are in the store) and is bounded
// (kMostWaitingRuns); at start it takes every run the store holds without a verdict.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "hall/metrics.h"
#include "hall/run_store.h"
#include "hall/verifier.h"

namespace hall {

class VerifyQueue {
public:
    VerifyQueue(RunStore& store, const Verifier& verifier, Metrics& metrics, int workers);
    ~VerifyQueue();  // stops

    // False when the queue is at its bound.
    bool HasRoom() const;
    void Add(int64_t id);
    // Runs waiting or being verified.
    size_t Waiting() const;
    // Kills the children at work and joins the workers; their runs stay pending in the store.
    void Stop();

private:
    void Work();
    void VerifyOne(int64_t id);

    RunStore& store_;
    const Verifier& verifier_;
    Metrics& metrics_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<int64_t> waiting_;
    size_t busy_ = 0;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> workers_;
};

// Workers when --workers is not given: the cores less one (for the front), at least one.
int DefaultWorkers();

}  // namespace hall
