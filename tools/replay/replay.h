#pragma once
// Runs the real game headless on the virtual clock with scripted input, recording a per-frame
// trace, screenshots and the mixed sound.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "tools/replay/script.h"

// A presented frame, as the null display hands it over.
struct PresentedFrame {
    int64_t index;  // counts from 0
    int64_t t_ms;   // virtual time at which the frame started
    const void* pixels;
    int pitch_bytes;
    int width;
    int height;
    platform::PixelLayout layout;
};

// Runs the game in the current folder with the script's input; `on_frame` sees every frame
// right after it was made. Returns the game's exit status.
int RunScript(const Script& script, const std::function<void(const PresentedFrame&)>& on_frame);

struct ReplayOptions {
    std::string dir;     // data folder the game runs in
    std::string script;  // these are relative to the folder the harness started in
    std::string demo;    // a demo to play instead of a script
    std::string record;  // a demo to record of the scripted game
    std::string trace;
    std::string audio;
    std::vector<ScriptShot> shots;  // a demo's screenshots (a script names its own)
};

// The exit status: 0 when the script ran to its end or the game ended itself; otherwise
// non-zero after one line on stderr.
int RunReplay(const ReplayOptions& options);

// Exit status of a demo whose playback differs from the recorded game.
constexpr int kDemoDiverged = 3;
// Plays a demo: 0 when the game did all it holds (also when it was cut short, which one line
// on stderr says), kDemoDiverged when it differs, 2 when it is refused (damaged, too large or
// long, recorded with other data, implausible clocks) after one line on stderr. Nothing is
// written but the trace, sound and screenshots asked for: the game's score file stays as it
// was.
int RunDemo(const ReplayOptions& options);

// What playing a demo headless found.
struct DemoCheck {
    int status = 0;           // RunDemo's exit status
    std::string message;      // the one line (empty when complete)
    int64_t frames = 0;       // the demo's frames played
    int64_t recorded_ms = 0;  // the recorded time of its last frame played, from the first reading
    int games = 0;            // games that reached their result screen
    int32_t score = 0;        // the final score of the last of them (0 when games is 0)
    std::string program;      // the version of the program that recorded it
};
// Plays the demo headless against the data in the current folder; `on_frame` sees each of the
// demo's frames as it is presented.
DemoCheck CheckDemo(const std::string& demo_path,
                    const std::function<void(const PresentedFrame&)>& on_frame = {});

// The sound --audio keeps, at most: 10 minutes (106 MB in memory), far past a game's 90 s.
constexpr int64_t kLongestCaptureMs = 10 * 60 * 1000;
