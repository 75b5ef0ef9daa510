#pragma once
// SDL's side of the sound card: the program's playback device as an audio output.
#include "platform/host/audio_output.h"

namespace platform {

// SDL's default playback device (SDL_AUDIODRIVER picks the driver); null when there is none.
std::unique_ptr<AudioOutput> OpenSdlAudioOutput(int rate, int channels, FillAudio fill);

// From now on DirectSoundCreate opens SDL's default playback device and fails when there is
// none.
void UseSdlAudio();

}  // namespace platform
