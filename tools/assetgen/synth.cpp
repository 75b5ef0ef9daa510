#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {

namespace {
// Smooths a step in a wave at phase 0 (polyBLEP).
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
// Sine by table: a sine per sample is most of the synthesis time otherwise.
constexpr int kSineSize = 4096;
const std::array<float, kSineSize + 1>& SineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i)
            t[i] = static_cast<float>(std::sin(kTau * i / kSineSize));
        return t;
    }();
    return table;
}

double TableSine(double phase) {
    const double x = phase * kSineSize;
    const int i = static_cast<int>(x);
    const double f = x - i;
    const auto& t = SineTable();
    return t[i] + (t[i + 1] - t[i]) * f;
}

}  // namespace

float Oscillator::Next(double frequency) {
    const double dt = std::clamp(frequency / rate_, 0.0, 0.5);
    const double p = phase_;
    double v = 0;
    switch (wave_) {
    case Wave::Sine: v = TableSine(p); break;
    case Wave::Saw: v = 2.0 * p - 1.0 - Blep(p, dt); break;
    case Wave::Square:
    case Wave::Pulse: {
        const double duty = wave_ == Wave::Square ? 0.5 : 0.25;
        const double q = p + 1.0 - duty;
        v = (p < duty ? 1.0 : -1.0) + Blep(p, dt) - Blep(q >= 1.0 ? q - 1.0 : q, dt);
        if (wave_ == Wave::Pulse) v += 0.5;  // centre the narrow pulse
        break;
    }
    case Wave::Triangle:
        v = 4.0 * std::abs(p - 0.5) - 1.0;  // no jumps, so little aliasing
        break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(v);
}

float Envelope(const Adsr& e, double t, double held) {
    auto level_at = [&](double s) {
        if (s < e.attack) return s / e.attack;
        s -= e.attack;
        if (s < e.decay) return 1.0 - (1.0 - e.sustain) * (s / e.decay);
        return e.sustain;
    };
    if (t < 0) return 0;
    if (t < held) return static_cast<float>(level_at(t));
    const double r = t - held;
    if (r >= e.release) return 0;
    return static_cast<float>(level_at(held) * (1.0 - r / e.release));
}

double EnvelopeLength(const Adsr& e, double held) { return held + e.release; }

Filter::Out Filter::Next(float in, double cutoff, double resonance) {
    if (cutoff != cutoff_) {  // most callers hold the cutoff still: skip the sine then
        cutoff_ = cutoff;
        f_ = static_cast<float>(2.0 *
                                std::sin(3.14159265358979 * std::min(cutoff, rate_ / 6.0) / rate_));
    }
    const float f = f_;
    const float q = static_cast<float>(1.0 / std::max(0.5, resonance));
    low_ += f * band_;
    const float high = in - low_ - q * band_;
    band_ += f * high;
    return {low_, band_, high};
}

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

void AddKick(std::vector<float>& out, double rate, size_t at, float gain) {
    Oscillator body(Wave::Sine, rate);
    const size_t n = static_cast<size_t>(0.32 * rate);
    for (size_t i = 0; i < n && at + i < out.size(); ++i) {
        const double t = i / rate;
        const double f = 48.0 + 110.0 * std::exp(-t * 28.0);
        const float env = static_cast<float>(std::exp(-t * 11.0) * std::min(1.0, t * 800.0));
        const float click = static_cast<float>(std::exp(-t * 300.0) * 0.3);
        out[at + i] += gain * (body.Next(f) * env + click);
    }
}

void AddSnare(std::vector<float>& out, double rate, size_t at, float gain, uint64_t seed) {
    Noise noise(seed);
    Filter filter(rate);
    Oscillator tone(Wave::Triangle, rate);
    const size_t n = static_cast<size_t>(0.22 * rate);
    for (size_t i = 0; i < n && at + i < out.size(); ++i) {
        const double t = i / rate;
        const auto f = filter.Next(noise.Next(), 3200.0, 0.8);
        const float rattle = static_cast<float>(std::exp(-t * 20.0)) * (f.band + 0.4f * f.high);
        const float body =
            static_cast<float>(std::exp(-t * 35.0)) * tone.Next(190.0 - 30.0 * t) * 0.8f;
        out[at + i] += gain * (rattle + body) * static_cast<float>(std::min(1.0, t * 1000.0));
    }
}

void AddHiHat(std::vector<float>& out, double rate, size_t at, float gain, bool open,
              uint64_t seed) {
    Noise noise(seed);
    Filter filter(rate);
    const float fall = static_cast<float>(std::exp(-(open ? 14.0 : 60.0) / rate));
    const size_t n = static_cast<size_t>((open ? 0.3 : 0.08) * rate);
    float level = gain;
    for (size_t i = 0; i < n && at + i < out.size(); ++i) {
        const auto f = filter.Next(noise.Next(), 7000.0, 0.7);
        out[at + i] += level * f.high * static_cast<float>(std::min(1.0, i / rate * 2000.0));
        level *= fall;
    }
}

void FadeEdges(std::vector<float>& mono, double rate, double in_seconds, double out_seconds) {
    const size_t in = std::min(mono.size(), static_cast<size_t>(in_seconds * rate));
    const size_t out = std::min(mono.size(), static_cast<size_t>(out_seconds * rate));
    for (size_t i = 0; i < in; ++i) mono[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i) mono[mono.size() - 1 - i] *= static_cast<float>(i) / out;
}

void SoftClip(std::vector<float>& samples, float drive) {
    float top = 0;
    for (float s : samples) top = std::max(top, std::abs(s));
    if (top <= 0) return;
    for (float& s : samples) s = std::tanh(s / top * drive);
}

}  // namespace assetgen
