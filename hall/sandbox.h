#pragma once
// Runs a program that confines itself (confine.h) on one input, from the hall's side: the
// input as its descriptor 0, its answer read from descriptor 3, nothing else inherited, no
// environment but the sanitizer's options, and the bounds the program cannot set on itself
// enforced from outside: wall time, and resident memory in the sanitizer build.
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "hall/hall_limits.h"

namespace hall {

enum class SandboxEnding {
    Exited,      // `code` is its exit status
    Signalled,   // `code` is the signal (SIGSYS: a forbidden call; SIGXCPU, SIGKILL: CPU time)
    WallTime,    // killed past its wall time bound
    Memory,      // killed past its memory bound in resident memory (sanitizer build)
    Stopped,     // killed because the hall is stopping
    NotStarted,  // the program could not be started; `output` says why
};

struct SandboxResult {
    SandboxEnding ending = SandboxEnding::NotStarted;
    int code = 0;
    std::string output;  // what it wrote to descriptor 3, at most kLargestVerdictBytes
};

// Runs `program` with the hall's process id and then `args` as its arguments.
SandboxResult RunInSandbox(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<uint8_t>& input, const std::atomic<bool>& stop,
                           const SandboxBounds& bounds = kVerifierBounds);

}  // namespace hall
