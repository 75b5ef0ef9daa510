#pragma once
// The rules of play: the faces' constants, the hit test, respawning and starting a game.
#include <cstdint>

// Per face kind (near, middle, far).
inline constexpr int32_t kFaceWidth[3] = {60, 40, 20};
inline constexpr int32_t kFaceHeight[3] = {90, 60, 40};
inline constexpr int32_t kFaceBaselineTop[3] = {390, 150, 0};
inline constexpr int32_t kFaceBonus[3] = {1, 3, 5};

// All four edges inclusive.
bool PointInRect(int32_t px, int32_t py, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Face `kind` starts rising again at a new random place.
void RespawnTarget(int32_t kind);
// A new game with the clock at 1:30; the score carries over.
void StartGame();
