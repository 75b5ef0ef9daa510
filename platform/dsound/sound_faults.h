#pragma once
// Fault injection for tests of the sound engine's failure paths.
#include <cstdint>

#include "platform/win32/types.h"

namespace platform {

enum class SoundCall : uint8_t {
    DirectSoundCreate,
    SetCooperativeLevel,
    CreateSoundBuffer,
    DuplicateSoundBuffer,
    GetStatus,
    Lock,
    Unlock,
    Play,
    Stop,
    SetVolume,
    Restore,
};

// The next call of that operation, on any object, fails with result and changes nothing.
void FailNextSoundCall(SoundCall call, HRESULT result);
// The armed result for the call (disarming it), or 0 when none is armed.
HRESULT TakeSoundFault(SoundCall call);

// Every sound buffer alive is lost, as when the audio device goes away and comes back: they
// stop, report DSBSTATUS_BUFFERLOST and need Restore and new contents.
void LoseSoundBuffers();

}  // namespace platform
