/*
 * Runs the game through RunProgram with input from a parsed script or an opened demo, and hands
 * presented frames to a callback that writes trace rows and screenshots. RunReplay and RunDemo
 * make the output names absolute, enter the data folder, open the trace, start the sound capture
 * and then play. The clock, the script's event source, the null host and the capture are shared
 * objects reached through the Default functions, so they are set up before RunProgram, and the
 * frame hook is cleared after it.
 */
#include "tools/replay/replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "game/demo_game.h"
#include "game/game_state.h"
#include "game/main_form.h"
#include "platform/demo/demo_player.h"
#include "platform/demo/demo_recorder.h"
#include "platform/dsound/capture_audio.h"
#include "platform/events/events.h"
#include "platform/win32/clock.h"
#include "platform/win32/files.h"
#include "tools/replay/screenshot.h"
#include "tools/replay/trace.h"

namespace fs = std::filesystem;

namespace {

// Returns 2, so a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "kvim3-replay: %s\n", message.c_str());
    return 2;
}

std::string Absolute(const std::string& path) {
    // Stays empty for an option not given. Has to run before fs::current_path, which changes what
    // a relative name means.
    return path.empty() ? path : fs::absolute(path).string();
}

// A script is read only from a regular file, and only so far.
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
    std::string reason;
    std::FILE* f = platform::OpenRegularFile(path, reason);
    if (!f) {
        error = "cannot read the script " + path + ": " + reason;
        return false;
    }
    // Asks for one byte more than the limit, so a larger file shows itself without being read
    // whole, and one of exactly the limit passes.
    text.resize(kLargestScriptBytes + 1);
    text.resize(std::fread(text.data(), 1, text.size(), f));
    bool failed = std::ferror(f) != 0;
    // Saved at once, since fclose may change errno.
    int saved = errno;
    std::fclose(f);
    if (failed) error = "cannot read the script " + path + ": " + std::strerror(saved);
    if (text.size() > kLargestScriptBytes)
        error = "the script " + path + " is larger than a script may be (" +
                std::to_string(kLargestScriptBytes >> 20) + " MiB)";
    // Relies on `error` being empty on entry.
    return error.empty();
}

// The mixed sound is kept only for --audio, and then at most kLongestCaptureMs of it.
void StartCapture(const std::string& audio_path) {
    if (!audio_path.empty())
        platform::DefaultCaptureAudio().StartRecording(
            size_t(kLongestCaptureMs / 1000 * platform::kMixRate));
}

// Writes the sound asked for, whole, or says why not.
bool WriteCapture(const std::string& audio_path, const std::string& given) {
    if (audio_path.empty()) return true;
    auto& capture = platform::DefaultCaptureAudio();
    std::string error;
    // A recording that hit the limit fails here without a file being written.
    if (capture.RecordingCut())
        error = given + ": the sound is longer than the " +
                std::to_string(kLongestCaptureMs / 60000) + " minutes --audio keeps";
    else if (!capture.WriteWav(audio_path.c_str(), error))
        error = error.empty() ? "cannot write " + given : error;
    if (error.empty()) return true;
    std::fprintf(stderr, "kvim3-replay: %s\n", error.c_str());
    return false;
}

bool CloseTrace(TraceWriter& trace, const std::string& given) {
    std::string error;
    if (trace.Close(error)) return true;
    std::fprintf(stderr, "kvim3-replay: cannot write the trace %s: %s\n", given.c_str(),
                 error.c_str());
    return false;
}

// Takes the screenshots that are due by `t_ms` from the front of `shots`.
bool TakeShots(std::vector<ScriptShot>& shots, int64_t t_ms, const void* pixels, int pitch,
               int width, int height, platform::PixelLayout layout) {
    bool written = true;
    // Looks just at the front, so the list has to be in time order. With shots at 100 and 110 and
    // frames at 96 and 112, both are taken from the frame at 112.
    while (!shots.empty() && shots.front().ms <= t_ms) {
        std::string shot_error;
        if (!WriteScreenshot(shots.front().file, pixels, pitch, width, height, layout,
                             shot_error)) {
            std::fprintf(stderr, "kvim3-replay: %s\n", shot_error.c_str());
            written = false;
        }
        // Removed even when the write failed; otherwise this loop would try the same shot without
        // end.
        shots.erase(shots.begin());
    }
    return written;
}

// Plays an opened demo, which fits the data in the current folder, headless.
DemoCheck Play(platform::demo::Player& player,
               const std::function<void(const PresentedFrame&)>& on_frame) {
    DemoCheck check;
    check.program = RecordedBy(player.header());
    // The sound card follows the recorded time, from before the game takes a reading.
    auto& capture = platform::DefaultCaptureAudio();
    capture.Follow(&player.Follower());
    player.Start(ReadGameState);
    int64_t frame = 0;
    bool over = false;
    // Only the demo's frames: a game cut short or gone astray may make one more.
    platform::DefaultNullHost().on_present = [&](const void* pixels, int pitch, int width,
                                                 int height, platform::PixelLayout layout) {
        if (!player.FrameFromDemo()) return;
        // Counts the change into GameOver, not the frames that show it, so a result screen of many
        // frames is one game.
        if (GameState.GameOver && !over) {
            ++check.games;
            check.score = GameState.Score;
        }
        over = GameState.GameOver;
        check.recorded_ms = player.Milliseconds();
        if (on_frame)
            on_frame(
                PresentedFrame{frame, check.recorded_ms, pixels, pitch, width, height, layout});
        ++frame;
    };
    int status = RunProgram();
    // The lambda refers to this function's locals, so it must not outlive the call.
    platform::DefaultNullHost().on_present = nullptr;
    player.Finish();
    // The follower comes from the caller's player, which may be gone before the capture is used
    // again.
    capture.Follow(nullptr);
    check.frames = frame;
    check.message = player.message();
    // A diverged or refused playback overrides the program's own status; other outcomes pass it
    // on.
    switch (player.outcome()) {
    case platform::demo::Outcome::Diverged: check.status = kDemoDiverged; break;
    case platform::demo::Outcome::Refused: check.status = 2; break;
    default: check.status = status;
    }
    return check;
}

}  // namespace

DemoCheck CheckDemo(const std::string& demo_path,
                    const std::function<void(const PresentedFrame&)>& on_frame) {
    platform::demo::Player player;
    DemoCheck check;
    if (!player.Open(demo_path, check.message)) {
        check.status = 2;
        return check;
    }
    // An empty string means the demo fits.
    if (std::string why = DemoMismatch(player.header()); !why.empty()) {
        check.status = 2;
        check.message = demo_path + " " + why;
        return check;
    }
    return Play(player, on_frame);
}

int RunScript(const Script& script, const std::function<void(const PresentedFrame&)>& on_frame) {
    auto& clock = platform::DefaultVirtualClock();
    // The time of day and the whole input are set up before RunProgram, because it returns when
    // the game is over.
    clock.SetTimeOfDay(script.time_of_day_ms);
    auto& source = platform::DefaultScript();
    for (const auto& [ms, event] : script.events) source.At(ms, event);
    // A script that does not close the game ends it at its last command.
    platform::Event close;
    close.kind = platform::EventKind::CloseRequest;
    // A script's own 'end' is among the events too, so 'end' at 5000 queues two closes at 5000.
    source.At(script.end_ms, close);

    int64_t frame = 0;
    platform::DefaultNullHost().on_present = [&](const void* pixels, int pitch, int width,
                                                 int height, platform::PixelLayout layout) {
        // Called without a test, so on_frame must hold a function here; Play accepts an empty one.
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

    std::string text, error;
    // Read before the folder changes, because the name is still the one given.
    if (!ReadScript(options.script, text, error)) return Fail(error);
    Script script;
    if (!ParseScript(text, script, error)) return Fail(options.script + ": " + error);
    // Screenshots, like the other files, are named relative to the starting folder.
    for (ScriptShot& shot : script.shots) shot.file = Absolute(shot.file);

    std::error_code ec;
    fs::current_path(options.dir, ec);
    if (ec) return Fail("cannot enter the data folder " + options.dir + ": " + ec.message());

    TraceWriter trace;
    if (!trace_path.empty() && !trace.Open(trace_path.c_str()))
        return Fail("cannot write the trace " + options.trace);

    StartCapture(audio_path);
    // The sound card's own reads of the clock are not the game's: the demo leaves them out.
    platform::demo::Recorder recorder;
    if (!record_path.empty()) {
        platform::DefaultCaptureAudio().Follow(&platform::DefaultVirtualClock());
        if (!recorder.Start(record_path, GameDemoHeader(), ReadGameState, error))
            return Fail(error);
    }

    // TakeShots erases what it has dealt with, so it gets a copy and the script stays as parsed.
    std::vector<ScriptShot> shots = script.shots;
    bool written = true;
    int status = RunScript(script, [&](const PresentedFrame& f) {
        trace.Row(f.index, f.t_ms);
        // `&=` runs the call even after an earlier failure, and one failure keeps `written` false
        // to the end.
        written &= TakeShots(shots, f.t_ms, f.pixels, f.pitch_bytes, f.width, f.height, f.layout);
    });
    recorder.Finish();

    written &= CloseTrace(trace, options.trace);
    written &= WriteCapture(audio_path, options.audio);
    // The game's own status comes before a failed output, which gives 2 just when the game
    // returned 0.
    if (status != 0) return status;
    return written ? 0 : 2;
}

int RunDemo(const ReplayOptions& options) {
    const std::string trace_path = Absolute(options.trace);
    const std::string audio_path = Absolute(options.audio);
    std::vector<ScriptShot> shots = options.shots;
    for (ScriptShot& shot : shots) shot.file = Absolute(shot.file);

    // Opened before the data folder is entered: its name is the one given.
    platform::demo::Player player;
    std::string error;
    if (!player.Open(options.demo, error)) return Fail(error);
    std::error_code ec;
    fs::current_path(options.dir, ec);
    if (ec) return Fail("cannot enter the data folder " + options.dir + ": " + ec.message());
    // Asked after the folder change, since the demo is matched with the data in the current
    // folder.
    if (std::string why = DemoMismatch(player.header()); !why.empty())
        return Fail(options.demo + " " + why);

    TraceWriter trace;
    if (!trace_path.empty() && !trace.Open(trace_path.c_str()))
        return Fail("cannot write the trace " + options.trace + ": " + std::strerror(errno));

    StartCapture(audio_path);
    bool written = true;
    DemoCheck check = Play(player, [&](const PresentedFrame& f) {
        trace.Row(f.index, f.t_ms);
        written &= TakeShots(shots, f.t_ms, f.pixels, f.pitch_bytes, f.width, f.height, f.layout);
    });
    if (!check.message.empty()) std::fprintf(stderr, "kvim3-replay: %s\n", check.message.c_str());
    // Reached after a diverged demo too, so the trace and sound cover the frames played up to
    // there.
    written &= CloseTrace(trace, options.trace);
    written &= WriteCapture(audio_path, options.audio);
    if (check.status != 0) return check.status;
    return written ? 0 : 2;
}
