#pragma once
// What the verifier child (kvim3-hall-verifier) sends back through its pipe: one JSON object
// with what its playback of the demo found.
#include <cstdint>
#include <optional>
#include <string>

namespace hall {

struct PlaybackReport {
    int status = 0;  // the playback's exit status: 0 played, 2 refused, 3 diverged
    std::string message;
    int64_t recorded_ms = 0;
    int games = 0;  // games that reached their result screen
    int32_t score = 0;
    std::string program;  // version of the program that recorded the demo
};

// Exit status of a child whose allocation failed at the memory bound.
inline constexpr int kOutOfMemory = 124;

std::string EncodeReport(const PlaybackReport& report);
// The report, when `text` is one (the child may have been taken over by its demo: nothing
// in it is trusted beyond its form).
std::optional<PlaybackReport> DecodeReport(const std::string& text);

}  // namespace hall
