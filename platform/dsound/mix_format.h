#pragma once
// The format conversion every sound buffer goes through once, when its data is written: to
// the mixer's interleaved 16-bit stereo at kMixRate.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dsound/dsound.h"

namespace platform {

// False for formats other than 8-bit unsigned or 16-bit signed PCM with a matching block
// size, or when the conversion fails.
bool ConvertToMixFormat(const WAVEFORMATEX& format, const uint8_t* bytes, size_t size,
                        std::vector<int16_t>& out);

}  // namespace platform
