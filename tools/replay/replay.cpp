#include "tools/replay/replay.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/demo_game.h"
#include "game/main_form.h"
#include "platform/demo/demo_player.h"
#include "platform/demo/demo_recorder.h"
#include "platform/dsound/capture_audio.h"
#include "platform/events/events.h"
#include "platform/win32/clock.h"
#include "tools/replay/screenshot.h"
#include "tools/replay/trace.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "kvim3-replay: %s\n", message.c_str());
    return 2;
}

std::string Absolute(const std::string& path) {
    return path.empty() ? path : fs::absolute(path).string();
}

}  // namespace

int RunScript(const Script& script, const std::function<void(const PresentedFrame&)>& on_frame) {
    auto& clock = platform::DefaultVirtualClock();
    clock.SetTimeOfDay(script.time_of_day_ms);
    auto& source = platform::DefaultScript();
    for (const auto& [ms, event] : script.events) source.At(ms, event);
    // A script that does not close the game ends it at its last command.
    platform::Event close;
    close.kind = platform::EventKind::CloseRequest;
    source.At(script.end_ms, close);

    int64_t frame = 0;
    platform::DefaultNullHost().on_present = [&](const void* pixels, int pitch, int width,
                                                 int height, platform::PixelLayout layout) {
        on_frame(
            PresentedFrame{frame++, clock.Milliseconds(), pixels, pitch, width, height, layout});
    };
    int status = RunProgram();
    platform::DefaultNullHost().on_present = nullptr;
    return status;
}

int RunReplay(const ReplayOptions& options) {
    const std::string script_path = Absolute(options.script);
    const std::string trace_path = Absolute(options.trace);
    const std::string audio_path = Absolute(options.audio);
    const std::string record_path = Absolute(options.record);

    std::ifstream in(script_path, std::ios::binary);
    if (!in) return Fail("cannot read the script " + options.script);
    std::stringstream text;
    text << in.rdbuf();
    Script script;
    std::string error;
    if (!ParseScript(text.str(), script, error)) return Fail(options.script + ": " + error);
    // Screenshots, like the other files, are named relative to the starting folder.
    for (ScriptShot& shot : script.shots) shot.file = Absolute(shot.file);

    std::error_code ec;
    fs::current_path(options.dir, ec);
    if (ec) return Fail("cannot enter the data folder " + options.dir + ": " + ec.message());

    TraceWriter trace;
    if (!trace_path.empty() && !trace.Open(trace_path.c_str()))
        return Fail("cannot write the trace " + options.trace);

    auto& capture = platform::DefaultCaptureAudio();
    capture.StartRecording();
    // The sound card's own reads of the clock are not the game's: the demo leaves them out.
    platform::demo::Recorder recorder;
    if (!record_path.empty()) {
        capture.Follow(&platform::DefaultVirtualClock());
        if (!recorder.Start(record_path, GameDemoHeader(), ReadGameState, error))
            return Fail(error);
    }

    std::vector<ScriptShot> shots = script.shots;
    bool write_failed = false;
    int status = RunScript(script, [&](const PresentedFrame& f) {
        trace.Row(f.index, f.t_ms);
        while (!shots.empty() && shots.front().ms <= f.t_ms) {
            std::string shot_error;
            if (!WriteScreenshot(shots.front().file, f.pixels, f.pitch_bytes, f.width, f.height,
                                 f.layout, shot_error)) {
                std::fprintf(stderr, "kvim3-replay: %s\n", shot_error.c_str());
                write_failed = true;
            }
            shots.erase(shots.begin());
        }
    });
    recorder.Finish();

    if (!audio_path.empty() && !capture.WriteWav(audio_path.c_str(), error)) {
        std::fprintf(stderr, "kvim3-replay: %s\n", error.c_str());
        return 2;
    }
    if (status != 0) return status;
    return write_failed ? 2 : 0;
}

int RunDemo(const ReplayOptions& options) {
    const std::string trace_path = Absolute(options.trace);
    const std::string audio_path = Absolute(options.audio);
    std::vector<ScriptShot> shots = options.shots;
    for (ScriptShot& shot : shots) shot.file = Absolute(shot.file);

    platform::demo::Player player;
    std::string error;
    if (!player.Open(options.demo, error)) return Fail(error);
    std::error_code ec;
    fs::current_path(options.dir, ec);
    if (ec) return Fail("cannot enter the data folder " + options.dir + ": " + ec.message());
    if (std::string why = DemoMismatch(player.header()); !why.empty())
        return Fail(options.demo + " " + why);

    TraceWriter trace;
    if (!trace_path.empty() && !trace.Open(trace_path.c_str()))
        return Fail("cannot write the trace " + options.trace);

    player.Start(ReadGameState);
    auto& capture = platform::DefaultCaptureAudio();
    capture.Follow(&player.Follower());
    capture.StartRecording();
    int64_t frame = 0;
    bool write_failed = false;
    // Only the demo's frames: a game cut short or gone astray may make one more.
    platform::DefaultNullHost().on_present = [&](const void* pixels, int pitch, int width,
                                                 int height, platform::PixelLayout layout) {
        if (!player.FrameFromDemo()) return;
        int64_t t_ms = player.Milliseconds();
        trace.Row(frame++, t_ms);
        while (!shots.empty() && shots.front().ms <= t_ms) {
            std::string shot_error;
            if (!WriteScreenshot(shots.front().file, pixels, pitch, width, height, layout,
                                 shot_error)) {
                std::fprintf(stderr, "kvim3-replay: %s\n", shot_error.c_str());
                write_failed = true;
            }
            shots.erase(shots.begin());
        }
    };
    int status = RunProgram();
    platform::DefaultNullHost().on_present = nullptr;
    player.Finish();

    if (!player.message().empty())
        std::fprintf(stderr, "kvim3-replay: %s\n", player.message().c_str());
    if (!audio_path.empty() && !capture.WriteWav(audio_path.c_str(), error)) {
        std::fprintf(stderr, "kvim3-replay: %s\n", error.c_str());
        return 2;
    }
    if (player.outcome() == platform::demo::Outcome::Diverged) return kDemoDiverged;
    if (status != 0) return status;
    return write_failed ? 2 : 0;
}
