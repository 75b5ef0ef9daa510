#include "platform/dsound/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr size_t kChunkFrames = 1024;

struct Frame {
    int32_t left, right;
};

template <int Bits>
int32_t SampleAt(const uint8_t* p) {
    if constexpr (Bits == 8)
        return (int32_t(p[0]) - 128) * 256;  // 8-bit PCM is unsigned, silence at 128
    else
        return int16_t(uint16_t(p[0] | p[1] << 8));  // little-endian, whatever the machine
}

template <int Bits, int Channels>
Frame FrameAt(const uint8_t* bytes, size_t frame) {
    const uint8_t* p = bytes + frame * size_t(Channels * Bits / 8);
    int32_t left = SampleAt<Bits>(p);
    return {left, Channels == 2 ? SampleAt<Bits>(p + Bits / 8) : left};
}

// The rate is converted by linear interpolation between the sound's own frames: a lower rate
// (the game's 11025 and 22050 Hz sounds) comes out smooth, without the steps and the high
// images that repeating each sample would add. A rate above kMixRate skips samples
// unfiltered; no sound of the game has one.
int32_t Between(int32_t a, int32_t b, uint32_t fraction16) {
    return a + int32_t((int64_t(b - a) * fraction16) >> 16);
}

int32_t Scaled(int32_t sample, int32_t gain) {
    return gain == kUnityGain ? sample : int32_t((int64_t(sample) * gain) >> 16);
}

// Adds n mixed frames of the voice from its position on into acc; none of them reaches the
// end of the sound. The frame after the last one is the first (looping) or silence.
template <int Bits, int Channels>
void AddFrames(const Voice& voice, size_t length, int32_t* acc, size_t n) {
    const uint8_t* bytes = voice.data->bytes.get();
    const uint64_t step = voice.data->format.nSamplesPerSec;
    uint64_t position = voice.position;
    for (size_t i = 0; i < n; ++i, position += step) {
        size_t at = size_t(position / kMixRate);
        uint32_t fraction = uint32_t((position % kMixRate) * 65536 / kMixRate);
        Frame a = FrameAt<Bits, Channels>(bytes, at);
        Frame b{0, 0};
        if (fraction != 0) {
            if (at + 1 < length)
                b = FrameAt<Bits, Channels>(bytes, at + 1);
            else if (voice.looping)
                b = FrameAt<Bits, Channels>(bytes, 0);
        }
        acc[2 * i] += Scaled(Between(a.left, b.left, fraction), voice.gain);
        acc[2 * i + 1] += Scaled(Between(a.right, b.right, fraction), voice.gain);
    }
}

void AddFramesOfFormat(const Voice& voice, size_t length, int32_t* acc, size_t n) {
    const WAVEFORMATEX& f = voice.data->format;
    if (f.wBitsPerSample == 8 && f.nChannels == 1) AddFrames<8, 1>(voice, length, acc, n);
    if (f.wBitsPerSample == 8 && f.nChannels == 2) AddFrames<8, 2>(voice, length, acc, n);
    if (f.wBitsPerSample == 16 && f.nChannels == 1) AddFrames<16, 1>(voice, length, acc, n);
    if (f.wBitsPerSample == 16 && f.nChannels == 2) AddFrames<16, 2>(voice, length, acc, n);
}

// Adds the voice's next frames into acc, or only moves it on when acc is null; a one-pass
// sound that ends stops there.
void RunVoice(Voice& voice, int32_t* acc, size_t frames) {
    const SoundData* data = voice.data.get();
    size_t length = data ? data->size / data->format.nBlockAlign : 0;
    uint64_t end = uint64_t(length) * kMixRate;
    uint64_t step = data ? data->format.nSamplesPerSec : kMixRate;
    bool audible = acc && data && !data->silent;
    size_t done = 0;
    while (done < frames) {
        if (voice.position >= end) {
            if (!voice.looping || length == 0) {
                voice.position = 0;
                voice.playing = false;
                return;
            }
            voice.position %= end;  // keeps what was past the end: the loop has no seam
        }
        size_t to_end = size_t((end - voice.position + step - 1) / step);
        size_t n = std::min(frames - done, to_end);
        if (audible) AddFramesOfFormat(voice, length, acc + done * kMixChannels, n);
        voice.position += step * n;
        done += n;
    }
    // A one-pass sound that ends exactly here is over now, not at the next mix.
    if (voice.position >= end && !voice.looping) {
        voice.position = 0;
        voice.playing = false;
    }
}
}  // namespace

void Mixer::Attach(Voice* voice) { voices_.push_back(voice); }

void Mixer::Detach(Voice* voice) { std::erase(voices_, voice); }

void Mixer::Mix(int16_t* out, size_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (out) accumulator_.resize(kChunkFrames * kMixChannels);
    while (frames > 0) {
        size_t n = out ? std::min(frames, kChunkFrames) : frames;
        int32_t* acc = out ? accumulator_.data() : nullptr;
        if (acc) std::fill_n(acc, n * kMixChannels, 0);
        for (Voice* voice : voices_)
            if (voice->playing) RunVoice(*voice, acc, n);
        if (out) {
            for (size_t i = 0; i < n * kMixChannels; ++i)
                out[i] = int16_t(std::clamp(acc[i], int32_t(INT16_MIN), int32_t(INT16_MAX)));
            out += n * kMixChannels;
        }
        frames -= n;
    }
}

bool Mixer::AnyPlaying() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [](Voice* v) { return v->playing; });
}

void Mixer::LoseAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice* voice : voices_) {
        voice->playing = false;
        voice->looping = false;
        voice->position = 0;
        voice->lost = true;
        if (voice->data) voice->data->contents_lost = true;
    }
}

int32_t GainForVolume(LONG volume) {
    return int32_t(std::lround(kUnityGain * std::pow(10.0, double(volume) / 2000.0)));
}

}  // namespace platform
