/*
 * Opens the default DirectSound device and releases it on destruction or before opening another.
 */
#include "engine/sound/ndx_sound.h"

NDX_Sound::NDX_Sound() : DSound(nullptr) {}

NDX_Sound::~NDX_Sound() {
    if (DSound) {
        DSound->Release();
        DSound = nullptr;
    }
}

EngineResult NDX_Sound::Create(HWND window) {
    if (DSound) {
        DSound->Release();
        DSound = nullptr;
    }
    if (DirectSoundCreate(nullptr, &DSound, nullptr) != DS_OK) {
        DSound = nullptr;
        return SoundResult::NoDevice;
    }
    if (DSound->SetCooperativeLevel(window, DSSCL_NORMAL) != DS_OK) {
        // A device refused its cooperative level is given up, so DSound stays null after any
        // failure.
        DSound->Release();
        DSound = nullptr;
        return SoundResult::CooperativeLevelRefused;
    }
    return 0;
}
