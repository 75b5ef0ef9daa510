#pragma once
// How a joystick axis reports: its raw position scaled into the range set by DIPROP_RANGE,
// with the dead zone set by DIPROP_DEADZONE around the centre.
#include "platform/win32/types.h"

namespace platform {

struct AxisSettings {
    LONG min = 0;
    LONG max = 65535;
    DWORD dead_zone = 0;  // hundredths of a per cent of the range, 0..10000
};

// `raw`: -32768 .. 32767, 0 centred. Inside the dead zone the axis reports its centre; beyond
// it the remaining travel is stretched over the whole half-range, so full deflection still
// reaches min or max.
LONG ScaleAxis(int32_t raw, const AxisSettings& axis);

}  // namespace platform
