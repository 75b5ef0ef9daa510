#pragma once
#include "platform/win32/types.h"

// Creates every engine object and loads every picture and sound. False when the game cannot
// run (no display, or a picture missing); stderr then names the file or device at fault.
bool InitGame(HWND window);
// One turn of the frame loop: clear, read input, run the game, frame rate, present.
void RunFrame();
