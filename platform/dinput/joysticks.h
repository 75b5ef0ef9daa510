#pragma once
// Where DirectInput finds joysticks. The program selects SDL's joysticks after SDL starts
// (platform/sdl/sdl_joystick.h); until then, and in tests, no joystick is attached. Tests may
// install a provider of their own.
#include <memory>
#include <string>

#include "platform/win32/types.h"

namespace platform {

struct JoystickReading {
    int32_t x = 0;  // -32768 (left) .. 32767 (right), 0 centred
    int32_t y = 0;  // -32768 (up) .. 32767 (down)
    bool buttons[32] = {};
};

// One opened joystick; closed when destroyed.
class Joystick {
public:
    virtual ~Joystick() = default;
    virtual bool Attached() = 0;
    virtual void Read(JoystickReading& out) = 0;
};

class JoystickProvider {
public:
    virtual ~JoystickProvider() = default;
    // Brings every open joystick's state up to date.
    virtual void Update() = 0;
    // Attached joysticks, numbered 0 .. Count() - 1.
    virtual int Count() = 0;
    virtual std::string Name(int index) = 0;
    // Null when the joystick cannot be opened.
    virtual std::unique_ptr<Joystick> Open(int index) = 0;
};

JoystickProvider& CurrentJoysticks();
// Null goes back to the provider with no joystick attached.
void SetJoystickProvider(JoystickProvider* provider);

}  // namespace platform
