#pragma once
// Plays a demo in a confined child (kvim3-hall-verifier) against the hall's data files and
// turns what it found into the run's verdict.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hall/playback_report.h"
#include "hall/sandbox.h"
#include "hall/verdict.h"

namespace hall {

class Verifier {
public:
    // `program`: the verifier child; `data_dir`: the game's data files; `version`: the game's
    // version this hall checks.
    Verifier(std::string program, std::string data_dir, std::string version);
    // The verdict; nothing when `stop` ended the playback or the child could not start (the run
    // stays pending).
    std::optional<Verdict> Verify(const std::vector<uint8_t>& demo,
                                  const std::atomic<bool>& stop) const;

private:
    std::string program_, data_dir_, version_;
};

// The verdict on what a child's playback ended with; exposed for the tests.
Verdict Judge(const SandboxResult& ended, const std::string& version);

}  // namespace hall
