#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstring>
#include <memory>

#include "platform/dsound/audio_device.h"

namespace platform {

namespace {
Uint16 g_device_frames = kDesktopAudioFrames;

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
        want.samples = g_device_frames;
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

void UseSdlAudio(uint16_t device_frames) {
    g_device_frames = device_frames;
    SetAudioDeviceOpener(OpenSdlAudio);
}

bool ConvertToMixFormat(const WAVEFORMATEX& format, const uint8_t* bytes, size_t size,
                        std::vector<int16_t>& out) {
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return false;
    SDL_AudioFormat source = format.wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    size_t frame_bytes = size_t(format.nChannels) * (format.wBitsPerSample / 8);
    if (frame_bytes == 0 || frame_bytes != format.nBlockAlign) return false;
    size_t frames = size / frame_bytes;
    out.clear();
    if (frames == 0) return true;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, source, Uint8(format.nChannels), int(format.nSamplesPerSec),
                          AUDIO_S16SYS, kMixChannels, kMixRate) < 0)
        return false;
    // SDL converts in place with int lengths.
    if (frames * frame_bytes > size_t(INT32_MAX) / size_t(cvt.len_mult)) return false;
    cvt.len = int(frames * frame_bytes);
    std::vector<Uint8> work(size_t(cvt.len) * size_t(cvt.len_mult));
    std::memcpy(work.data(), bytes, size_t(cvt.len));
    cvt.buf = work.data();
    if (SDL_ConvertAudio(&cvt) != 0) return false;
    out.resize(size_t(cvt.len_cvt) / sizeof(int16_t));
    // A few frames at a high rate can resample to none: then there is nothing to copy.
    if (!out.empty()) std::memcpy(out.data(), work.data(), out.size() * sizeof(int16_t));
    return true;
}

}  // namespace platform
