#pragma once
// Demos written again with something changed, as a forger would: each still a well-formed
// demo whose checks hold, so that only playing it can find what is wrong.
#include <cstdint>
#include <string>
#include <vector>

// The demo with its monotonic clock (and tick counter) standing still from `from_ms` of
// recorded time on, while the game goes on sleeping: what a forger gains time with. Frozen
// on the result screen, where nothing the demo checks moves, only the clock gives it away.
std::vector<uint8_t> FreezeClock(const std::vector<uint8_t>& demo, int64_t from_ms);
// The demo with its header saying another program version made it.
std::vector<uint8_t> WithProgram(const std::vector<uint8_t>& demo, const std::string& version);
