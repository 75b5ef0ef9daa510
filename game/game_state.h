#pragma once
// The one record of game state, kept in module-level variables as the rules expect.
#include <cstdint>

// One rising face.
struct Target {
    int32_t Rise;      // rows shown above the baseline
    int32_t X;         // display column of the left edge
    int32_t Baseline;  // display row the shown part stands on
};

struct GameStateRecord {
    int32_t Initialized = 0;
    int32_t Running = 0;
    int32_t FireFlash = 0;
    int32_t Band = 0;
    Target Targets[3] = {};  // near, middle, far
    int32_t Speed = 0;
    int32_t Minutes = 0;
    int32_t Seconds = 0;
    int32_t Score = 0;
    bool Paused = true;
    int32_t MusicTrack = 0;
    bool GameOver = false;
    int32_t MouseX = 0;
    int32_t MouseY = 0;
};

extern GameStateRecord GameState;
