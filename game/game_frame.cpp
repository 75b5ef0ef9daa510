#include "game/game_frame.h"

#include "game/engine_objects.h"
#include "game/game_state.h"
#include "game/play_field.h"
#include "game/rules.h"
#include "game/screens.h"
#include "platform/dinput/dinput.h"

namespace {

void Shot() {
    if (!MainInput->ButtonPressed[0]) return;
    MainInput->ButtonPressed[0] = false;
    ShotSamples[GameState.Band]->Play(0);
    for (int32_t k = 0; k < 3; ++k) {
        const Target& t = GameState.Targets[k];
        if (PointInRect(GameState.MouseX, GameState.MouseY, t.X, t.Baseline - t.Rise,
                        t.X + kFaceWidth[k], t.Baseline)) {
            HitSamples[k]->Play(0);
            GameState.Score += GameState.Speed / 10 + kFaceBonus[k];
            RespawnTarget(k);
        }
    }
}

// Keys are levels: the first rule whose key is held acts, every frame it is held.
void Keys() {
    const uint8_t* keys = MainInput->Keys;
    if (keys[DIK_ESCAPE] || keys[DIK_PAUSE]) {
        GameState.Paused = true;
        GameState.GameOver = false;
    } else if (keys[DIK_F1]) {
        GameState.Speed -= 5;
        if (GameState.Speed <= 20) GameState.Speed = 20;
    } else if (keys[DIK_F2]) {
        GameState.Speed += 5;
    } else if (keys[DIK_1]) {
        GameState.Band = 0;
    } else if (keys[DIK_2]) {
        GameState.Band = 1;
    } else if (keys[DIK_3]) {
        GameState.Band = 2;
    }
}

void PlayStep(float dt) {
    Shot();
    // The one play buffer is busy while the piece sounds, so this restarts it only once it
    // has ended: the music loops.
    MusicSamples[GameState.MusicTrack]->Play(0);
    Keys();
    DrawBackground();
    for (int32_t k = 0; k < 3; ++k) {
        Target& t = GameState.Targets[k];
        t.Rise = int32_t(double(t.Rise) + double(GameState.Speed) * double(dt));
        if (t.Rise >= kFaceHeight[k]) RespawnTarget(k);
        DrawFace(k);
    }
    DrawCrosshair();
    DrawWeapon();
    DrawPanel();
    DrawClock();
    DrawScore();
}

}  // namespace

void GameFrame() {
    float dt = float(MainTimer->GetDelta(1.0));
    if (!GameState.Paused) PlayStep(dt);
    if (GameState.Paused) {
        if (GameState.GameOver)
            ResultStep();
        else
            MenuStep();
    }
}
