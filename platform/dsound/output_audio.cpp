/*
 * Connects the mixer to a backend's output through a callback that pulls frames. Update turns a
 * stopped output into lost buffers, and Available opens a new one on the same device, so existing
 * buffers can be restored in place.
 */
#include "platform/dsound/output_audio.h"

#include "platform/dsound/audio_device.h"

namespace platform {

namespace {
AudioOutputOpener g_output_opener = nullptr;

class OutputAudio final : public AudioDevice {
public:
    bool Open() {
        output_ = g_output_opener(kMixRate, kMixChannels,
                                  [this](int16_t* out, size_t frames) { mixer_.Mix(out, frames); });
        return output_ != nullptr;
    }

    void Update() override {
        if (output_ && output_->Stopped()) {
            output_.reset();
            mixer_.LoseAll();
        }
    }

    bool Available() override {
        // Drops an output that has stopped, so that the test below does not take it for a working
        // one.
        Update();
        return output_ || Open();
    }

private:
    // Declared after the mixer (in the base): the output stops pulling before the mixer goes.
    std::unique_ptr<AudioOutput> output_;
};

std::shared_ptr<AudioDevice> OpenOutputAudio() {
    // Weak, so the device closes with its last owner. While it lives it is returned as it is, and
    // a newly chosen opener is used only at the next Open.
    static std::weak_ptr<OutputAudio> live;
    if (auto device = live.lock()) return device;
    auto device = std::make_shared<OutputAudio>();
    if (!device->Open()) return nullptr;
    live = device;
    return device;
}
}  // namespace

void UseAudioOutput(AudioOutputOpener opener) {
    g_output_opener = opener;
    SetAudioDeviceOpener(OpenOutputAudio);
}

}  // namespace platform
