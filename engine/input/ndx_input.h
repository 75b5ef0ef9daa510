#pragma once
// Mouse, keyboard and joystick read by polling through DirectInput. Update, called once at the
// start of every frame, is the only place the fields change; game code reads them directly.
#include <cstdint>

#include "engine/engine_result.h"
#include "platform/dinput/dinput.h"
#include "platform/win32/types.h"

// What NDX_Input::Create returns besides 0.
namespace InputResult {
inline constexpr EngineResult NoDirectInput = 36;
inline constexpr EngineResult JoystickEnumFailed = 39;
inline constexpr EngineResult NoJoystickInterface = 40;
inline constexpr EngineResult JoystickPropertiesRefused = 41;
inline constexpr EngineResult JoystickNotAcquired = 42;
}  // namespace InputResult

class NDX_Input {
public:
    NDX_Input();
    virtual ~NDX_Input();

    // Which devices Create may leave on and Update reads; Create decides the mouse and keyboard.
    void SetDevices(bool mouse, bool keyboard, bool joystick);
    EngineResult Create(HINSTANCE instance, HWND window);
    void Update();

    int32_t MouseDeltaX;
    int32_t MouseDeltaY;
    int32_t MousePosX;
    int32_t MousePosY;
    int32_t JoyX;  // -1000..1000
    int32_t JoyY;
    bool JoyButton[2];
    // Mouse buttons in the order left, middle, right.
    bool ButtonDown[3];
    bool ButtonPressed[3];  // went down in the last Update
    bool ButtonDouble[3];   // that press came within DoubleInterval of the last single press
    uint8_t Keys[256];      // indexed by DIK_ code; non-zero while held
    bool UseMouse;
    bool UseKeyboard;
    bool UseJoystick;
    RECT MouseBounds;  // right and bottom exclusive
    IDirectInputA* DI;
    IDirectInputDeviceA* KeyboardDevice;
    IDirectInputDeviceA* MouseDevice;
    IDirectInputDevice2A* JoystickDevice;
    IDirectInputDeviceA* EnumeratedJoystick;  // only while Create enumerates
    uint32_t LastPressTime[3];  // GetTickCount of the last single press, left, middle, right
    uint32_t DoubleInterval;    // milliseconds

private:
    void ReadMouse();
    void ReadKeyboard();
    void ReadJoystick();
};

// Takes the first attached joystick a device can be made for; `ref` is the NDX_Input.
int32_t EnumJoystickCallback(const DIDEVICEINSTANCEA* instance, void* ref);
