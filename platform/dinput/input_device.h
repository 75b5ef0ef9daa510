#pragma once
// The one device implementation behind IDirectInputDevice2A: the system mouse, the system
// keyboard or an opened joystick. Devices are foreground devices: while the main window is
// not in the foreground an acquired device is lost, reads report DIERR_INPUTLOST and Acquire
// fails until the window is back.
#include <memory>

#include "platform/dinput/dinput.h"
#include "platform/dinput/input_faults.h"
#include "platform/dinput/joystick_axis.h"
#include "platform/dinput/joysticks.h"

namespace platform {

class InputDevice final : public RefCounted<IDirectInputDevice2A> {
public:
    // `joystick` is the opened joystick for InputDeviceKind::Joystick, null otherwise.
    InputDevice(InputDeviceKind kind, std::unique_ptr<Joystick> joystick);

    HRESULT QueryInterface(const GUID& iid, void** out) override;
    HRESULT GetDeviceState(DWORD size, void* data) override;
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT Acquire() override;
    HRESULT SetProperty(DWORD property, const DIPROPHEADER* header) override;
    HRESULT Poll() override;

private:
    bool Available();
    // DI_OK while acquired; otherwise why not. An acquired device that became unavailable is
    // lost from here on.
    HRESULT CheckAcquired();
    void Fill(void* data);

    InputDeviceKind kind_;
    std::unique_ptr<Joystick> joystick_;
    const DIDATAFORMAT* expected_format_;
    bool format_set_ = false;
    bool acquired_ = false;
    bool lost_ = false;
    AxisSettings x_axis_;
    AxisSettings y_axis_;
};

}  // namespace platform
