// Weapon shots, one per band: the far band's rifle cracks and echoes over the valley, the
// middle band's ray gun goes "pew", the near band's shotgun booms and is pumped.
#include <algorithm>
#include <cmath>
#include <utility>

#include "mastering.h"
#include "sounds.h"
#include "synth.h"

namespace assetgen {

namespace {

// One noise stream feeds two filters: the high pass carries the crack and the low pass the rumble
// and echoes, over a sine thump that sinks in pitch.
Sound RifleShot() {
    const double rate = 22050;
    std::vector<float> out(static_cast<size_t>(0.85 * rate));
    Noise noise(101);
    Filter crack_filter(rate), tail_filter(rate);
    Oscillator thump(Wave::Sine, rate);
    // The shot itself, then quieter, duller echoes from the hills.
    const double echoes[][2] = {{0.0, 1.0}, {0.19, 0.32}, {0.37, 0.16}, {0.58, 0.07}};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / rate;
        float v = 0;
        for (const auto& e : echoes) {
            const double s = t - e[0];
            if (s < 0) continue;
            // The shot itself dies away twice as fast as its echoes, which overlap by simple
            // addition.
            v += static_cast<float>(e[1] * std::exp(-s * (e[0] == 0 ? 45.0 : 22.0)));
        }
        const float n = noise.Next();
        const auto bright = crack_filter.Next(n, 4200.0, 0.9);
        const auto dull = tail_filter.Next(n, 900.0, 0.7);
        const double crack = std::exp(-t * 70.0);
        // v - crack starts at 0 and grows as the crack falls faster than the first rumble: at 0.01
        // s, v is about 0.64 and crack 0.50, leaving 0.14 for the dull part.
        out[i] = static_cast<float>(crack * bright.high * 1.3 + (v - crack) * dull.low * 2.2 +
                                    std::exp(-t * 30.0) * thump.Next(90.0 - 40.0 * t) * 0.7);
    }
    // Clipping comes before the fade because it raises quiet samples; the fade then still ends at
    // exact silence.
    SoftClip(out, 3.0f);
    FadeEdges(out, rate, 0.0005, 0.05);
    return {{22050, 16, 1}, std::move(out)};
}

Sound RayGunShot() {
    const double rate = 11025;
    std::vector<float> out(static_cast<size_t>(0.34 * rate));
    Oscillator osc(Wave::Square, rate), wobble(Wave::Sine, rate);
    Filter filter(rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / rate;
        const double f = 260.0 + 1500.0 * std::exp(-t * 14.0);
        const double w = 1.0 + 0.06 * wobble.Next(38.0);
        // The cutoff follows the falling pitch, but Filter caps it at a sixth of the rate, 1837.5
        // Hz here. It starts at 3 * 1760 = 5280, so it begins to move only once f drops below
        // 612.5, after about 0.1 s.
        const auto v = filter.Next(osc.Next(f * w), f * 3.0, 2.5);
        out[i] = static_cast<float>(v.low * std::exp(-t * 7.0));
    }
    FadeEdges(out, rate, 0.002, 0.04);
    return {{11025, 8, 1}, std::move(out)};
}

Sound ShotgunShot() {
    const double rate = 44100;
    const size_t n = static_cast<size_t>(0.92 * rate);
    std::vector<float> left(n), right(n);
    // Separate seeds make the two sides differ, which spreads the blast, while the boom is shared
    // and stays in the centre.
    Noise noise_l(201), noise_r(202), click_noise(203);
    Filter fl(rate), fr(rate), click_filter(rate);
    Oscillator boom(Wave::Sine, rate);
    for (size_t i = 0; i < n; ++i) {
        const double t = i / rate;
        const double cutoff = 300.0 + 5000.0 * std::exp(-t * 30.0);
        const double env = std::exp(-t * 9.0) * std::min(1.0, t * 3000.0);
        const float body =
            static_cast<float>(boom.Next(40.0 + 90.0 * std::exp(-t * 25.0)) * std::exp(-t * 8.0));
        float l = fl.Next(noise_l.Next(), cutoff, 0.7).low * static_cast<float>(env) * 1.6f + body;
        float r = fr.Next(noise_r.Next(), cutoff, 0.7).low * static_cast<float>(env) * 1.6f + body;
        // Pump action: "chk" back at 0.55 s, "chak" forward at 0.70 s.
        float pump = 0;
        for (double at : {0.55, 0.70}) {
            const double s = t - at;
            // The windows are shorter than the 0.15 s between the two clicks, so they never
            // overlap, and the level has fallen to about 0.0007 when one closes.
            if (s >= 0 && s < 0.06)
                pump += static_cast<float>(std::exp(-s * 120.0) * (at < 0.6 ? 0.35 : 0.45));
        }
        // The filter runs on every sample, even while pump is 0, so its state has settled by the
        // first click.
        const float click = click_filter.Next(click_noise.Next(), 2500.0, 3.0).band * pump;
        left[i] = l + click;
        right[i] = r + click * 0.8f;
    }
    std::vector<float> out(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    // Both channels go through together and are scaled by one common peak, which keeps their
    // balance.
    SoftClip(out, 2.5f);
    for (size_t i = 0; i < 441; ++i) {  // settle to silence over the last 10 ms
        const float k = static_cast<float>(i) / 441;
        out[2 * (n - 1 - i)] *= k;
        out[2 * (n - 1 - i) + 1] *= k;
    }
    return {{44100, 16, 2}, std::move(out)};
}

}  // namespace

// A band other than 0 or 1 gets the shotgun. The sample rate, depth and channel count differ
// between the bands, so callers must read them from the returned format.
Sound MakeShot(int band) {
    Sound shot = band == 0 ? RifleShot() : band == 1 ? RayGunShot() : ShotgunShot();
    Master(shot, kShotLevel);
    return shot;
}

}  // namespace assetgen
