#pragma once
#include <cstdint>

// Engine operations that can fail return 0 on success, otherwise one of the codes of the
// operation's own class; none of them throws.
using EngineResult = int32_t;
