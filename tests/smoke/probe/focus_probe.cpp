// Runs the game's frame loop (fill, read input, flip, dispatch messages) in the real window
// and prints what the focus does to it: every restore of the display's surfaces, every key
// and button press the input devices read, every pointer move the form is told of, and a
// frame count, so the real-window test can tell a running loop from a stopped one. Alt+Enter
// switches between full screen and a window as in the game.
#include <cstdio>
#include <string>

#include "engine/graphics/ndx_screen.h"
#include "engine/graphics/ndx_surface.h"
#include "engine/input/ndx_input.h"
#include "platform/host/host.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/vcl/forms.h"
#include "platform/win32/win32.h"

namespace {
int g_restores = 0;
void CountRestore(NDX_Surface*, uint32_t) { ++g_restores; }
}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::stoi(argv[1]) : 2000;
    std::string error;
    if (!platform::StartSdlPlatform(error)) {
        std::fprintf(stderr, "focus-probe: %s\n", error.c_str());
        return 1;
    }
    TForm form(nullptr);
    Application->MainForm = &form;
    form.OnMouseMove = [](TObject*, TShiftState, int32_t x, int32_t y) {
        std::printf("move %d %d\n", x, y);
    };
    if (!platform::CurrentHost().OpenWindow("Kvim3 focus probe", 640, 480, 0x202020, error)) {
        std::fprintf(stderr, "focus-probe: %s\n", error.c_str());
        return 1;
    }
    NDX_Screen screen;
    if (screen.CreateDirectDraw() != 0 ||
        screen.CreateDisplay(0, form.Handle(), 640, 480, 16) != 0) {
        std::fprintf(stderr, "focus-probe: cannot set the display mode\n");
        return 1;
    }
    screen.Primary->RestoreCallback = CountRestore;
    NDX_Input input;
    input.SetDevices(true, true, false);
    input.Create(GetModuleHandleA(nullptr), form.Handle());
    std::printf("ready\n");
    std::fflush(stdout);
    int restores = 0;
    uint8_t last[256] = {};
    for (int i = 1; i <= frames; ++i) {
        screen.Back->Fill(0x07E0 * (i / 30 % 2));  // blinks, so a shown frame is told apart
        input.Update();
        screen.Flip();
        if (g_restores != restores) {
            restores = g_restores;
            std::printf("restored %d\n", restores);
        }
        for (int k = 0; k < 256; ++k) {
            if (input.Keys[k] && !last[k]) std::printf("key 0x%02X\n", k);
            last[k] = input.Keys[k];
        }
        for (int b = 0; b < 3; ++b)
            if (input.ButtonPressed[b]) std::printf("pressed %d\n", b);
        if (input.Keys[DIK_F10]) break;
        if (i % 20 == 0) std::printf("frame %d\n", i);
        std::fflush(stdout);
        Application->ProcessMessages();
        Sleep(15);
    }
    platform::StopSdlPlatform();
    return 0;
}
