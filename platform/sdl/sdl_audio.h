#pragma once
// SDL's side of the sound card: the program's playback device and the format conversion that
// every sound buffer goes through once, when its data is written.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dsound/dsound.h"

namespace platform {

// 512 frames at 44.1 kHz is 11.6 ms per callback: a sound starts well within 30 ms of Play.
constexpr uint16_t kDesktopAudioFrames = 512;

// From now on DirectSoundCreate opens SDL's default playback device (SDL_AUDIODRIVER picks
// the driver) with callbacks of `device_frames` frames, and fails when there is none.
void UseSdlAudio(uint16_t device_frames = kDesktopAudioFrames);

// Converts whole frames of 8-bit unsigned or 16-bit signed PCM in the given format to the
// mixer's interleaved 16-bit stereo at kMixRate. False when SDL cannot (another format, or a
// sound too long for its int lengths).
bool ConvertToMixFormat(const WAVEFORMATEX& format, const uint8_t* bytes, size_t size,
                        std::vector<int16_t>& out);

}  // namespace platform
