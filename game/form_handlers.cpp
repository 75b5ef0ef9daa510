// The handlers through which the player's mouse and the game clock reach the game.
#include <climits>

#include "game/game_state.h"
#include "game/main_form.h"
#include "platform/win32/win32.h"

namespace {
// Rows the crosshair is kept in, per band (inclusive); band 0 has only an upper limit.
constexpr int32_t kBandTop[3] = {INT32_MIN, 150, 300};
constexpr int32_t kBandBottom[3] = {150, 300, 450};
}  // namespace

void TForm1::Timer1Timer(TObject*) {
    GameState.Seconds -= 1;
    if (GameState.Minutes <= 0 && GameState.Seconds <= 0) {
        Timer1->SetEnabled(false);
        GameState.Paused = true;
        GameState.GameOver = true;
    }
    if (GameState.Seconds <= 0) {
        GameState.Seconds = 59;
        GameState.Minutes -= 1;
    }
}

void TForm1::FormMouseMove(TObject*, TShiftState, int32_t X, int32_t Y) {
    int32_t band = GameState.Band;
    GameState.MouseX = X;
    GameState.MouseY = Y;
    if (Y > kBandBottom[band]) {
        GameState.MouseY = kBandBottom[band];
        SetCursorPos(GameState.MouseX, kBandBottom[band]);
    } else if (Y < kBandTop[band]) {
        GameState.MouseY = kBandTop[band];
        SetCursorPos(GameState.MouseX, kBandTop[band]);
    }
}

void TForm1::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int32_t, int32_t) {
    if (Button == mbLeft) {
        GameState.FireFlash = 1;
    } else if (Button == mbRight) {
        GameState.Band += 1;
        if (GameState.Band == 3) GameState.Band = 0;
    }
}
