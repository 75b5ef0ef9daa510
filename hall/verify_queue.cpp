/*
 * Worker threads take run ids from one queue, load and unpack each demo, have it played and store
 * the verdict. One mutex guards waiting_ and busy_ and is released during the playback, so Add and
 * Waiting are not held up by it. stopping_ ends idle workers through wake_ and is also handed to
 * Verify, which ends a playback under way.
 */
#include "hall/verify_queue.h"

#include <chrono>
#include <cstdio>

#include "hall/hall_limits.h"
#include "hall/hall_time.h"

namespace hall {
int DefaultWorkers() {
    unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when it cannot tell; 0 and 1 both give one worker, 8 gives
    // seven.
    return cores > 1 ? int(cores) - 1 : 1;
}

VerifyQueue::VerifyQueue(RunStore& store, const Verifier& verifier, Metrics& metrics, int workers)
    : store_(store), verifier_(verifier), metrics_(metrics) {
    // Needs no lock, because the workers start only after this loop.
    for (int64_t id : store_.Pending()) waiting_.push_back(id);
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

VerifyQueue::~VerifyQueue() { Stop(); }

bool VerifyQueue::HasRoom() const { return Waiting() < kMostWaitingRuns; }

size_t VerifyQueue::Waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_.size() + busy_;
}

void VerifyQueue::Add(int64_t id) {
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(id);
    }
    wake_.notify_one();
}

void VerifyQueue::Stop() {
    {
        // Without the lock, a worker that had just found the flag false could fall asleep after
        // the notify and keep join waiting forever.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
}

void VerifyQueue::Work() {
    for (;;) {
        int64_t id;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
            if (stopping_) return;
            id = waiting_.front();
            waiting_.pop_front();
            // Raised under the same lock as the pop, so Waiting does not miss a run between the
            // two.
            ++busy_;
        }
        VerifyOne(id);
        std::lock_guard lock(mutex_);
        --busy_;
    }
}

// Any failure leaves the run pending in the store: it is verified after the next start.
void VerifyQueue::VerifyOne(int64_t id) {
    try {
        std::optional<std::vector<uint8_t>> packed = store_.PackedDemo(id);
        std::optional<std::vector<uint8_t>> demo = packed ? UnpackDemo(*packed) : std::nullopt;
        if (!demo) {
            std::fprintf(stderr, "kvim3-hall: run %lld: its demo cannot be read\n", (long long)id);
            return;
        }
        auto start = std::chrono::steady_clock::now();
        std::optional<Verdict> verdict = verifier_.Verify(*demo, stopping_);
        if (!verdict) return;
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        store_.Finish(id, *verdict, NowMs());
        metrics_.Verified(seconds, verdict->verified);
    } catch (const StoreError& e) {
        std::fprintf(stderr, "kvim3-hall: run %lld: %s\n", (long long)id, e.what());
    }
}

}  // namespace hall
