#pragma once
// SDL's side of the sound card: the program's playback device as an audio output.
#include <cstdint>

#include "platform/host/audio_output.h"

namespace platform {

// 512 frames at 44.1 kHz is 11.6 ms per callback: a sound starts well within 30 ms of Play.
constexpr uint16_t kDesktopAudioFrames = 512;

// SDL's default playback device (SDL_AUDIODRIVER picks the driver); null when there is none.
std::unique_ptr<AudioOutput> OpenSdlAudioOutput(int rate, int channels, FillAudio fill);

// From now on DirectSoundCreate opens SDL's default playback device, with callbacks of
// `device_frames` frames, and fails when there is none.
void UseSdlAudio(uint16_t device_frames = kDesktopAudioFrames);

}  // namespace platform
