#include "mastering.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

double LoudestRmsDbfs(const Sound& sound, double window_seconds) {
    const std::vector<float>& s = sound.samples;
    const size_t channels = static_cast<size_t>(sound.format.channels);
    size_t window = static_cast<size_t>(window_seconds * sound.format.rate) * channels;
    if (window == 0 || window > s.size()) window = s.size();
    if (window == 0) return -INFINITY;
    // A running sum of squares over every window position, in whole frames.
    double sum = 0;
    for (size_t i = 0; i < window; ++i) sum += double(s[i]) * s[i];
    double loudest = sum;
    for (size_t i = window; i + channels <= s.size(); i += channels) {
        for (size_t c = 0; c < channels; ++c)
            sum += double(s[i + c]) * s[i + c] - double(s[i + c - window]) * s[i + c - window];
        loudest = std::max(loudest, sum);
    }
    return 10.0 * std::log10(std::max(loudest, 0.0) / double(window));
}

void Master(Sound& sound, const Level& level) {
    const double now = LoudestRmsDbfs(sound, level.window_seconds);
    if (!std::isfinite(now)) return;
    const float gain = static_cast<float>(std::pow(10.0, (level.rms_dbfs - now) / 20.0));
    // A soft knee 3 dB under the ceiling: above it, tanh bends every sample towards the
    // ceiling without ever reaching it; below it the sound is only scaled.
    const float ceiling = static_cast<float>(std::pow(10.0, level.peak_dbfs / 20.0));
    const float knee = ceiling * 0.7071f;
    for (float& v : sound.samples) {
        v *= gain;
        const float size = std::abs(v);
        if (size > knee)
            v = std::copysign(knee + (ceiling - knee) * std::tanh((size - knee) / (ceiling - knee)),
                              v);
    }
}

}  // namespace assetgen
