#pragma once
// Sound building blocks: band-limited oscillators, envelopes, noise, filters and drums,
// all rendering into float buffers (-1..1) at a given sample rate.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "random.h"

namespace assetgen {

inline constexpr double kTau = 6.283185307179586;

enum class Wave { Sine, Triangle, Saw, Square, Pulse };

// An oscillator that follows a changing frequency; Saw, Square and Pulse are smoothed at
// their edges (polyBLEP) so high notes do not alias into hiss.
class Oscillator {
public:
    Oscillator(Wave wave, double rate) : wave_(wave), period_(1.0 / rate), sine_(SineTable()) {}
    // Inlined into the per-sample loops, so that the phase stays in a register: the compiler
    // judges the switch too long to inline by itself.
    [[gnu::always_inline]] float Next(double frequency) {
        const double dt = std::clamp(frequency * period_, 0.0, 0.5);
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

private:
    // Smooths a step in a wave at phase 0 (polyBLEP).
    static double Blep(double t, double dt) {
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
    static constexpr int kSineSize = 4096;
    static const std::array<float, kSineSize + 1>& SineTable();
    double TableSine(double phase) const {
        const double x = phase * kSineSize;
        const int i = static_cast<int>(x);
        const double f = x - i;
        return sine_[i] + (sine_[i + 1] - sine_[i]) * f;
    }

    Wave wave_;
    double period_;  // seconds per sample
    const std::array<float, kSineSize + 1>& sine_;
    double phase_ = 0;
};

struct Adsr {
    double attack, decay, sustain, release;  // seconds, level 0..1
};

// The envelope of a note held for `held` seconds, sample by sample: straight lines from
// corner to corner, so a sample costs one addition.
class EnvelopeRamp {
public:
    EnvelopeRamp(const Adsr& e, double held, double rate);
    // Samples until the release has ended.
    std::size_t Length() const { return static_cast<std::size_t>(corners_.back().at); }
    float Next() {
        while (next_ < corners_.size() && sample_ >= corners_[next_].at) Enter(next_++);
        const double level = level_;
        level_ += slope_;
        ++sample_;
        return static_cast<float>(level);
    }

private:
    struct Corner {
        double at, level;  // sample index, level there
    };
    void Enter(std::size_t corner);

    std::vector<Corner> corners_;
    std::size_t next_ = 0;
    double sample_ = 0, level_ = 0, slope_ = 0;
};

// exp(-per_second * t) sample by sample: one multiplication instead of an exp per sample.
class Decay {
public:
    Decay(double per_second, double rate) : step_(std::exp(-per_second / rate)) {}
    double Next() {
        const double level = level_;
        level_ *= step_;
        return level;
    }

private:
    double step_, level_ = 1;
};

// Deterministic white noise in -1..1.
class Noise {
public:
    explicit Noise(uint64_t seed) : rng_(seed) {}
    float Next() { return static_cast<float>(rng_.Unit() * 2.0 - 1.0); }

private:
    Rng rng_;
};

// Chamberlin state-variable filter: low, band and high pass from one state.
class Filter {
public:
    explicit Filter(double rate) : rate_(rate) {}
    // Returns {low, band, high} for one input sample; `resonance` 0.5 (soft) .. 10 (ringing).
    struct Out {
        float low, band, high;
    };
    Out Next(float in, double cutoff, double resonance) {
        if (cutoff != cutoff_ || resonance != resonance_) Tune(cutoff, resonance);
        low_ += f_ * band_;
        const float high = in - low_ - q_ * band_;
        band_ += f_ * high;
        return {low_, band_, high};
    }

private:
    // Most callers hold cutoff and resonance still: the sine is taken only when they move.
    void Tune(double cutoff, double resonance);

    double rate_;
    double cutoff_ = -1, resonance_ = -1;
    float f_ = 0, q_ = 0;
    float low_ = 0, band_ = 0;
};

double MidiToHz(double note);

// Drum voices at full level, mono, each as long as it rings.
std::vector<float> Kick(double rate);
std::vector<float> Snare(double rate, uint64_t seed);
std::vector<float> HiHat(double rate, bool open, uint64_t seed);

// Short fades so a sound starts and ends at silence (no click).
// `samples` holds frames of `channels` interleaved samples, all faded alike.
void FadeEdges(std::vector<float>& samples, double rate, double in_seconds, double out_seconds,
               int channels = 1);
// Gentle tanh saturation: tames the drum peaks so the whole sound can be louder.
void SoftClip(std::vector<float>& samples, float drive);

}  // namespace assetgen
