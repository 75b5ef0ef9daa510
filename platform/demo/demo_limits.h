#pragma once
// What a demo may cost, whatever it holds. Demos are the file players exchange, so every
// reader (the harness, the viewer, the page, the hall) holds them to these, and the recorder
// stops recording before it would pass them (the game goes on), so every demo it writes can be
// read back.
//
// - Recorded time: a demo is played frame by frame, and each frame of the game sleeps 15 ms,
//   so the time bounds the work of checking it (2 hours: at most 480,000 frames, about a
//   minute of one core). A game lasts 90 s; 2 hours is a long evening of games in one session.
// - File size: read chunk by chunk, never whole, so the size costs time, not memory. A
//   scripted 90-second game takes 107 KB (71 KB a minute); a real mouse sends more moves, up to
//   a few times that. 32 MiB holds the 2 hours at over three times the scripted rate.
// - The header: its text lines (one per data file) come to about 700 bytes; 64 KiB is far
//   more than any game's list of data files.
// - The clock readings: the monotonic clock counts nanoseconds since the machine or the page
//   started; 2^62 ns is 146 years, so no reading of a real clock is above it, and no sum of a
//   reading and the recorded time can overflow.
#include <cstdint>

namespace platform::demo {

inline constexpr int64_t kLongestDemoMs = int64_t(2) * 3600 * 1000;
inline constexpr uint64_t kLargestDemoBytes = uint64_t(32) << 20;
inline constexpr size_t kLargestHeaderBytes = 64 * 1024;
inline constexpr int64_t kLargestClockReadingNs = int64_t(1) << 62;

}  // namespace platform::demo
