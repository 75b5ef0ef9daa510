// Comical hit sounds, one per kind of face: the near grump goes "boing", the middle kid
// squeaks like a rubber toy, the far gnome pops like a cork and whistles away.
#include <algorithm>
#include <cmath>
#include <utility>

#include "mastering.h"
#include "sounds.h"
#include "synth.h"

namespace assetgen {

namespace {

std::vector<float> Interleave(const std::vector<float>& left, const std::vector<float>& right) {
    std::vector<float> out(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    return out;
}

Sound Boing() {
    const double rate = 22050;
    std::vector<float> out(static_cast<size_t>(0.75 * rate));
    Oscillator tone(Wave::Sine, rate), over(Wave::Triangle, rate), wobble(Wave::Sine, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / rate;
        // A spring: the pitch jumps up, then wobbles ever slower around its rest.
        const double w = wobble.Next(11.0 - 5.0 * t) * 0.35 * std::exp(-t * 3.0);
        const double f = 150.0 * (1.0 + 0.8 * std::exp(-t * 18.0) + w);
        const double env = std::exp(-t * 4.0) * std::min(1.0, t * 400.0);
        out[i] = static_cast<float>(
            env * (tone.Next(f) + 0.35 * over.Next(f * 2.0) * std::exp(-t * 6.0)));
    }
    FadeEdges(out, rate, 0.001, 0.06);
    return {{22050, 16, 1}, std::move(out)};
}

Sound Squeak() {
    const double rate = 11025;
    std::vector<float> out(static_cast<size_t>(0.42 * rate));
    Oscillator reed(Wave::Saw, rate), flutter(Wave::Sine, rate);
    Filter filter(rate);
    // Two squeezes of a rubber toy: "squee-eek".
    const double parts[][3] = {{0.0, 0.15, 980.0}, {0.19, 0.22, 1250.0}};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / rate;
        double env = 0, f = 900;
        for (const auto& p : parts) {
            const double s = t - p[0];
            if (s < 0 || s > p[1]) continue;
            env = std::sin(3.14159265 * s / p[1]);
            f = p[2] * (1.0 + 0.25 * std::sin(3.14159265 * s / p[1]));
        }
        f *= 1.0 + 0.03 * flutter.Next(26.0);
        const auto v = filter.Next(reed.Next(f), 2400.0, 4.0);
        out[i] = static_cast<float>(env * (v.band * 0.8 + v.low * 0.4));
    }
    FadeEdges(out, rate, 0.002, 0.02);
    return {{11025, 8, 1}, std::move(out)};
}

Sound PopAndWhistle() {
    const double rate = 44100;
    const size_t n = static_cast<size_t>(0.62 * rate);
    std::vector<float> left(n), right(n);
    Oscillator pop(Wave::Sine, rate), whistle(Wave::Sine, rate), vib(Wave::Sine, rate);
    Noise breath(301);
    Filter air(rate);
    for (size_t i = 0; i < n; ++i) {
        const double t = i / rate;
        const double p = std::exp(-t * 60.0) * pop.Next(700.0 * std::exp(-t * 12.0) + 300.0);
        // Slide whistle falling away, panned from the middle to the right as it goes.
        const double s = t - 0.06;
        double w = 0;
        if (s > 0) {
            const double f = 1900.0 * std::exp(-s * 3.2) * (1.0 + 0.015 * vib.Next(7.0));
            const double env = std::min(1.0, s * 40.0) * std::exp(-s * 2.5);
            w = env * (whistle.Next(f) * 0.55 + air.Next(breath.Next(), f, 8.0).band * 0.08);
        }
        const double pan = std::clamp(s * 1.6, 0.0, 0.7);
        left[i] = static_cast<float>(p + w * (1.0 - pan));
        right[i] = static_cast<float>(p + w * (0.3 + pan));
    }
    FadeEdges(left, rate, 0.0005, 0.05);
    FadeEdges(right, rate, 0.0005, 0.05);
    std::vector<float> out = Interleave(left, right);
    return {{44100, 16, 2}, std::move(out)};
}

}  // namespace

Sound MakeHit(int kind) {
    Sound hit = kind == 0 ? Boing() : kind == 1 ? Squeak() : PopAndWhistle();
    Master(hit, kHitLevel);
    return hit;
}

}  // namespace assetgen
