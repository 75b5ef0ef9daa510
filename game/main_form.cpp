/*
 * Sets up the window and runs the whole game from inside its first paint. FormPaint initialises
 * the engine and then stays in the frame loop, where ProcessMessages delivers mouse, timer and
 * close events between frames. FormClose ends the loop by clearing Running.
 */
#include "game/main_form.h"

#include "game/engine_objects.h"
#include "game/game_init.h"
#include "game/game_state.h"
#include "platform/win32/win32.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* owner) : TForm(owner) {
    BorderStyle = bsNone;
    Caption = "Kvim3";
    ClientWidth = 344;
    ClientHeight = 418;
    Position = poScreenCenter;
    Color = 13553358;
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int32_t x, int32_t y) {
        FormMouseDown(s, b, sh, x, y);
    };
    OnMouseMove = [this](TObject* s, TShiftState sh, int32_t x, int32_t y) {
        FormMouseMove(s, sh, x, y);
    };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    Timer1 = new TTimer(this);
    Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
}

void TForm1::FormPaint(TObject*) {
    // Paints that arrive while the loop below is running return here; without this test each would
    // start a second loop inside the first.
    if (GameState.Initialized != 0) return;
    if (!InitGame(Handle())) {
        MessageBoxA(Handle(), "Error init application", "Error", MB_OK);
        // A start-up failure must not look like success to whoever started the program.
        Application->ExitCode = 1;
        Close();
        return;
    }
    GameState.Initialized = 1;
    GameState.Running = 1;
    MainTimer->Start();
    do {
        RunFrame();
        Application->ProcessMessages();
        // The pause limits the loop to about 66 frames a second (1000 / 15), less the time a frame
        // itself takes.
        Sleep(15);
    } while (GameState.Running == 1);
}

void TForm1::FormClose(TObject*, TCloseAction&) { GameState.Running = 0; }

int RunProgram() {
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const std::exception& e) {
        Application->ShowException(e);
    }
    return Application->ExitCode;
}
