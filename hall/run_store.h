#pragma once
// Where the hall keeps its runs: one interface, so that the same hall can run on the embedded
// database (sqlite_store.h) or on a server database shared by several halls.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hall/demo_packing.h"
#include "hall/verdict.h"

namespace hall {

enum class RunStatus : int { Pending = 0, Verified = 1, Refused = 2 };

struct Run {
    int64_t id = 0;
    std::string name;
    RunStatus status = RunStatus::Pending;
    int32_t score = 0;         // verified runs only
    std::string reason;        // refused runs only
    int64_t game_ms = 0;       // the recorded time played, once verified
    int64_t submitted_ms = 0;  // Unix time, milliseconds
    int64_t verified_ms = 0;   // when the verdict was stored; 0 while pending
    bool hidden = false;
};

struct NewRun {
    std::string name;
    Sha256 sha256{};
    std::vector<uint8_t> packed_demo;
    int64_t demo_bytes = 0;
    int64_t submitted_ms = 0;
};

struct Submission {
    int64_t id = 0;
    bool existed = false;  // the same demo was sent before: this is its run
    bool hidden = false;
};

struct RunCounts {
    int64_t pending = 0, verified = 0, refused = 0;
};

// A store that cannot do what it was asked (a full disk, a damaged or locked database): what
// was being written is left out whole.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RunStore {
public:
    virtual ~RunStore() = default;
    // Stores the run and its demo durably before it returns, or finds the run of the same
    // demo. Throws StoreError.
    virtual Submission Submit(const NewRun& run) = 0;
    virtual std::optional<Run> Find(int64_t id) = 0;
    virtual std::optional<std::vector<uint8_t>> PackedDemo(int64_t id) = 0;
    // Verified runs that are not hidden, submitted at or after `since_ms`, best score first,
    // the earlier submission first among equal scores.
    virtual std::vector<Run> Top(int64_t since_ms, int limit, int64_t offset) = 0;
    // Runs without a verdict, oldest first.
    virtual std::vector<int64_t> Pending() = 0;
    // Stores a pending run's verdict; a run that has one keeps it.
    virtual void Finish(int64_t id, const Verdict& verdict, int64_t verified_ms) = 0;
    // Hides the run from every table and page; false for an unknown id.
    virtual bool Hide(int64_t id) = 0;
    virtual RunCounts Count() = 0;
};

}  // namespace hall
