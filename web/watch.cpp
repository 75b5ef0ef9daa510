/*
 * Runs the game on a recorded demo instead of live input. WatchReplay checks the request, opens
 * the demo, starts the platform, puts its own host and pace around the platform's, and then hands
 * control to RunProgram. Each of its exits goes through Ended, which tells the page the outcome.
 * The player and host are globals because the page's exported calls read them, and the platform
 * stays up after the run until kvim_watch_close.
 */
#include "watch.h"

#include <emscripten.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "game/demo_game.h"
#include "game/game_state.h"
#include "game/main_form.h"
#include "platform/demo/demo_limits.h"
#include "platform/demo/demo_player.h"
#include "platform/host/host.h"
#include "platform/web/web_platform.h"
#include "watch_host.h"
#include "watch_pace.h"

namespace {
platform::demo::Player g_player;
std::unique_ptr<WatchHost> g_host;
std::unique_ptr<WatchPace> g_pace;
// Set once the platform has started, so that closing after an early refusal, or closing twice,
// does nothing.
bool g_platform_up = false;

const char* OutcomeName(platform::demo::Outcome outcome) {
    switch (outcome) {
    case platform::demo::Outcome::Complete: return "complete";
    case platform::demo::Outcome::CutShort: return "cut short";
    case platform::demo::Outcome::Diverged: return "diverged";
    case platform::demo::Outcome::Refused: return "refused";
    case platform::demo::Outcome::Stopped: return "stopped";
    }
    return "?";
}

// Hands the status back so that callers can report and return in one statement. The time crosses
// to JavaScript as a double, the number type used there.
int Ended(const char* outcome, const std::string& line, int status) {
    if (!line.empty()) std::fprintf(stderr, "kvim3: %s\n", line.c_str());
    // clang-format off
    EM_ASM({ if (Module.onWatchEnded) Module.onWatchEnded(UTF8ToString($0), UTF8ToString($1), $2); },
           outcome, line.c_str(), double(g_player.Milliseconds()));
    // clang-format on
    return status;
}

struct Request {
    std::string name;
    int64_t at_ms = 0;
    bool paused = false;
};

bool Parse(int argc, char** argv, Request& r) {
    // The name must be a plain file name, not empty and without a slash, since it is opened
    // relative to the demo folder.
    if (argc < 3 || std::strcmp(argv[1], "--watch") || !*argv[2] || std::strchr(argv[2], '/'))
        return false;
    r.name = argv[2];
    for (int i = 3; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--paused")) {
            r.paused = true;
        } else if (!std::strcmp(argv[i], "--at") && i + 1 < argc) {
            const char* ms = argv[++i];
            auto [end, ec] = std::from_chars(ms, ms + std::strlen(ms), r.at_ms);
            // The whole argument must be a number: "1500" is taken, but "1500ms" is refused
            // because parsing stops at the "m".
            if (ec != std::errc() || *end || r.at_ms < 0 ||
                r.at_ms > platform::demo::kLongestDemoMs)
                return false;
        } else {
            return false;
        }
    }
    return true;
}
}  // namespace

// The page's progress bar and controls read these while the replay plays.
extern "C" EMSCRIPTEN_KEEPALIVE double kvim_watch_ms() {
    // Gives -1 before the host is made and again after the close.
    return g_host ? double(g_host->ShownMs()) : -1;
}
extern "C" EMSCRIPTEN_KEEPALIVE int kvim_watch_speed() { return g_player.Speed(); }
extern "C" EMSCRIPTEN_KEEPALIVE int kvim_watch_paused() { return g_player.Paused() ? 1 : 0; }

// Called by the page once it no longer shows the replay: lets go of SDL, its input and sound.
extern "C" EMSCRIPTEN_KEEPALIVE void kvim_watch_close() {
    if (!g_platform_up) return;
    g_platform_up = false;
    // The platform stops while g_host still exists, as SetHost was given a bare pointer to it.
    platform::StopWebPlatform();
    g_host.reset();
}

int WatchReplay(int argc, char** argv) {
    Request request;
    if (!Parse(argc, argv, request))
        return Ended("refused", "usage: --watch NAME [--at MS] [--paused]", 2);
    // Opened where it lies, so that its lines name it as the player knows it.
    std::string error;
    // If the folder cannot be entered, Open is not tried and the error stays empty, hence the
    // fallback text.
    if (chdir("/watch") != 0 || !g_player.Open(request.name, error))
        return Ended("refused", error.empty() ? "no demo to watch" : error, 2);
    // The folder changes only after the demo has been opened by its relative name.
    if (chdir("/kvim3") != 0) return Ended("refused", "the page's data are missing", 2);
    if (std::string why = DemoMismatch(g_player.header()); !why.empty())
        return Ended("refused", request.name + " " + why, 2);
    if (!platform::StartWebPlatform(error, true)) return Ended("refused", error, 1);
    g_platform_up = true;
    // clang-format off
    EM_ASM({ if (Module.onWatchOpened) Module.onWatchOpened($0); }, double(g_player.LengthMs()));
    // clang-format on
    g_host = std::make_unique<WatchHost>(platform::CurrentHost(), g_player);
    // The wrapper was built on CurrentHost just before this replaces it; the other way round it
    // would not wrap the platform's host.
    platform::SetHost(g_host.get());
    g_pace = std::make_unique<WatchPace>(platform::CurrentClock(), *g_host, g_player);
    // The skip and the pause are both requested before Start, so they are in place when the
    // program begins to run.
    if (request.at_ms > 0) g_player.SkipTo(request.at_ms);
    if (request.paused) g_player.Pause();
    g_player.Start(ReadGameState, g_pace.get(), &platform::CurrentEventSource());
    int status = RunProgram();
    g_player.Finish();
    g_host->ShowLast();
    // The platform is still up at this point, so the sound has to be silenced separately.
    platform::MuteWebSound(true);
    const char* outcome = OutcomeName(g_player.outcome());
    // A diverged or refused demo gives status 1 whatever the program returned; the other outcomes
    // keep the program's own status.
    bool failed = g_player.outcome() == platform::demo::Outcome::Diverged ||
                  g_player.outcome() == platform::demo::Outcome::Refused;
    return Ended(outcome, g_player.message(), failed ? 1 : status);
}
