#pragma once
// The sound card behind DirectSound: a mixer and whatever drives it (a backend's audio output,
// output_audio.h, or the capture device's virtual time). DirectSoundCreate opens the device
// chosen with the calls of audio_select.h; buffers keep their device alive.
#include <memory>

#include "platform/dsound/mixer.h"

namespace platform {

class AudioDevice {
public:
    AudioDevice();
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    Mixer& GetMixer() { return mixer_; }
    // Brings playback up to now; called before a buffer's state is read or changed.
    virtual void Update() {}
    // Whether lost buffers can be restored, i.e. the device is there (again).
    virtual bool Available() { return true; }

    // Every device alive, for LoseSoundBuffers.
    static void ForEach(void (*visit)(AudioDevice&));

protected:
    Mixer mixer_;

private:
    AudioDevice* next_ = nullptr;
};

using AudioDeviceOpener = std::shared_ptr<AudioDevice> (*)();
// The device DirectSoundCreate opens next; null when there is none.
std::shared_ptr<AudioDevice> OpenAudioDevice();
void SetAudioDeviceOpener(AudioDeviceOpener opener);

}  // namespace platform
