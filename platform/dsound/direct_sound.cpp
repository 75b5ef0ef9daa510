// The DirectSound object: makes static buffers on the device it was opened on.
#include <cstdlib>

#include "platform/dsound/audio_device.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/sound_buffer.h"
#include "platform/dsound/sound_faults.h"

namespace platform {
namespace {

// Any other flag makes CreateSoundBuffer fail. The flags are kept with the buffer, whose SetVolume
// checks for DSBCAPS_CTRLVOLUME.
constexpr DWORD kSupportedCaps = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME;

// The PCM the mixer can convert: 8-bit unsigned or 16-bit signed, one or two channels.
bool Playable(const WAVEFORMATEX& f) {
    // The block size has to agree with the other fields, because the mixer divides the data size
    // by nBlockAlign but steps through the bytes by channels and bits: 16-bit stereo needs 2 * 16
    // / 8 = 4. The limits also keep the rate above zero, which the mixer divides by as its step.
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) &&
           f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 &&
           f.nSamplesPerSec >= DSBFREQUENCY_MIN && f.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

// Holds the device chosen when it was created and shares it with each buffer it makes, so a later
// change of opener does not affect this object.
class DirectSound final : public RefCounted<IDirectSound> {
public:
    explicit DirectSound(std::shared_ptr<AudioDevice> device) : device_(std::move(device)) {}

    // The GUID is not looked at: every query fails, with the result pointer cleared if there is
    // one.
    HRESULT QueryInterface(const GUID&, void** out) override {
        if (out) *out = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT SetCooperativeLevel(HWND, DWORD level) override {
        if (HRESULT fault = TakeSoundFault(SoundCall::SetCooperativeLevel)) return fault;
        // Only the normal level: the primary buffer is never written directly here.
        return level == DSSCL_NORMAL ? DS_OK : DSERR_INVALIDPARAM;
    }

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out,
                              IUnknown* outer) override {
        // A nonzero fault ends the call before the arguments are looked at, so out is not written
        // on that path.
        if (HRESULT fault = TakeSoundFault(SoundCall::CreateSoundBuffer)) return fault;
        if (!out) return DSERR_INVALIDPARAM;
        *out = nullptr;
        if (outer) return DSERR_NOAGGREGATION;
        // dwSize is compared before the other fields are read, so a record of another layout is
        // turned away first. The lower size limit also rules out an empty buffer.
        if (!desc || desc->dwSize != sizeof(DSBUFFERDESC) || (desc->dwFlags & ~kSupportedCaps) ||
            !desc->lpwfxFormat || desc->dwBufferBytes < DSBSIZE_MIN ||
            desc->dwBufferBytes > DSBSIZE_MAX)
            return DSERR_INVALIDPARAM;
        // A copy, so the caller's record is not needed once the call returns.
        WAVEFORMATEX format = *desc->lpwfxFormat;
        if (!Playable(format)) return DSERR_BADFORMAT;
        auto data = std::make_shared<SoundData>();
        data->format = format;
        // No extra format bytes are copied with the record, so it must not announce any.
        data->format.cbSize = 0;
        // Zeroed by the system, not filled here: the owner writes it at once (see Lock).
        data->bytes.reset(static_cast<uint8_t*>(std::calloc(desc->dwBufferBytes, 1)));
        if (!data->bytes) return DSERR_OUTOFMEMORY;
        data->size = desc->dwBufferBytes;
        *out = new SoundBuffer(device_, std::move(data), desc->dwFlags, DSBVOLUME_MAX);
        return DS_OK;
    }

    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** out) override {
        if (HRESULT fault = TakeSoundFault(SoundCall::DuplicateSoundBuffer)) return fault;
        if (!out) return DSERR_INVALIDPARAM;
        *out = nullptr;
        // Duplicating needs the SoundData inside our own class; the cast gives null for a null
        // pointer or another implementation, and both are refused.
        auto* buffer = dynamic_cast<SoundBuffer*>(original);
        if (!buffer) return DSERR_INVALIDPARAM;
        *out = buffer->Duplicate();
        return DS_OK;
    }

private:
    // Shared with the buffers, which may outlive this object.
    std::shared_ptr<AudioDevice> device_;
};

}  // namespace
}  // namespace platform

HRESULT DirectSoundCreate(const GUID* device, IDirectSound** out, IUnknown* outer) {
    using namespace platform;
    if (HRESULT fault = TakeSoundFault(SoundCall::DirectSoundCreate)) return fault;
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (outer) return DSERR_NOAGGREGATION;
    // Arguments are settled before the device is opened, so a refused call never starts an output.
    if (device) return DSERR_NODRIVER;
    std::shared_ptr<AudioDevice> card = OpenAudioDevice();
    // The chosen opener may give nothing, as after UseNoAudio or when a backend's output does not
    // open.
    if (!card) return DSERR_NODRIVER;
    *out = new DirectSound(std::move(card));
    return DS_OK;
}
