#pragma once
// What the hall concluded from playing a demo itself.
#include <cstdint>
#include <string>

namespace hall {

struct Verdict {
    bool verified = false;
    int32_t score = 0;    // the final score of the last game that reached its result screen
    int64_t game_ms = 0;  // the recorded time played
    std::string reason;   // why it was refused, one line
};

}  // namespace hall
