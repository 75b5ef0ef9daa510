#pragma once
// The replay script: timed pointer, button, key and window commands, one a line.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/events/events.h"

// Scripts are read whole; a whole game's script takes a few kilobytes.
constexpr size_t kLargestScriptBytes = size_t(16) << 20;

struct ScriptShot {
    int64_t ms;
    std::string file;
};

struct Script {
    uint32_t time_of_day_ms = 12u * 3600u * 1000u;
    std::vector<std::pair<int64_t, platform::Event>> events;
    std::vector<ScriptShot> shots;
    int64_t end_ms = 0;  // the run stops at the first frame at or after this time
};

// Parses a whole script; on failure `error` names the line number and what is wrong in it.
bool ParseScript(const std::string& text, Script& out, std::string& error);
