#pragma once
// The bounds the sandbox test holds its probe to: the verifier's kinds of bound, small enough
// to be met in a test's time.
#include "hall/hall_limits.h"

inline constexpr hall::SandboxBounds kProbeBounds = {uint64_t(256) << 20, 2, 5};
