/*
 * Draws the menu and the result screen and acts on the keys held at that moment. Each step is one
 * pass: it draws its lines at fixed heights through Line and looks once at the shared key array.
 * Key presses lead to StartGame, WriteScoreFile, closing the form or clearing GameOver.
 */
#include "game/screens.h"

#include <cstdio>

#include "game/engine_objects.h"
#include "game/game_state.h"
#include "game/main_form.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/score_file.h"
#include "game/screen_texts.h"
#include "platform/dinput/dinput.h"

namespace {

constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kGrey = 0xCECECE;
constexpr uint32_t kGreen = 0xAFFBA2;

void Line(const char* text, int32_t y, uint32_t colour) {
    MainScreen->Back->DrawText(text, 100, y, colour);
}

}  // namespace

void MenuStep() {
    const uint8_t* keys = MainInput->Keys;
    if (keys[DIK_SPACE])
        StartGame();
    else if (keys[DIK_F10])
        Form1->Close();

    Line(kMenuTitle, 60, kMagenta);
    // A new colour on each call, so this rule flickers while its twin below stays grey.
    Line(kRule, 80, uint32_t(RandomBelow(2555)));
    Line(kMenuPlay, 100, kGrey);
    Line(kExit, 120, kGrey);
    Line(kRule, 140, kGrey);
    Line(kMenuCredits, 160, kGreen);
    Line(kMail, 200, kGreen);
    Line(kMenuWeb, 220, kGreen);
}

void ResultStep() {
    char scored[64];
    // The label's 18 bytes and at most 11 for the number fit well within 64.
    std::snprintf(scored, sizeof scored, "%s%d", kResultScored, int(GameState.Score));

    Line(kResultTitle, 60, kMagenta);
    Line(scored, 80, uint32_t(RandomBelow(255)));
    Line(kResultPlay, 100, kGrey);
    Line(kExit, 120, kGrey);
    Line(kResultAppeal1, 140, kGrey);
    Line(kResultAppeal2, 160, kGrey);
    Line(kResultAppeal3, 180, kGrey);
    Line(kMail, 200, kGrey);
    Line(kResultAdvert, 220, kGrey);

    const uint8_t* keys = MainInput->Keys;
    // With several keys held, Space wins over F10 and F10 over Enter.
    if (keys[DIK_SPACE])
        GameState.GameOver = false;
    else if (keys[DIK_F10])
        Form1->Close();
    else if (keys[DIK_RETURN])
        WriteScoreFile();
}
