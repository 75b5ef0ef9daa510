#include "platform/dsound/audio_device.h"

#include "platform/dsound/capture_audio.h"

namespace platform {

namespace {
// Devices are made and dropped on the caller's thread only; a plain list needs no destructor
// at exit.
AudioDevice* g_devices = nullptr;
AudioDeviceOpener g_opener = OpenCaptureAudio;
}  // namespace

AudioDevice::AudioDevice() : next_(g_devices) { g_devices = this; }

AudioDevice::~AudioDevice() {
    for (AudioDevice** link = &g_devices; *link; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            break;
        }
    }
}

void AudioDevice::ForEach(void (*visit)(AudioDevice&)) {
    for (AudioDevice* device = g_devices; device; device = device->next_) visit(*device);
}

std::shared_ptr<AudioDevice> OpenAudioDevice() { return g_opener ? g_opener() : nullptr; }

void SetAudioDeviceOpener(AudioDeviceOpener opener) { g_opener = opener; }

}  // namespace platform
