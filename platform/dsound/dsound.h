#pragma once
// DirectSound as the sound engine uses it: the default device, static secondary buffers that
// hold PCM in their own format, duplicates that share one buffer's data, and the buffers'
// status, volume and restore after loss. The device behind it is chosen with the calls in
// audio_select.h (capture by default, SDL in the program, or none).
#include <cstdint>

#include "platform/win32/com.h"
#include "platform/win32/types.h"

#pragma pack(push, 1)
// The format record as it lies in a WAV file: 18 bytes, no padding, any alignment.
struct WAVEFORMATEX {
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct DSBUFFERDESC {
    DWORD dwSize;  // sizeof(DSBUFFERDESC)
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat;
    GUID guid3DAlgorithm;
};

constexpr DWORD DSSCL_NORMAL = 1;

constexpr DWORD DSBCAPS_STATIC = 0x2;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;

constexpr DWORD DSBPLAY_LOOPING = 0x1;

constexpr DWORD DSBSTATUS_PLAYING = 0x1;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x2;
constexpr DWORD DSBSTATUS_LOOPING = 0x4;

// Volume: attenuation in hundredths of a decibel.
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBVOLUME_MIN = -10000;

constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_GENERIC = E_FAIL;
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);
constexpr HRESULT DSERR_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);

class IDirectSoundBuffer : public IUnknown {
public:
    virtual HRESULT GetStatus(DWORD* status) = 0;
    // Hands out the bytes [offset, offset + bytes) of the buffer as up to two regions: the
    // second one is the part that wraps round to the buffer's start.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, void** region1, DWORD* size1, void** region2,
                         DWORD* size2, DWORD flags) = 0;
    // Plays from the current position to the end (then rewinds and stops), or round and round
    // with DSBPLAY_LOOPING.
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    // Needs DSBCAPS_CTRLVOLUME.
    virtual HRESULT SetVolume(LONG volume) = 0;
    // Pauses where the sound is; the next Play goes on from there.
    virtual HRESULT Stop() = 0;
    // Ends a write: from now on the buffer plays what it holds (the mixer converts it to the
    // device's format as it plays).
    virtual HRESULT Unlock(void* region1, DWORD size1, void* region2, DWORD size2) = 0;
    // Makes a lost buffer usable again once the device is back; its contents must be
    // written again.
    virtual HRESULT Restore() = 0;
};

class IDirectSound : public IUnknown {
public:
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** out,
                                      IUnknown* outer) = 0;
    // A new buffer that plays the same data on its own (own position, status and volume).
    virtual HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original,
                                         IDirectSoundBuffer** out) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
};

// Only the default device (a null GUID) exists.
HRESULT DirectSoundCreate(const GUID* device, IDirectSound** out, IUnknown* outer);
