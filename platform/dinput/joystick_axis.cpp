/*
 * Turns a raw stick position into an axis value, working in doubles and rounding only at the end.
 */
#include "platform/dinput/joystick_axis.h"

#include <algorithm>
#include <cmath>

namespace platform {

LONG ScaleAxis(int32_t raw, const AxisSettings& axis) {
    double position = std::clamp(raw / 32767.0, -1.0, 1.0);
    double dead = axis.dead_zone / 10000.0;
    double magnitude = std::fabs(position);
    // A dead zone of 10000 makes dead 1.0, which the clamped magnitude cannot exceed, so the zero
    // divisor is never reached.
    double travel = magnitude <= dead ? 0.0 : (magnitude - dead) / (1.0 - dead);
    double scaled = std::copysign(travel, position);
    double span = double(axis.max) - double(axis.min);
    return LONG(std::llround(axis.min + (scaled + 1.0) / 2.0 * span));
}

}  // namespace platform
