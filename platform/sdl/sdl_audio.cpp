#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <memory>

#include "platform/dsound/audio_device.h"

namespace platform {

namespace {
// 512 frames at 44.1 kHz is 11.6 ms per callback: a sound starts well within 30 ms of Play.
constexpr Uint16 kDeviceFrames = 512;

class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override {
        Close();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open() {
        SDL_AudioSpec want{};
        want.freq = kMixRate;
        want.format = AUDIO_S16SYS;
        want.channels = kMixChannels;
        want.samples = kDeviceFrames;
        want.callback = Callback;
        want.userdata = &mixer_;
        // No changes allowed: SDL converts to whatever the hardware wants.
        id_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (id_ == 0) return false;
        SDL_PauseAudioDevice(id_, 0);
        return true;
    }

    void Update() override {
        // A device that was unplugged or failed stops for good; its buffers are lost.
        if (id_ != 0 && SDL_GetAudioDeviceStatus(id_) == SDL_AUDIO_STOPPED) {
            Close();
            mixer_.LoseAll();
        }
    }

    bool Available() override {
        Update();
        return id_ != 0 || Open();
    }

private:
    static void SDLCALL Callback(void* mixer, Uint8* stream, int len) {
        static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream),
                                        size_t(len) / (kMixChannels * sizeof(int16_t)));
    }

    void Close() {
        if (id_ != 0) SDL_CloseAudioDevice(id_);
        id_ = 0;
    }

    SDL_AudioDeviceID id_ = 0;
};

std::shared_ptr<AudioDevice> OpenSdlAudio() {
    // Every DirectSound object shares the one open device.
    static std::weak_ptr<SdlAudioDevice> live;
    if (auto device = live.lock()) return device;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    auto device = std::make_shared<SdlAudioDevice>();  // quits the subsystem when it goes
    if (!device->Open()) return nullptr;
    live = device;
    return device;
}
}  // namespace

void UseSdlAudio() { SetAudioDeviceOpener(OpenSdlAudio); }

}  // namespace platform
