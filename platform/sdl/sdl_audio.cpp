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
    // SDL's audio stays up from the first try on, a device or none, until SDL_Quit: quitting
    // it waits for SDL's device-watching thread, up to 100 ms with ALSA, which a machine
    // without sound paid in the middle of every start.
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    auto output = std::make_unique<SdlAudioOutput>(channels, std::move(fill));
    if (!output->Open(rate)) return nullptr;
    return output;
}

void UseSdlAudio(uint16_t device_frames) {
    g_device_frames = device_frames;
    UseAudioOutput(OpenSdlAudioOutput);
}

}  // namespace platform
