/*
 * Implements a playable buffer as a voice attached to the device's mixer, over sound data that its
 * duplicates share. Calls that depend on the playing position let the device catch up first and
 * only then take the mixer's mutex. That order is needed: Update may mix or lose the buffers,
 * which locks the same non-recursive mutex. Data is written between Lock and Unlock, and after a
 * loss Restore has to come before either Lock or Play succeeds.
 */
#include "platform/dsound/sound_buffer.h"

#include <algorithm>

#include "platform/dsound/sound_faults.h"

namespace platform {

namespace {
bool Inside(const SoundData& data, const void* region, DWORD size) {
    const uint8_t* p = static_cast<const uint8_t*>(region);
    const uint8_t* bytes = data.bytes.get();
    // Testing size against the data first keeps the last subtraction from wrapping. In 100 bytes,
    // a region of 40 at 60 passes (60 <= 60), one of 41 does not (60 > 59).
    return p >= bytes && size <= data.size && size_t(p - bytes) <= data.size - size;
}

// One byte is enough for both formats, since a silent 16-bit sample is two zero bytes.
uint8_t SilenceOf(const SoundData& data) { return data.format.wBitsPerSample == 8 ? 0x80 : 0; }
}  // namespace

SoundBuffer::SoundBuffer(std::shared_ptr<AudioDevice> device, std::shared_ptr<SoundData> data,
                         DWORD flags, LONG volume)
    : device_(std::move(device)), data_(std::move(data)), flags_(flags), volume_(volume) {
    voice_.data = data_;
    voice_.gain = GainForVolume(volume);
    // The voice is filled in before it is attached; from then on the audio thread may read it, so
    // later changes need the mutex.
    std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
    device_->GetMixer().Attach(&voice_);
}

// The mixer holds a bare pointer to voice_, so it has to be detached before the voice goes. The
// lock waits for a mix in progress to finish with it.
SoundBuffer::~SoundBuffer() {
    std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
    device_->GetMixer().Detach(&voice_);
}

HRESULT SoundBuffer::QueryInterface(const GUID&, void** out) {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT SoundBuffer::GetStatus(DWORD* status) {
    if (HRESULT fault = TakeSoundFault(SoundCall::GetStatus)) return fault;
    if (!status) return DSERR_INVALIDPARAM;
    // Catching up may end a one-pass sound or lose the buffer, and the status has to show that.
    device_->Update();
    std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
    if (voice_.lost)
        *status = DSBSTATUS_BUFFERLOST;
    else
        *status = (voice_.playing ? DSBSTATUS_PLAYING : 0) |
                  (voice_.playing && voice_.looping ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, void** region1, DWORD* size1, void** region2,
                          DWORD* size2, DWORD flags) {
    if (HRESULT fault = TakeSoundFault(SoundCall::Lock)) return fault;
    DWORD size = DWORD(data_->size);
    if (!region1 || !size1 || flags != 0 || bytes == 0 || bytes > size || offset >= size)
        return DSERR_INVALIDPARAM;
    // With 100 bytes, offset 80 and 50 wanted, the first region is 80..99 and the remaining 30
    // bytes wrap to 0..29. A caller that passes no second region is refused such a range.
    DWORD first = std::min(bytes, size - offset);
    if (first < bytes && (!region2 || !size2)) return DSERR_INVALIDPARAM;
    device_->Update();
    bool silent = false;
    {
        // Held only to read the flags. The bytes are filled outside it, since the mixer does not
        // read data marked silent.
        std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
        if (voice_.lost) return DSERR_BUFFERLOST;
        silent = data_->silent;
    }
    uint8_t* start = data_->bytes.get();
    // Silence is written only where the owner is not about to write: the bytes outside the
    // regions handed out (none when it locks the whole buffer, as a sound's first fill does).
    // The buffer plays as silence until Unlock anyway.
    if (silent && bytes < size) {
        // Offset 80 with 50 of 100 bytes ends at 30, so the gap is the single run 30..79. Offset
        // 20 with 30 bytes ends at 50, which leaves two runs, 50..99 and 0..19.
        DWORD end = (offset + bytes) % size;  // where the regions handed out stop
        if (end <= offset) {
            std::fill(start + end, start + offset, SilenceOf(*data_));
        } else {
            std::fill(start + end, start + size, SilenceOf(*data_));
            std::fill(start, start + offset, SilenceOf(*data_));
        }
    }
    *region1 = start + offset;
    *size1 = first;
    if (region2) *region2 = first < bytes ? start : nullptr;
    if (size2) *size2 = bytes - first;
    return DS_OK;
}

HRESULT SoundBuffer::Unlock(void* region1, DWORD size1, void* region2, DWORD size2) {
    if (HRESULT fault = TakeSoundFault(SoundCall::Unlock)) return fault;
    // A null second region is accepted and its size ignored, which fits a Lock that did not wrap.
    if (!Inside(*data_, region1, size1) || (region2 && !Inside(*data_, region2, size2)))
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
    // The sizes are checked but not kept: the whole buffer becomes audible, for the duplicates
    // too, as they share the flag.
    data_->silent = false;
    return DS_OK;
}

HRESULT SoundBuffer::Play(DWORD reserved, DWORD priority, DWORD flags) {
    if (HRESULT fault = TakeSoundFault(SoundCall::Play)) return fault;
    if (reserved != 0 || priority != 0 || (flags & ~DSBPLAY_LOOPING) != 0)
        return DSERR_INVALIDPARAM;
    device_->Update();
    std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
    if (voice_.lost) return DSERR_BUFFERLOST;
    // The position is left alone, so Play on a buffer that is already playing changes only whether
    // it loops.
    voice_.playing = true;
    voice_.looping = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

HRESULT SoundBuffer::Stop() {
    if (HRESULT fault = TakeSoundFault(SoundCall::Stop)) return fault;
    device_->Update();
    std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
    // Only the flag changes; the position stays for the next Play.
    voice_.playing = false;
    return DS_OK;
}

HRESULT SoundBuffer::SetVolume(LONG volume) {
    if (HRESULT fault = TakeSoundFault(SoundCall::SetVolume)) return fault;
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    // The time up to now is mixed at the old gain before the new one is set.
    device_->Update();
    volume_ = volume;
    std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
    // -2000 (20 dB down) gives 65536 / 10, rounded to 6554.
    voice_.gain = GainForVolume(volume);
    return DS_OK;
}

HRESULT SoundBuffer::Restore() {
    if (HRESULT fault = TakeSoundFault(SoundCall::Restore)) return fault;
    // May open the output again. It comes before the lock because it can run Update, which takes
    // the mutex when the output has stopped.
    if (!device_->Available()) return DSERR_BUFFERLOST;
    std::lock_guard<std::mutex> lock(device_->GetMixer().Mutex());
    voice_.lost = false;
    // What was in the buffer went with the device: it is silent until written again.
    if (data_->contents_lost) data_->silent = true;
    // Duplicates share this flag but each has its own lost flag, so each needs its own Restore.
    // The first one silences the data; a later one finds the flag cleared and leaves bytes written
    // in between audible.
    data_->contents_lost = false;
    return DS_OK;
}

// The new voice starts stopped at position 0, with this buffer's flags and its volume at this
// moment; later volume changes are separate.
SoundBuffer* SoundBuffer::Duplicate() { return new SoundBuffer(device_, data_, flags_, volume_); }

}  // namespace platform
