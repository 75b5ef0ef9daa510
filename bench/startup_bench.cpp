// Start-up of the whole program, a fresh process each run, timed by the wall clock: ours is
// the replay harness with a script that ends at once (the game starts, loads every picture
// and sound and presents its first frame, headless), SDL's a plain program that loads the same
// files (sdl_startup/). The largest of the runs' own peak resident sizes is the counter peak_mb.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

namespace {

// The bench's own resident size in kB.
long OwnResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Runs the command to its end; its peak resident size in kB, or -1 when it did not succeed.
// A spawned child shares the bench's memory until it starts the program, and the kernel
// counts the bench's high-water mark at that moment as the child's: the mark is brought down
// to the bench's present size first (clear_refs), which the caller checks is below the peak.
long RunToEnd(const std::vector<std::string>& command) {
    std::ofstream("/proc/self/clear_refs") << "5";
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void Startup(benchmark::State& state, const std::vector<std::string>& command) {
    long peak_kb = 0;
    for (auto _ : state) {
        long kb = RunToEnd(command);
        if (kb < 0) {
            const std::string error = command[0] + " did not run to its end";
            return state.SkipWithError(error.c_str());
        }
        peak_kb = std::max(peak_kb, kb);
    }
    // A peak no larger than the bench itself may be the bench's: then none is claimed.
    if (peak_kb > OwnResidentKb()) state.counters["peak_mb"] = double(peak_kb) / 1024.0;
}

std::string EndAtOnceScript() {
    std::filesystem::path script =
        std::filesystem::temp_directory_path() / "kvim3-bench-startup.txt";
    std::ofstream(script) << "0 end\n";
    return script.string();
}

void OursStartup(benchmark::State& state) {
    static const std::string script = EndAtOnceScript();
    Startup(state, {KVIM_REPLAY, "--dir", KVIM_DATA_DIR, "--script", script});
}

void SdlStartup(benchmark::State& state) { Startup(state, {KVIM_SDL_STARTUP, KVIM_DATA_DIR}); }

BENCHMARK(OursStartup)->Name("startup/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SdlStartup)->Name("startup/sdl")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
