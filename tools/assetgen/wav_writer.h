#pragma once
// RIFF WAVE files with PCM samples: 8-bit unsigned or 16-bit signed, mono or stereo.
#include <cstdint>
#include <vector>

namespace assetgen {

struct PcmFormat {
    int rate;      // samples per second
    int bits;      // 8 or 16
    int channels;  // 1 or 2
};

// `samples` are interleaved frames in -1..1; louder values are clipped.
std::vector<uint8_t> EncodeWav(const PcmFormat& format, const std::vector<float>& samples);

}  // namespace assetgen
