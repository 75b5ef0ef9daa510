// Program entry in a web page: the game's data in the page's stored folder (made at the
// first visit), then the game itself on SDL in the page. The page hears about each step
// through Module.onStatus(text), Module.onFailure(text) and Module.onEnded(exit status).
// Started with --watch, the program shows a replay instead (watch.h).
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "game/demo_game.h"
#include "game/game_state.h"
#include "game/main_form.h"
#include "game/play_field.h"
#include "page_data.h"
#include "platform/demo/demo_recorder.h"
#include "platform/host/host.h"
#include "platform/host/picture_rect.h"
#include "platform/web/stored_folder.h"
#include "platform/web/web_platform.h"
#include "watch.h"

namespace {
constexpr const char* kStoredFolder = "/kvim3";
// The session's demo, in the page's memory rather than its stored folder: the page offers it
// for download ("Save replay") and keeps nothing of it.
constexpr const char* kDemoFile = "/session.k3d";

platform::demo::Recorder g_recorder;
bool g_recording = false;

void Status(const std::string& text) {
    // clang-format off
    EM_ASM({ if (Module.onStatus) Module.onStatus(UTF8ToString($0)); }, text.c_str());
    // clang-format on
}

int Fail(const std::string& text) {
    std::fprintf(stderr, "kvim3: %s\n", text.c_str());
    // clang-format off
    EM_ASM({ if (Module.onFailure) Module.onFailure(UTF8ToString($0)); }, text.c_str());
    // clang-format on
    return 1;
}
}  // namespace

// The page's "End game" button: a close request, as the window's close is on the desktop.
extern "C" EMSCRIPTEN_KEEPALIVE void kvim_end_game() { platform::RequestWebClose(); }

// The picture's size in a stage of w x h CSS pixels (packed as w << 16 | h), by the page's
// rule for fitting it; the page asks once the game shows its display, and on every resize.
extern "C" EMSCRIPTEN_KEEPALIVE int kvim_fit_picture(int w, int h) {
    int mode_w = 0, mode_h = 0;
    platform::CurrentHost().ScreenSize(mode_w, mode_h);
    platform::PictureRect r =
        platform::FitPicture(w, h, mode_w, mode_h, platform::PictureScale::Any);
    return r.w << 16 | r.h;
}

// What a tap at a display position stands for where a phone has no keyboard: the
// KeyboardEvent code of the key it presses, or null where the tap is the pointer's (a shot).
// On the menu any tap starts a game; in play a tap on a band's icon picks that band.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kvim_tap_key(int x, int y) {
    static const char* const kBandKeys[] = {"Digit1", "Digit2", "Digit3"};
    if (GameState.Paused) return GameState.GameOver ? nullptr : "Space";
    int32_t band = BandIconAt(x, y);
    return band >= 0 ? kBandKeys[band] : nullptr;
}

// The page's "Save replay": the session's demo written up to the last frame; its path, or null
// where nothing is recorded.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kvim_save_replay() {
    if (!g_recording) return nullptr;
    g_recorder.Flush();
    return kDemoFile;
}

// Whether the game shows a game's result: the page offers the replay from the first on.
extern "C" EMSCRIPTEN_KEEPALIVE int kvim_game_over() { return GameState.GameOver ? 1 : 0; }

// The page holds the player's game while it shows a replay over it, and lets it go after.
extern "C" EMSCRIPTEN_KEEPALIVE void kvim_hold(int held) { platform::HoldWebProgram(held != 0); }

int main(int argc, char** argv) {
    if (argc > 1) return WatchReplay(argc, argv);
    std::string error;
    Status("Opening the stored folder");
    // Without IndexedDB the game still plays; its data and scores last as long as the page.
    if (!platform::OpenStoredFolder(kStoredFolder, error))
        std::fprintf(stderr, "kvim3: %s; nothing is kept after this visit\n", error.c_str());
    if (chdir(kStoredFolder) != 0) return Fail(std::string("cannot enter ") + kStoredFolder);
    double started = emscripten_get_now();
    if (!MakePageData(error)) return Fail(error);
    std::printf("kvim3: data ready in %.0f ms\n", emscripten_get_now() - started);
    Status("Starting");
    if (!platform::StartWebPlatform(error)) return Fail(error);
    // Every session is recorded, as the page has no command line to ask for it.
    g_recording = g_recorder.Start(kDemoFile, GameDemoHeader(), ReadGameState, error);
    if (!g_recording) std::fprintf(stderr, "kvim3: %s; no replay can be saved\n", error.c_str());
    int status = RunProgram();
    g_recorder.Finish();
    platform::StopWebPlatform();
    // clang-format off
    EM_ASM({ if (Module.onEnded) Module.onEnded($0); }, status);
    // clang-format on
    return status;
}
