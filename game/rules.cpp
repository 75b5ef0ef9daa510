/*
 * Sets the shared game state for a new round or a new face, and tests a point against a rectangle.
 */
#include "game/rules.h"

#include "game/game_state.h"
#include "game/main_form.h"
#include "game/random.h"

bool PointInRect(int32_t px, int32_t py, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return left <= px && px <= right && top <= py && py <= bottom;
}

void RespawnTarget(int32_t kind) {
    Target& t = GameState.Targets[kind];
    t.Rise = 0;
    t.X = RandomBelow(640);
    t.Baseline = RandomBelow(150) + kFaceBaselineTop[kind];
}

void StartGame() {
    GameState.Paused = false;
    GameState.Seconds = 30;
    GameState.Minutes = 1;
    GameState.Speed = 70;
    // Seeded before the draw below, so the track number comes from this game's seed.
    SeedRandomFromClock();
    GameState.MusicTrack = RandomBelow(3);
    Form1->Timer1->SetEnabled(true);
    GameState.GameOver = false;
}
