#pragma once
// A long stretch of random play for the harness: pointer moves, clicks of both buttons and the
// keys the game reads (never the one that quits), plus the window losing and regaining the
// foreground now and then. The same seed gives the same script.
#include <cstdint>

#include "tools/replay/script.h"

Script RandomPlay(int64_t minutes, uint32_t seed);
