#pragma once
// Sound building blocks: band-limited oscillators, envelopes, noise, filters and drums,
// all rendering into float buffers (-1..1) at a given sample rate.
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
    Oscillator(Wave wave, double rate) : wave_(wave), rate_(rate) {}
    float Next(double frequency);

private:
    Wave wave_;
    double rate_;
    double phase_ = 0;
};

struct Adsr {
    double attack, decay, sustain, release;  // seconds, level 0..1
};
// Envelope level at time t of a note held for `held` seconds.
float Envelope(const Adsr& e, double t, double held);
double EnvelopeLength(const Adsr& e, double held);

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
    Out Next(float in, double cutoff, double resonance);

private:
    double rate_;
    double cutoff_ = -1;
    float f_ = 0;
    float low_ = 0, band_ = 0;
};

double MidiToHz(double note);

// Drum voices, added into a mono buffer from sample `at` on.
void AddKick(std::vector<float>& out, double rate, std::size_t at, float gain);
void AddSnare(std::vector<float>& out, double rate, std::size_t at, float gain, uint64_t seed);
void AddHiHat(std::vector<float>& out, double rate, std::size_t at, float gain, bool open,
              uint64_t seed);

// Short fades so a sound starts and ends at silence (no click).
void FadeEdges(std::vector<float>& mono, double rate, double in_seconds, double out_seconds);
// Gentle tanh saturation: tames the drum peaks so the whole sound can be louder.
void SoftClip(std::vector<float>& samples, float drive);

}  // namespace assetgen
