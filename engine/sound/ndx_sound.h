#pragma once
// The program's sound device.
#include "engine/engine_result.h"
#include "platform/dsound/dsound.h"

// What NDX_Sound::Create returns besides 0.
namespace SoundResult {
inline constexpr EngineResult NoDevice = 16;
inline constexpr EngineResult CooperativeLevelRefused = 17;  // the device refused the window
}  // namespace SoundResult

class NDX_Sound {
public:
    IDirectSound* DSound;

    NDX_Sound();
    virtual ~NDX_Sound();
    NDX_Sound(const NDX_Sound&) = delete;
    NDX_Sound& operator=(const NDX_Sound&) = delete;

    EngineResult Create(HWND window);
};
