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
// on stderr says), kDemoDiverged when it differs, 2 when it is refused (damaged, recorded with
// other data) after one line on stderr.
int RunDemo(const ReplayOptions& options);
