#pragma once
// The machine's sound output as a backend provides it: a stream that pulls interleaved 16-bit
// frames at a fixed rate through a callback, on the backend's own thread. DirectSound's
// playback device mixes into it (output_audio.h); it knows nothing of DirectSound.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Fills out with frames * channels samples; called on the output's thread.
using FillAudio = std::function<void(int16_t* out, size_t frames)>;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // The output was unplugged or failed: it stops for good and calls fill no more.
    virtual bool Stopped() = 0;
};

// Opens the output at a rate and channel count and starts pulling; null when there is none.
using AudioOutputOpener = std::unique_ptr<AudioOutput> (*)(int rate, int channels, FillAudio fill);

}  // namespace platform
