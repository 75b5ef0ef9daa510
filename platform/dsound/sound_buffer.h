#pragma once
// A static secondary buffer: its bytes in the format it was made with, which the mixer reads
// as it plays them, and a voice on its device's mixer.
#include <memory>

#include "platform/dsound/audio_device.h"
#include "platform/dsound/dsound.h"

namespace platform {

class SoundBuffer final : public RefCounted<IDirectSoundBuffer> {
public:
    // A buffer on device that plays data (shared with its duplicates).
    SoundBuffer(std::shared_ptr<AudioDevice> device, std::shared_ptr<SoundData> data, DWORD flags,
                LONG volume);
    ~SoundBuffer() override;

    HRESULT QueryInterface(const GUID& iid, void** out) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void** region1, DWORD* size1, void** region2,
                 DWORD* size2, DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT Stop() override;
    HRESULT Unlock(void* region1, DWORD size1, void* region2, DWORD size2) override;
    HRESULT Restore() override;

    // A new buffer sharing this one's data, device, capabilities and volume.
    SoundBuffer* Duplicate();

private:
    std::shared_ptr<AudioDevice> device_;
    std::shared_ptr<SoundData> data_;
    DWORD flags_;
    LONG volume_;
    Voice voice_;
};

}  // namespace platform
