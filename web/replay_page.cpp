// The replay harness inside a web page (replay.html): the same scripted, headless run on the
// virtual clock as the desktop's kvim3-replay, on data made in the page by the same generator,
// so a script's trace can be set beside the desktop's row by row.
#include <emscripten.h>
#include <unistd.h>

#include "tools/replay/replay.h"

// Called by the page once it made the data in /replay/data (Module.makePageData) and wrote
// the script to /replay/script.txt; the trace is then in /replay/trace.csv. Returns the
// harness's exit status.
extern "C" EMSCRIPTEN_KEEPALIVE int kvim_replay() {
    if (chdir("/replay") != 0) return 2;
    ReplayOptions options;
    options.dir = "/replay/data";
    options.script = "script.txt";
    options.trace = "trace.csv";
    return RunReplay(options);
}
