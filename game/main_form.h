#pragma once
// The game's one window and its event handlers.
#include "platform/vcl/forms.h"

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* owner);

    TTimer* Timer1;

    void FormMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormPaint(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                       int32_t Y);
    void Timer1Timer(TObject* Sender);
};

extern TForm1* Form1;

// The program: creates the main form and runs the application. Returns the exit status.
int RunProgram();
