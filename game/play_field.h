#pragma once
// The draws of the play screen, onto the back surface, in the order a frame makes them.
#include <cstdint>

inline constexpr uint32_t kHudColour = 0xCECECE;

void DrawBackground();
void DrawFace(int32_t kind);
void DrawCrosshair();
// Draws the weapon of the current band; its firing picture is shown for one frame only.
void DrawWeapon();
void DrawPanel();  // with the band marker
// The band whose icon in the panel lies at a display position, or -1.
int32_t BandIconAt(int32_t x, int32_t y);
void DrawClock();
void DrawScore();
