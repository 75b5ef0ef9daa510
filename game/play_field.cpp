#include "game/play_field.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "game/engine_objects.h"
#include "game/game_state.h"

namespace {
// Left column of each face's cell in the faces picture.
constexpr int32_t kFaceCellLeft[3] = {0, 60, 100};
constexpr int32_t kFaceCellWidth[3] = {60, 40, 20};
// The panel's band icons: the first one's corner, each one's size (the marker covers it).
constexpr int32_t kBandIconLeft = 80;
constexpr int32_t kBandIconTop = 448;
constexpr int32_t kBandIconWidth = 64;
constexpr int32_t kBandIconHeight = 40;
}  // namespace

void DrawBackground() { BackgroundPic->Draw(MainScreen->Back, 0, 0); }

void DrawFace(int32_t kind) {
    const Target& t = GameState.Targets[kind];
    RECT cell{kFaceCellLeft[kind], 0, kFaceCellLeft[kind] + kFaceCellWidth[kind], t.Rise};
    FacesPic->DrawRect(MainScreen->Back, t.X, t.Baseline - t.Rise, cell);
}

// A position for drawing at the pointer: one far outside the screen (a script or demo may say
// anything) is drawn as far outside, where no arithmetic on it can overflow.
int32_t DrawnAt(int32_t pointer, int32_t offset) {
    constexpr int64_t kFarOutside = int64_t(1) << 20;
    return int32_t(std::clamp(int64_t(pointer) + offset, -kFarOutside, kFarOutside));
}

void DrawCrosshair() {
    CursorPic->DrawRect(MainScreen->Back, DrawnAt(GameState.MouseX, -16),
                        DrawnAt(GameState.MouseY, -16), RECT{0, 0, 32, 32});
}

void DrawWeapon() {
    int32_t col = GameState.Band * 90, row = GameState.FireFlash * 70;
    WeaponPic->DrawRect(MainScreen->Back, DrawnAt(GameState.MouseX, 0), 370,
                        RECT{col, row, col + 90, row + 70});
    if (GameState.FireFlash == 1) GameState.FireFlash = 0;
}

void DrawPanel() {
    PanelPic->Draw(MainScreen->Back, 0, 440);
    PanelPic->DrawRect(MainScreen->Back, kBandIconLeft + GameState.Band * kBandIconWidth,
                       kBandIconTop, RECT{640, 0, 640 + kBandIconWidth, kBandIconHeight});
}

int32_t BandIconAt(int32_t x, int32_t y) {
    if (y < kBandIconTop || y >= kBandIconTop + kBandIconHeight || x < kBandIconLeft) return -1;
    int32_t band = (x - kBandIconLeft) / kBandIconWidth;
    return band < 3 ? band : -1;
}

void DrawClock() {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%d", int(GameState.Minutes), int(GameState.Seconds));
    MainScreen->Back->DrawText(text, 25, 450, kHudColour);
}

void DrawScore() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(GameState.Score));
    MainScreen->Back->DrawText(text, 590, 450, kHudColour);
}
