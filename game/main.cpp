// Program entry: the game on the real machine (window, sound, input and clock through SDL).
// `--record FILE` also writes the session as a demo; `--play FILE` shows a demo at its pace.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/demo_game.h"
#include "game/main_form.h"
#include "game/replay_title.h"
#include "platform/demo/demo_player.h"
#include "platform/demo/demo_recorder.h"
#include "platform/events/events.h"
#include "platform/sdl/sdl_platform.h"

namespace {
int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "kvim3: %s\n", message.c_str());
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    std::string record, play;
    if (argc == 3 && !std::strcmp(argv[1], "--record") && *argv[2])
        record = argv[2];
    else if (argc == 3 && !std::strcmp(argv[1], "--play") && *argv[2])
        play = argv[2];
    else if (argc != 1)
        return Fail("usage: kvim3 [--record DEMO | --play DEMO]", 2);

    // The platform may enter the game's own folder (Windows does): a demo's relative name is
    // the folder's the program was started in, as on a command line it always is.
    if (!record.empty()) {
        std::error_code ec;
        std::filesystem::path whole = std::filesystem::absolute(record, ec);
        if (!ec) record = whole.string();
    }
    std::string error;
    platform::demo::Player player;
    if (!play.empty()) {
        if (!player.Open(play, error)) return Fail(error, 2);
        if (std::string why = DemoMismatch(player.header()); !why.empty())
            return Fail(play + " " + why, 2);
    }
    if (!platform::StartSdlPlatform(error)) return Fail(error, 1);
    platform::demo::Recorder recorder;
    if (!record.empty() && !recorder.Start(record, GameDemoHeader(), ReadGameState, error)) {
        platform::StopSdlPlatform();
        return Fail(error, 1);
    }
    // The demo's own pace, on the real clock, its place in the window's title; the window's
    // Esc, F10 or close stops it.
    ReplayTitle pace(platform::CurrentClock(), player);
    if (!play.empty()) player.Start(ReadGameState, &pace, &platform::CurrentEventSource());
    int status = RunProgram();
    recorder.Finish();
    player.Finish();
    platform::StopSdlPlatform();
    if (!player.message().empty()) std::fprintf(stderr, "kvim3: %s\n", player.message().c_str());
    if (player.outcome() == platform::demo::Outcome::Diverged ||
        player.outcome() == platform::demo::Outcome::Refused)
        return 1;
    return status;
}
