#pragma once
// Joysticks through SDL's joystick interface.

namespace platform {
// Makes DirectInput find SDL's joysticks. Called once SDL is initialised; if SDL's joystick
// support cannot start, no joystick is attached.
void UseSdlJoysticks();
}  // namespace platform
