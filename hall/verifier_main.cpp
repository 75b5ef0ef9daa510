// kvim3-hall-verifier HALL_PID DATA_DIR: plays the demo on descriptor 0 against the data files
// in DATA_DIR, confined (confine.h), and writes what it found to descriptor 3. Started by the
// hall for each run, so that every playback starts from a fresh game and a hostile demo can
// harm only this process.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "hall/confine.h"
#include "hall/playback_report.h"
#include "tools/replay/replay.h"

namespace {

// The demo, as the hall hands it over: descriptor 0.
constexpr const char* kDemoPath = "/proc/self/fd/0";

// The confinement's memory bound reached: the run is refused for it, not for a crash.
void OutOfMemory() { _exit(hall::kOutOfMemory); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: kvim3-hall-verifier HALL_PID DATA_DIR (started by kvim3-hall)\n");
        return 2;
    }
    if (chdir(argv[2]) != 0) {
        std::perror("kvim3-hall-verifier: cannot enter the data folder");
        return 2;
    }
    hall::Confine(pid_t(std::atoll(argv[1])));
    std::set_new_handler(OutOfMemory);

    DemoCheck check = CheckDemo(kDemoPath);
    hall::PlaybackReport report;
    report.status = check.status;
    // The harness names the file; the player knows it as the demo.
    report.message = check.message.starts_with(kDemoPath)
                         ? "the demo" + check.message.substr(std::strlen(kDemoPath))
                         : check.message;
    report.recorded_ms = check.recorded_ms;
    report.games = check.games;
    report.score = check.score;
    report.program = check.program;
    std::string text = hall::EncodeReport(report);
    return write(3, text.data(), text.size()) == ssize_t(text.size()) ? 0 : 2;
}
