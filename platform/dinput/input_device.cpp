/*
 * Implements mouse, keyboard and joystick devices in one class that branches on its kind. A caller
 * sets the data format, acquires the device and then reads it; each read or poll first checks that
 * the device is still available. Two flags track ownership: acquired, and lost, which lasts until
 * Acquire succeeds again. Mouse and keyboard reads take their data from the shared device state
 * and clear what they report, while joystick reads go through the opened joystick and the axis
 * settings.
 */
#include "platform/dinput/input_device.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/events/events.h"

namespace platform {

namespace {
// Returns a reference to a constant with static lifetime, so the constructor can keep its address.
const DIDATAFORMAT& FormatOf(InputDeviceKind kind) {
    switch (kind) {
    case InputDeviceKind::Mouse: return c_dfDIMouse;
    case InputDeviceKind::Keyboard: return c_dfDIKeyboard;
    case InputDeviceKind::Joystick: break;
    }
    return c_dfDIJoystick;
}

uint8_t HeldByte(bool held) { return held ? 0x80 : 0; }
}  // namespace

InputDevice::InputDevice(InputDeviceKind kind, std::unique_ptr<Joystick> joystick)
    : kind_(kind), joystick_(std::move(joystick)), expected_format_(&FormatOf(kind)) {}

HRESULT InputDevice::QueryInterface(const GUID& iid, void** out) {
    if (!out) return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (HRESULT fault = TakeInputFault(kind_, InputCall::QueryInterface)) return fault;
    if (!(iid == IID_IDirectInputDeviceA) && !(iid == IID_IDirectInputDevice2A))
        return E_NOINTERFACE;
    // The caller receives its own reference and must release it.
    AddRef();
    *out = static_cast<IDirectInputDevice2A*>(this);
    return DI_OK;
}

HRESULT InputDevice::SetDataFormat(const DIDATAFORMAT* format) {
    // Formats are compared by content, because each unit that includes the header has its own copy
    // of the constants and addresses would differ.
    if (!format || format->dwFlags != expected_format_->dwFlags ||
        format->dwDataSize != expected_format_->dwDataSize)
        return DIERR_INVALIDPARAM;
    format_set_ = true;
    return DI_OK;
}

HRESULT InputDevice::SetCooperativeLevel(HWND, DWORD flags) {
    bool exclusive = flags & DISCL_EXCLUSIVE, nonexclusive = flags & DISCL_NONEXCLUSIVE;
    bool foreground = flags & DISCL_FOREGROUND, background = flags & DISCL_BACKGROUND;
    // Equal flags mean that both or neither of a pair were given; exactly one of each is required.
    // The level is only checked, not stored.
    if (exclusive == nonexclusive || foreground == background ||
        (flags & ~(DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND)))
        return DIERR_INVALIDPARAM;
    // Input arrives only through the main window, so nothing can be read in the background.
    if (background) return DIERR_UNSUPPORTED;
    return DI_OK;
}

// Pumping first lets a focus change still in the queue count for the mouse and keyboard. A
// joystick does not pump here, but it needs the foreground too, and must still be attached.
bool InputDevice::Available() {
    if (kind_ != InputDeviceKind::Joystick) PumpEvents();
    if (!Devices().foreground) return false;
    return kind_ != InputDeviceKind::Joystick || joystick_->Attached();
}

HRESULT InputDevice::Acquire() {
    if (HRESULT fault = TakeInputFault(kind_, InputCall::Acquire)) return fault;
    if (!format_set_) return DIERR_INVALIDPARAM;
    // Acquiring a device that is still held returns here, before the clearing below, so its unread
    // motion and taps survive.
    if (acquired_ && !lost_ && Available()) return DI_NOEFFECT;
    // Motion and taps made while the device was not ours are not reported. They are dropped
    // before Available() pumps the queue, so input arriving together with the focus counts.
    DeviceState& devices = Devices();
    if (kind_ == InputDeviceKind::Mouse) {
        devices.motion_x = devices.motion_y = 0;
        std::fill(std::begin(devices.buttons_pressed), std::end(devices.buttons_pressed), false);
    } else if (kind_ == InputDeviceKind::Keyboard) {
        std::fill(std::begin(devices.keys_pressed), std::end(devices.keys_pressed), 0);
    }
    // In the foreground, only a detached joystick can have failed, so the foreground flag is
    // enough to choose the error.
    if (!Available()) return Devices().foreground ? DIERR_UNPLUGGED : DIERR_OTHERAPPHASPRIO;
    acquired_ = true;
    lost_ = false;
    return DI_OK;
}

// A loss is sticky: when the window returns, reads still give DIERR_INPUTLOST until Acquire
// succeeds. DIERR_NOTACQUIRED is left for a device that was never acquired.
HRESULT InputDevice::CheckAcquired() {
    if (acquired_ && !Available()) {
        acquired_ = false;
        lost_ = true;
    }
    if (lost_) return DIERR_INPUTLOST;
    return acquired_ ? DI_OK : DIERR_NOTACQUIRED;
}

HRESULT InputDevice::GetDeviceState(DWORD size, void* data) {
    if (HRESULT fault = TakeInputFault(kind_, InputCall::GetDeviceState)) {
        // An injected loss sets the same flags as a real one, so later calls keep failing; other
        // faults leave the ownership as it was.
        if (fault == DIERR_INPUTLOST) {
            acquired_ = false;
            lost_ = true;
        }
        return fault;
    }
    if (HRESULT not_ready = CheckAcquired()) return not_ready;
    // Fill writes the full format size without checking, so the buffer must be verified here.
    if (!data || size != expected_format_->dwDataSize) return DIERR_INVALIDPARAM;
    Fill(data);
    return DI_OK;
}

void InputDevice::Fill(void* data) {
    DeviceState& devices = Devices();
    switch (kind_) {
    case InputDeviceKind::Mouse: {
        DIMOUSESTATE state{};
        state.lX = devices.motion_x;
        state.lY = devices.motion_y;
        // Motion is relative, so it is zeroed once reported; otherwise the next read would repeat
        // the same movement.
        devices.motion_x = devices.motion_y = 0;
        for (int i = 0; i < 3; ++i) {
            // Combining held and pressed lets a click that began and ended between two reads show
            // as 0x80 once.
            state.rgbButtons[i] = HeldByte(devices.buttons[i] || devices.buttons_pressed[i]);
            devices.buttons_pressed[i] = false;
        }
        std::memcpy(data, &state, sizeof state);
        break;
    }
    case InputDeviceKind::Keyboard: {
        auto* keys = static_cast<uint8_t*>(data);
        for (int i = 0; i < 256; ++i) {
            // As with buttons, a key tapped between reads is still seen, in one read only.
            keys[i] = devices.keys[i] | devices.keys_pressed[i];
            devices.keys_pressed[i] = 0;
        }
        break;
    }
    case InputDeviceKind::Joystick: {
        JoystickReading reading;
        joystick_->Read(reading);
        // Zeroed because only X, Y, the hats and the buttons are filled; the other axes and
        // sliders read 0.
        DIJOYSTATE state{};
        state.lX = ScaleAxis(reading.x, x_axis_);
        state.lY = ScaleAxis(reading.y, y_axis_);
        for (DWORD& pov : state.rgdwPOV) pov = 0xFFFFFFFFu;  // hats centred
        for (int i = 0; i < 32; ++i) state.rgbButtons[i] = HeldByte(reading.buttons[i]);
        std::memcpy(data, &state, sizeof state);
        break;
    }
    }
}

HRESULT InputDevice::SetProperty(DWORD property, const DIPROPHEADER* header) {
    if (HRESULT fault = TakeInputFault(kind_, InputCall::SetProperty)) return fault;
    if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
    if (kind_ != InputDeviceKind::Joystick) return DIERR_UNSUPPORTED;

    // Holds the axes to change: both for the whole device, one for an offset. Null entries are
    // skipped below.
    AxisSettings* axes[2] = {};
    if (header->dwHow == DIPH_DEVICE && header->dwObj == 0) {
        axes[0] = &x_axis_;
        axes[1] = &y_axis_;
    } else if (header->dwHow == DIPH_BYOFFSET && header->dwObj == DIJOFS_X) {
        axes[0] = &x_axis_;
    } else if (header->dwHow == DIPH_BYOFFSET && header->dwObj == DIJOFS_Y) {
        axes[0] = &y_axis_;
    } else if (header->dwHow == DIPH_BYOFFSET) {
        return DIERR_UNSUPPORTED;  // only X and Y are reported
    } else {
        return DIERR_INVALIDPARAM;
    }

    if (property == DIPROP_RANGE) {
        // The size is checked before the cast, since the caller passes only a pointer to the
        // leading header.
        if (header->dwSize != sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
        const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
        // An empty range is refused as well as a reversed one: 0..0 fails, -100..100 passes.
        if (range->lMin >= range->lMax) return DIERR_INVALIDPARAM;
        for (AxisSettings* axis : axes)
            if (axis) axis->min = range->lMin, axis->max = range->lMax;
        return DI_OK;
    }
    if (property == DIPROP_DEADZONE) {
        if (header->dwSize != sizeof(DIPROPDWORD)) return DIERR_INVALIDPARAM;
        const auto* value = reinterpret_cast<const DIPROPDWORD*>(header);
        // 10000 is the whole range, so 1500 means 15 per cent.
        if (value->dwData > 10000) return DIERR_INVALIDPARAM;
        for (AxisSettings* axis : axes)
            if (axis) axis->dead_zone = value->dwData;
        return DI_OK;
    }
    return DIERR_UNSUPPORTED;
}

HRESULT InputDevice::Poll() {
    if (HRESULT not_ready = CheckAcquired()) return not_ready;
    if (kind_ != InputDeviceKind::Joystick) return DI_NOEFFECT;
    // GetDeviceState makes no such update itself, so a joystick should be polled before each read.
    CurrentJoysticks().Update();
    return DI_OK;
}

}  // namespace platform
