#pragma once
// SDL's keys as DirectInput key codes.
#include <cstdint>

namespace platform {
// The DIK_ code of an SDL scancode: every key of a standard 104-key keyboard, and the extra
// key of 105-key ones; 0 for any other.
uint8_t DikFromScancode(int sdl_scancode);
}  // namespace platform
