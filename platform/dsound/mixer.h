#pragma once
// Mixes every playing sound buffer of one audio device into 16-bit stereo at kMixRate, as a
// sound card's driver does: each voice is read in its buffer's own format (8-bit unsigned or
// 16-bit signed, mono or stereo, any rate) and converted while it is mixed, the rate by
// linear interpolation. The voices are summed in 32 bits and clamped once, so many loud
// sounds saturate instead of wrapping. Both the audio thread (an output's callback) and the
// caller's thread use it, so every voice field is read and written under Mutex().
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dsound/dsound.h"

namespace platform {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;
constexpr int32_t kUnityGain = 1 << 16;

struct FreeBytes {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
};

// The sound data of a buffer and its duplicates.
struct SoundData {
    WAVEFORMATEX format{};
    // As the owner writes them through Lock, in the format above. Allocated zeroed by the
    // system (untouched pages until written), so a buffer costs nothing before it is filled.
    std::unique_ptr<uint8_t[], FreeBytes> bytes;
    size_t size = 0;
    // Nothing written since the buffer was made or restored: it plays as silence.
    bool silent = true;
    bool contents_lost = false;  // the device went away since the bytes were written
};

// One buffer's playback state.
struct Voice {
    std::shared_ptr<SoundData> data;
    // In kMixRate-ths of a frame of data: each mixed frame moves it on by the data's rate,
    // exactly, so a sound lasts as long at the mix rate as at its own.
    uint64_t position = 0;
    int32_t gain = kUnityGain;  // 16.16 fixed point
    bool playing = false;
    bool looping = false;
    bool lost = false;
};

class Mixer {
public:
    std::mutex& Mutex() { return mutex_; }

    // Both under Mutex().
    void Attach(Voice* voice);
    void Detach(Voice* voice);

    // Writes frames of mixed output to out (frames * kMixChannels samples) and moves every
    // playing voice on; with out null the voices only move on.
    void Mix(int16_t* out, size_t frames);
    bool AnyPlaying();
    // The device went away: every voice stops and is lost, and so are the contents.
    void LoseAll();

private:
    std::mutex mutex_;
    std::vector<Voice*> voices_;
    std::vector<int32_t> accumulator_;
};

// Gain for a volume in hundredths of a decibel, as 16.16 fixed point.
int32_t GainForVolume(LONG volume);

}  // namespace platform
