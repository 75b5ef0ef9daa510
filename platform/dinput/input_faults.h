#pragma once
// Faults a test can put into the next DirectInput calls, to prove the callers' failure paths.
// Each fault is used once.
#include <cstdint>

#include "platform/win32/types.h"

namespace platform {

enum class InputDeviceKind : uint8_t { Mouse, Keyboard, Joystick };
enum class InputCall : uint8_t {
    CreateDevice,
    QueryInterface,
    SetProperty,
    Acquire,
    GetDeviceState,
};

// The next DirectInputCreateA returns `result` and creates nothing.
void FailNextDirectInputCreate(HRESULT result);
// The next EnumDevices returns `result` and lists nothing.
void FailNextEnumDevices(HRESULT result);
// After `skip` calls of `call` on devices of `kind` that go through, the next one returns
// `result` without doing its work. DIERR_INPUTLOST from GetDeviceState also takes the device's
// acquisition away, as a real loss does, so it stays lost until acquired again.
void FailInputCall(InputDeviceKind kind, InputCall call, HRESULT result, int skip = 0);
void ClearInputFaults();

// For the devices: the injected result of this call, or DI_OK to go ahead.
HRESULT TakeInputFault(InputDeviceKind kind, InputCall call);
HRESULT TakeDirectInputCreateFault();
HRESULT TakeEnumDevicesFault();

}  // namespace platform
