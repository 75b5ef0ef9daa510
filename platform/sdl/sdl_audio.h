#pragma once
// SDL's side of the sound card: the program's playback device and the format conversion that
// every sound buffer goes through once, when its data is written.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dsound/dsound.h"

namespace platform {

// From now on DirectSoundCreate opens SDL's default playback device (SDL_AUDIODRIVER picks
// the driver) and fails when there is none.
void UseSdlAudio();

// Converts whole frames of 8-bit unsigned or 16-bit signed PCM in the given format to the
// mixer's interleaved 16-bit stereo at kMixRate. False when SDL cannot (another format, or a
// sound too long for its int lengths).
bool ConvertToMixFormat(const WAVEFORMATEX& format, const uint8_t* bytes, size_t size,
                        std::vector<int16_t>& out);

}  // namespace platform
