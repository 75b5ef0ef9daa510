#pragma once
// Which sound card DirectSoundCreate opens. Tests and tools get the capture device unless
// they choose otherwise; the program picks a backend's audio output (output_audio.h).
namespace platform {

// The capture device (capture_audio.h): mixed in the current clock's time, never audible.
void UseCaptureAudio();
// No sound card at all: DirectSoundCreate fails with DSERR_NODRIVER.
void UseNoAudio();

}  // namespace platform
