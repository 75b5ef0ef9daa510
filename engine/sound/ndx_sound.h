#pragma once
// The program's sound device.
#include "engine/engine_result.h"
#include "platform/dsound/dsound.h"

class NDX_Sound {
public:
    IDirectSound* DSound;

    NDX_Sound();
    virtual ~NDX_Sound();
    NDX_Sound(const NDX_Sound&) = delete;
    NDX_Sound& operator=(const NDX_Sound&) = delete;

    // 0; 16 when there is no sound device; 17 when it refuses the window.
    EngineResult Create(HWND window);
};
