// The replay harness inside a web page (replay.html): the same scripted, headless run on the
// virtual clock as the desktop's kvim3-replay, on data made in the page by the same generator,
// so a script's trace can be set beside the desktop's row by row.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "page_data.h"
#include "tools/replay/replay.h"

namespace {
constexpr const char* kFolder = "/replay";
constexpr const char* kDataFolder = "/replay/data";
}  // namespace

// Called by the page once it wrote the script to /replay/script.txt; the trace is then in
// /replay/trace.csv. Returns the harness's exit status (2 when the data cannot be made).
extern "C" EMSCRIPTEN_KEEPALIVE int kvim_replay() {
    mkdir(kFolder, 0755);
    mkdir(kDataFolder, 0755);
    std::string error;
    if (chdir(kDataFolder) != 0 || !MakePageData([](const std::string&) {}, error)) {
        std::fprintf(stderr, "kvim3-replay: cannot make the data in %s: %s\n", kDataFolder,
                     error.c_str());
        return 2;
    }
    if (chdir(kFolder) != 0) return 2;
    ReplayOptions options;
    options.dir = kDataFolder;
    options.script = "script.txt";
    options.trace = "trace.csv";
    return RunReplay(options);
}
