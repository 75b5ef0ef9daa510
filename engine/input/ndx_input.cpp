#include "engine/input/ndx_input.h"

#include <cstring>

#include "platform/win32/win32.h"

namespace {
constexpr DWORD kForegroundShared = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;

// DirectInput's mouse buttons for our indices left, middle, right: its right and middle are
// numbered the other way round.
constexpr int kMouseButton[3] = {0, 2, 1};

template <class Interface>
void ReleaseAndClear(Interface*& object) {
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// Whether a device's Acquire leaves it to be read: taken now, or refused only because the
// window is in the background, in which case Update asks for it again until the focus is back.
bool Acquired(HRESULT acquire) { return acquire == DI_OK || acquire == DIERR_OTHERAPPHASPRIO; }

// Whether a read failed because the device is not ours (lost, or never acquired): then it is
// asked for again.
bool NotOurs(HRESULT read) { return read == DIERR_INPUTLOST || read == DIERR_NOTACQUIRED; }

// Creates, formats and acquires a system device; false when it cannot be read.
bool SetUpSystemDevice(IDirectInputA* di, const GUID& guid, const DIDATAFORMAT& format, HWND window,
                       IDirectInputDeviceA*& device) {
    if (di->CreateDevice(guid, &device, nullptr) != DI_OK) return false;
    device->SetDataFormat(&format);
    device->SetCooperativeLevel(window, kForegroundShared);
    return Acquired(device->Acquire());
}

DIPROPRANGE AxisRange(DWORD offset) {
    DIPROPRANGE range{};
    range.diph = {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), offset, DIPH_BYOFFSET};
    range.lMin = -1000;
    range.lMax = 1000;
    return range;
}

DIPROPDWORD AxisDeadZone(DWORD offset) {
    DIPROPDWORD dead_zone{};
    dead_zone.diph = {sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), offset, DIPH_BYOFFSET};
    dead_zone.dwData = 1000;  // ten per cent
    return dead_zone;
}
}  // namespace

NDX_Input::NDX_Input()
    : MouseDeltaX(0), MouseDeltaY(0), MousePosX(0), MousePosY(0), JoyX(0),
      JoyY(0), JoyButton{}, ButtonDown{}, ButtonPressed{}, ButtonDouble{}, Keys{}, UseMouse(false),
      UseKeyboard(false), UseJoystick(false), MouseBounds{}, DI(nullptr), KeyboardDevice(nullptr),
      MouseDevice(nullptr), JoystickDevice(nullptr), EnumeratedJoystick(nullptr), LastPressTime{},
      DoubleInterval(300) {
    CoInitialize(nullptr);
}

NDX_Input::~NDX_Input() {
    ReleaseAndClear(KeyboardDevice);
    ReleaseAndClear(MouseDevice);
    ReleaseAndClear(JoystickDevice);
    ReleaseAndClear(DI);
    CoUninitialize();
}

void NDX_Input::SetDevices(bool mouse, bool keyboard, bool joystick) {
    UseMouse = mouse;
    UseKeyboard = keyboard;
    UseJoystick = joystick;
}

int32_t EnumJoystickCallback(const DIDEVICEINSTANCEA* instance, void* ref) {
    auto* input = static_cast<NDX_Input*>(ref);
    if (input->DI->CreateDevice(instance->guidInstance, &input->EnumeratedJoystick, nullptr) ==
        DI_OK)
        return DIENUM_STOP;
    return DIENUM_CONTINUE;
}

EngineResult NDX_Input::Create(HINSTANCE instance, HWND window) {
    MouseBounds = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};

    if (DirectInputCreateA(instance, DIRECTINPUT_VERSION, &DI, nullptr) != DI_OK) {
        DI = nullptr;
        return InputResult::NoDirectInput;
    }

    UseMouse = SetUpSystemDevice(DI, GUID_SysMouse, c_dfDIMouse, window, MouseDevice);
    UseKeyboard = SetUpSystemDevice(DI, GUID_SysKeyboard, c_dfDIKeyboard, window, KeyboardDevice);

    EnumeratedJoystick = nullptr;
    if (DI->EnumDevices(DIDEVTYPE_JOYSTICK, EnumJoystickCallback, this, DIEDFL_ATTACHEDONLY) !=
        DI_OK)
        return InputResult::JoystickEnumFailed;
    if (!EnumeratedJoystick) {
        UseJoystick = false;
        return 0;
    }

    void* second = nullptr;
    HRESULT queried = EnumeratedJoystick->QueryInterface(IID_IDirectInputDevice2A, &second);
    ReleaseAndClear(EnumeratedJoystick);
    if (queried != DI_OK) return InputResult::NoJoystickInterface;
    JoystickDevice = static_cast<IDirectInputDevice2A*>(second);

    JoystickDevice->SetDataFormat(&c_dfDIJoystick);
    JoystickDevice->SetCooperativeLevel(window, kForegroundShared);

    DIPROPRANGE x_range = AxisRange(DIJOFS_X), y_range = AxisRange(DIJOFS_Y);
    DIPROPDWORD x_dead = AxisDeadZone(DIJOFS_X), y_dead = AxisDeadZone(DIJOFS_Y);
    if (JoystickDevice->SetProperty(DIPROP_RANGE, &x_range.diph) != DI_OK ||
        JoystickDevice->SetProperty(DIPROP_RANGE, &y_range.diph) != DI_OK ||
        JoystickDevice->SetProperty(DIPROP_DEADZONE, &x_dead.diph) != DI_OK ||
        JoystickDevice->SetProperty(DIPROP_DEADZONE, &y_dead.diph) != DI_OK)
        return InputResult::JoystickPropertiesRefused;

    if (!Acquired(JoystickDevice->Acquire())) return InputResult::JoystickNotAcquired;
    UseJoystick = true;
    return 0;
}

void NDX_Input::Update() {
    if (UseMouse && MouseDevice) ReadMouse();
    if (UseKeyboard && KeyboardDevice) ReadKeyboard();
    if (UseJoystick && JoystickDevice) ReadJoystick();
}

// A failed read leaves the state zeroed: the frame sees no motion and no button held.
void NDX_Input::ReadMouse() {
    DIMOUSESTATE state{};
    if (NotOurs(MouseDevice->GetDeviceState(sizeof state, &state))) MouseDevice->Acquire();

    MouseDeltaX = state.lX;
    MouseDeltaY = state.lY;
    MousePosX += MouseDeltaX;
    MousePosY += MouseDeltaY;
    if (MousePosX < MouseBounds.left) MousePosX = MouseBounds.left;
    if (MousePosX > MouseBounds.right - 1) MousePosX = MouseBounds.right - 1;
    if (MousePosY < MouseBounds.top) MousePosY = MouseBounds.top;
    if (MousePosY > MouseBounds.bottom - 1) MousePosY = MouseBounds.bottom - 1;

    bool held[3];
    for (int i = 0; i < 3; ++i) {
        held[i] = state.rgbButtons[kMouseButton[i]] != 0;
        ButtonPressed[i] = held[i] && !ButtonDown[i];
    }
    for (int i = 0; i < 3; ++i) {
        ButtonDown[i] = held[i];
        ButtonDouble[i] = false;
    }

    DWORD now = GetTickCount();
    for (int i = 0; i < 3; ++i) {
        if (!ButtonPressed[i]) continue;
        // Unsigned, so the test holds across the wrap of the tick counter.
        if (now - LastPressTime[i] < DoubleInterval)
            ButtonDouble[i] = true;
        else
            LastPressTime[i] = now;
    }
}

void NDX_Input::ReadKeyboard() {
    HRESULT read = KeyboardDevice->GetDeviceState(sizeof Keys, Keys);
    if (NotOurs(read)) {
        KeyboardDevice->Acquire();
        // The keyboard is another window's: nothing is held for us.
        std::memset(Keys, 0, sizeof Keys);
    }
}

void NDX_Input::ReadJoystick() {
    JoystickDevice->Poll();
    DIJOYSTATE state{};
    if (NotOurs(JoystickDevice->GetDeviceState(sizeof state, &state))) JoystickDevice->Acquire();
    JoyX = state.lX;
    JoyY = state.lY;
    JoyButton[0] = state.rgbButtons[0] != 0;
    JoyButton[1] = state.rgbButtons[1] != 0;
}
