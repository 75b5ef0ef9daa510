/*
 * Each choice only replaces the opener that the next OpenAudioDevice call runs; devices already
 * open are not touched.
 */
#include "platform/dsound/audio_select.h"

#include "platform/dsound/audio_device.h"
#include "platform/dsound/capture_audio.h"

namespace platform {

namespace {
std::shared_ptr<AudioDevice> OpenNothing() { return nullptr; }
}  // namespace

void UseCaptureAudio() { SetAudioDeviceOpener(OpenCaptureAudio); }

void UseNoAudio() { SetAudioDeviceOpener(OpenNothing); }

}  // namespace platform
