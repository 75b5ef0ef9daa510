#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include "platform/dsound/output_audio.h"

namespace platform {

namespace {
Uint16 g_device_frames = kDesktopAudioFrames;

class SdlAudioOutput final : public AudioOutput {
public:
    explicit SdlAudioOutput(int channels, FillAudio fill)
        : channels_(channels), fill_(std::move(fill)) {}

    ~SdlAudioOutput() override {
        if (id_ != 0) SDL_CloseAudioDevice(id_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(int rate) {
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = Uint8(channels_);
        want.samples = g_device_frames;
        want.callback = Callback;
        want.userdata = this;
        // No changes allowed: SDL converts to whatever the hardware wants.
        id_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (id_ == 0) return false;
        SDL_PauseAudioDevice(id_, 0);
        return true;
    }

    bool Stopped() override { return SDL_GetAudioDeviceStatus(id_) == SDL_AUDIO_STOPPED; }

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int len) {
        auto* output = static_cast<SdlAudioOutput*>(self);
        output->fill_(reinterpret_cast<int16_t*>(stream),
                      size_t(len) / (size_t(output->channels_) * sizeof(int16_t)));
    }

    int channels_;
    FillAudio fill_;
    SDL_AudioDeviceID id_ = 0;
};
}  // namespace

std::unique_ptr<AudioOutput> OpenSdlAudioOutput(int rate, int channels, FillAudio fill) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    // Made at once so that it quits the subsystem again if the device does not open.
    auto output = std::make_unique<SdlAudioOutput>(channels, std::move(fill));
    if (!output->Open(rate)) return nullptr;
    return output;
}

void UseSdlAudio(uint16_t device_frames) {
    g_device_frames = device_frames;
    UseAudioOutput(OpenSdlAudioOutput);
}

}  // namespace platform
