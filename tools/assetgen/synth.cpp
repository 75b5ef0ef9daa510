/*
 * Holds the parts of the synthesis that run outside the per-sample inline methods: lookup tables,
 * envelope corners, filter tuning, three drum voices and the finishing steps. The tables are built
 * on first use and shared from then on. EnvelopeRamp lays out its corners once, and Next() then
 * calls Enter() as it passes them; Filter calls Tune() when its settings change. SoftClip scales
 * by the loudest sample, so fades belong after it.
 */
#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {

namespace {
// tanh over 0..4 (the drives used here stay under it) as a table with straight lines
// between its entries, within 2e-7 of tanh: cheaper than a division per sample.
constexpr int kTanhPerUnit = 1024;
constexpr int kTanhSteps = 4 * kTanhPerUnit;
const std::array<float, kTanhSteps + 1>& TanhTable() {
    static const std::array<float, kTanhSteps + 1> table = [] {
        std::array<float, kTanhSteps + 1> t{};
        for (int i = 0; i <= kTanhSteps; ++i)
            t[i] = static_cast<float>(std::tanh(static_cast<double>(i) / kTanhPerUnit));
        return t;
    }();
    return table;
}

}  // namespace

// The extra entry at the end lets TableSine read i + 1 when i is 4095; the phase stays below 1, so
// i goes no higher.
const std::array<float, Oscillator::kSineSize + 1>& Oscillator::SineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i)
            t[i] = static_cast<float>(std::sin(kTau * i / kSineSize));
        return t;
    }();
    return table;
}

EnvelopeRamp::EnvelopeRamp(const Adsr& e, double held, double rate) {
    // Attack up to 1, decay down to the sustain level, held there; a release cut short at
    // any point falls from the level reached.
    const Corner shape[] = {{0, 0}, {e.attack, 1}, {e.attack + e.decay, e.sustain}};
    double held_level = e.sustain;
    corners_.push_back(shape[0]);
    for (size_t k = 1; k < std::size(shape); ++k) {
        // The note ends within this segment, so its level is read off the line. With attack 0.1,
        // decay 0.1, sustain 0.5 and held 0.15, the release starts from 1 - 0.5 * 0.05 / 0.1 =
        // 0.75.
        if (shape[k].at >= held) {
            const Corner& before = shape[k - 1];
            held_level = before.level + (shape[k].level - before.level) * (held - before.at) /
                                            (shape[k].at - before.at);
            break;
        }
        corners_.push_back({shape[k].at * rate, shape[k].level});
    }
    corners_.push_back({held * rate, held_level});
    corners_.push_back({(held + e.release) * rate, 0});
}

void EnvelopeRamp::Enter(size_t corner) {
    const Corner& from = corners_[corner];
    // Past the last corner both are 0, so further calls to Next() return silence.
    if (corner + 1 == corners_.size()) {
        level_ = slope_ = 0;
        return;
    }
    const Corner& to = corners_[corner + 1];
    // Two corners on the same sample, as with an attack of 0, make this infinite or NaN, but
    // Next() enters the following corner before it reads the level.
    slope_ = (to.level - from.level) / (to.at - from.at);
    // Corners fall between samples: one at 100.4 is entered at sample 101, already 0.6 samples
    // along its line.
    level_ = from.level + (sample_ - from.at) * slope_;
}

void Filter::Tune(double cutoff, double resonance) {
    // Keeps the cutoff as asked for, not as capped below; otherwise Next() would see a difference
    // and retune on every sample.
    cutoff_ = cutoff;
    resonance_ = resonance;
    // The cap at a sixth of the rate holds f_ to 2 * sin(pi / 6) = 1, since this filter turns
    // unstable when f_ grows too large.
    f_ = static_cast<float>(2.0 *
                            std::sin(3.14159265358979 * std::min(cutoff, rate_ / 6.0) / rate_));
    q_ = static_cast<float>(1.0 / std::max(0.5, resonance));
}

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880; fractional notes work too.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

std::vector<float> Kick(double rate) {
    Oscillator body(Wave::Sine, rate);
    Decay sweep(28.0, rate), fall(11.0, rate), click(300.0, rate);
    const double period = 1.0 / rate;  // a product per sample, not a quotient
    std::vector<float> out(static_cast<size_t>(0.32 * rate));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i * period;
        // The pitch drops from 158 Hz towards 48, which gives the thud.
        const double f = 48.0 + 110.0 * sweep.Next();
        const float env = static_cast<float>(fall.Next() * std::min(1.0, t * 800.0));
        // The click skips the 1.25 ms attack in env, so the drum starts at 0.3 at once.
        out[i] = body.Next(f) * env + static_cast<float>(click.Next() * 0.3);
    }
    return out;
}

std::vector<float> Snare(double rate, uint64_t seed) {
    Noise noise(seed);
    Filter filter(rate);
    Oscillator tone(Wave::Triangle, rate);
    Decay rattle_fall(20.0, rate), body_fall(35.0, rate);
    const double period = 1.0 / rate;  // a product per sample, not a quotient
    std::vector<float> out(static_cast<size_t>(0.22 * rate));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i * period;
        const auto f = filter.Next(noise.Next(), 3200.0, 0.8);
        const float rattle = static_cast<float>(rattle_fall.Next()) * (f.band + 0.4f * f.high);
        const float body =
            static_cast<float>(body_fall.Next()) * tone.Next(190.0 - 30.0 * t) * 0.8f;
        // The triangle starts at its peak, so without this 1 ms rise the drum would begin with a
        // jump.
        out[i] = (rattle + body) * static_cast<float>(std::min(1.0, t * 1000.0));
    }
    return out;
}

std::vector<float> HiHat(double rate, bool open, uint64_t seed) {
    Noise noise(seed);
    Filter filter(rate);
    // The fall for one sample, multiplied up in the loop; it leaves about 0.015 at the end of an
    // open hat and 0.008 of a closed one.
    const float fall = static_cast<float>(std::exp(-(open ? 14.0 : 60.0) / rate));
    const double period = 1.0 / rate;  // a product per sample, not a quotient
    std::vector<float> out(static_cast<size_t>((open ? 0.3 : 0.08) * rate));
    float level = 1.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto f = filter.Next(noise.Next(), 7000.0, 0.7);
        out[i] = level * f.high * static_cast<float>(std::min(1.0, i * period * 2000.0));
        level *= fall;
    }
    return out;
}

void FadeEdges(std::vector<float>& samples, double rate, double in_seconds, double out_seconds,
               int channels) {
    const size_t frames = samples.size() / channels;
    // A fade longer than the sound is cut to its length, and in a short sound the two may overlap
    // and multiply. A fade of 0 frames skips its loop, so nothing is divided by 0.
    const size_t in = std::min(frames, static_cast<size_t>(in_seconds * rate));
    const size_t out = std::min(frames, static_cast<size_t>(out_seconds * rate));
    for (size_t i = 0; i < in; ++i)
        for (int c = 0; c < channels; ++c) samples[i * channels + c] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i)
        for (int c = 0; c < channels; ++c)
            samples[(frames - 1 - i) * channels + c] *= static_cast<float>(i) / out;
}

// The drive is relative to the loudest sample, so the result does not depend on the input level:
// the peak always comes out near tanh(drive), about 0.987 for 2.5. Empty or silent input is left
// as it is.
void SoftClip(std::vector<float>& samples, float drive) {
    float top = 0;
    for (float s : samples) top = std::max(top, std::abs(s));
    if (top <= 0) return;
    const std::array<float, kTanhSteps + 1>& table = TanhTable();
    // With drive 2.5 and top 0.8, a sample of 0.4 lands at 1280, which is tanh(1.25), about 0.85:
    // half the peak going in, far more coming out.
    const float scale = drive / top * kTanhPerUnit;  // from a sample to a place in the table
    for (float& s : samples) {
        // Stops just short of the last entry so that i + 1 stays inside the table; a drive above 4
        // flattens there.
        const float x = std::min(std::abs(s) * scale, kTanhSteps - 0.001f);
        const int i = static_cast<int>(x);
        s = std::copysign(table[i] + (table[i + 1] - table[i]) * (x - i), s);
    }
}

}  // namespace assetgen
