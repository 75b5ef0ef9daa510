#include "platform/dsound/sound_buffer.h"

#include <algorithm>

#include "platform/dsound/mix_format.h"
#include "platform/dsound/sound_faults.h"

namespace platform {

namespace {
bool Inside(const std::vector<uint8_t>& bytes, const void* region, DWORD size) {
    const uint8_t* p = static_cast<const uint8_t*>(region);
    return p >= bytes.data() && size <= bytes.size() &&
           size_t(p - bytes.data()) <= bytes.size() - size;
}
}  // namespace

SoundBuffer::SoundBuffer(std::shared_ptr<AudioDevice> device, std::shared_ptr<SoundData> data,
                         DWORD flags, LONG volume)
    : device_(std::move(device)), data_(std::move(data)), flags_(flags), volume_(volume) {
    voice_.data = data_;
    voice_.gain = GainForVolume(volume);
    std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
    device_->GetMixer().Attach(&voice_);
}

SoundBuffer::~SoundBuffer() {
    std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
    device_->GetMixer().Detach(&voice_);
}

HRESULT SoundBuffer::QueryInterface(const GUID&, void** out) {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
}

bool SoundBuffer::Lost() {
    std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
    return voice_.lost;
}

HRESULT SoundBuffer::GetStatus(DWORD* status) {
    if (HRESULT fault = TakeSoundFault(SoundCall::GetStatus)) return fault;
    if (!status) return DSERR_INVALIDPARAM;
    device_->Update();
    std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
    if (voice_.lost)
        *status = DSBSTATUS_BUFFERLOST;
    else
        *status = (voice_.playing ? DSBSTATUS_PLAYING : 0) |
                  (voice_.playing && voice_.looping ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, void** region1, DWORD* size1,
                          void** region2, DWORD* size2, DWORD flags) {
    if (HRESULT fault = TakeSoundFault(SoundCall::Lock)) return fault;
    DWORD size = DWORD(data_->bytes.size());
    if (!region1 || !size1 || flags != 0 || bytes == 0 || bytes > size || offset >= size)
        return DSERR_INVALIDPARAM;
    DWORD first = std::min(bytes, size - offset);
    if (first < bytes && (!region2 || !size2)) return DSERR_INVALIDPARAM;
    device_->Update();
    if (Lost()) return DSERR_BUFFERLOST;
    *region1 = data_->bytes.data() + offset;
    *size1 = first;
    if (region2) *region2 = first < bytes ? data_->bytes.data() : nullptr;
    if (size2) *size2 = bytes - first;
    return DS_OK;
}

HRESULT SoundBuffer::Unlock(void* region1, DWORD size1, void* region2, DWORD size2) {
    if (HRESULT fault = TakeSoundFault(SoundCall::Unlock)) return fault;
    if (!Inside(data_->bytes, region1, size1) || (region2 && !Inside(data_->bytes, region2, size2)))
        return DSERR_INVALIDPARAM;
    return Convert();
}

HRESULT SoundBuffer::Convert() {
    auto frames = std::make_shared<std::vector<int16_t>>();
    if (!ConvertToMixFormat(data_->format, data_->bytes.data(), data_->bytes.size(), *frames))
        return DSERR_GENERIC;
    std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
    data_->frames = std::move(frames);
    return DS_OK;
}

HRESULT SoundBuffer::Play(DWORD reserved, DWORD priority, DWORD flags) {
    if (HRESULT fault = TakeSoundFault(SoundCall::Play)) return fault;
    if (reserved != 0 || priority != 0 || (flags & ~DSBPLAY_LOOPING) != 0)
        return DSERR_INVALIDPARAM;
    device_->Update();
    std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
    if (voice_.lost) return DSERR_BUFFERLOST;
    voice_.playing = true;
    voice_.looping = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

HRESULT SoundBuffer::Stop() {
    if (HRESULT fault = TakeSoundFault(SoundCall::Stop)) return fault;
    device_->Update();
    std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
    voice_.playing = false;
    return DS_OK;
}

HRESULT SoundBuffer::SetVolume(LONG volume) {
    if (HRESULT fault = TakeSoundFault(SoundCall::SetVolume)) return fault;
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    device_->Update();
    volume_ = volume;
    std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
    voice_.gain = GainForVolume(volume);
    return DS_OK;
}

HRESULT SoundBuffer::Restore() {
    if (HRESULT fault = TakeSoundFault(SoundCall::Restore)) return fault;
    if (!device_->Available()) return DSERR_BUFFERLOST;
    bool refill = false;
    {
        std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
        voice_.lost = false;
        refill = data_->contents_lost;
        data_->contents_lost = false;
    }
    if (!refill) return DS_OK;
    // What was in the buffer is gone with the device: it holds silence until written again.
    std::fill(data_->bytes.begin(), data_->bytes.end(),
              uint8_t(data_->format.wBitsPerSample == 8 ? 0x80 : 0));
    return Convert();
}

SoundBuffer* SoundBuffer::Duplicate() { return new SoundBuffer(device_, data_, flags_, volume_); }

}  // namespace platform
