#pragma once
// Puts the program on the real machine: the monotonic clock, SDL's window, event queue,
// audio device and joysticks. Tests and tools never call it and stay on the null platform.
#include <string>

namespace platform {

// False, with a one-line reason, when there is no display to open.
bool StartSdlPlatform(std::string& error);
void StopSdlPlatform();

}  // namespace platform
