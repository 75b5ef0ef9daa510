#pragma once
#include <cstdint>

// Engine operations that can fail return 0 on success, otherwise one of the codes of the
// operation's own class (the table beside each class); none of them throws.
using EngineResult = int32_t;

// The codes every file loader shares, whatever it loads.
namespace LoadResult {
inline constexpr EngineResult FileNotOpened = 12;  // missing or unreadable, or no stream given
inline constexpr EngineResult OutOfMemory = 13;    // no block for the file's bytes or buffers
inline constexpr EngineResult FileCut = 14;        // ends before the bytes its headers declare
inline constexpr EngineResult FileTooLarge = 15;   // declares more than load_limits.h allows
}  // namespace LoadResult
