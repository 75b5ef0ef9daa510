// The replay harness inside a web page (replay.html): the same scripted or demo-driven,
// headless run on the virtual clock as the desktop's kvim3-replay, on data made in the page by
// the same generator, so a trace can be set beside the desktop's row by row.
#include <emscripten.h>
#include <unistd.h>

#include "tools/replay/replay.h"

namespace {
ReplayOptions PageOptions() {
    ReplayOptions options;
    options.dir = "/replay/data";
    options.trace = "trace.csv";
    return options;
}
}  // namespace

// Called by the page once it made the data in /replay/data (Module.makePageData) and wrote
// the script to /replay/script.txt; the trace is then in /replay/trace.csv. Returns the
// harness's exit status.
extern "C" EMSCRIPTEN_KEEPALIVE int kvim_replay() {
    if (chdir("/replay") != 0) return 2;
    ReplayOptions options = PageOptions();
    options.script = "script.txt";
    return RunReplay(options);
}

// The same with a demo the page wrote to /replay/NAME (the player's file's name, which the
// harness's messages then name) instead of a script.
extern "C" EMSCRIPTEN_KEEPALIVE int kvim_replay_demo(const char* name) {
    if (chdir("/replay") != 0) return 2;
    ReplayOptions options = PageOptions();
    options.demo = name;
    return RunDemo(options);
}
