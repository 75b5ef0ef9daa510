#include "platform/dsound/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr size_t kChunkFrames = 1024;

// Adds the voice's next frames into acc, or only moves it on when acc is null; returns how
// many frames it covered (fewer than asked when a one-pass sound ends).
void RunVoice(Voice& voice, int32_t* acc, size_t frames) {
    const std::vector<int16_t>* samples = voice.data ? voice.data->frames.get() : nullptr;
    size_t length = samples ? samples->size() / kMixChannels : 0;
    size_t done = 0;
    while (done < frames) {
        if (voice.position >= length) {
            voice.position = 0;
            if (!voice.looping || length == 0) {
                voice.playing = false;
                return;
            }
        }
        size_t n = std::min(frames - done, length - voice.position);
        if (acc) {
            const int16_t* src = samples->data() + voice.position * kMixChannels;
            int32_t* dst = acc + done * kMixChannels;
            if (voice.gain == kUnityGain) {
                for (size_t i = 0; i < n * kMixChannels; ++i) dst[i] += src[i];
            } else {
                for (size_t i = 0; i < n * kMixChannels; ++i)
                    dst[i] += int32_t((int64_t(src[i]) * voice.gain) >> 16);
            }
        }
        voice.position += n;
        done += n;
    }
    // A one-pass sound that ends exactly here is over now, not at the next mix.
    if (voice.position >= length && !voice.looping) {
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
        size_t n = std::min(frames, kChunkFrames);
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
