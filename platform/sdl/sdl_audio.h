#pragma once
// SDL's side of the sound card: the program's playback device.

namespace platform {

// From now on DirectSoundCreate opens SDL's default playback device (SDL_AUDIODRIVER picks
// the driver) and fails when there is none.
void UseSdlAudio();

}  // namespace platform
