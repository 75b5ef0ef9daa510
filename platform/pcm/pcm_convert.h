#pragma once
// Conversion between PCM formats (rate, channels, sample size), with SDL's converter used as a
// library. Below the services: DirectSound hands it bytes and formats, never SDL's types.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Integer PCM: 8-bit unsigned or 16-bit signed little-endian samples, interleaved.
struct PcmFormat {
    int rate = 0;      // frames per second
    int channels = 0;
    int bits = 0;      // 8 or 16
};

// Converts whole frames (a partial frame at the end is ignored) to interleaved 16-bit signed
// samples at to_rate with to_channels. False when it cannot (another sample size, or a sound
// too long for SDL's int lengths).
bool ConvertPcm(const PcmFormat& from, const uint8_t* bytes, size_t size, int to_rate,
                int to_channels, std::vector<int16_t>& out);

}  // namespace platform
