// kvim3-soak --dir DATA_DIR [--minutes N] [--steady-from M] [--heap-slack-kb H]
//            [--resident-slack-kb R] [--seed S]
// Plays N virtual minutes of random input through the harness, with the display's surfaces
// and the sound buffers taken away now and then, and checks that the process's memory stays
// flat from minute M on: in no later minute may the least heap in use be more than H KiB, or
// the least resident memory more than R KiB, above minute M's. The allocator keeps freed
// blocks for reuse, so resident memory wanders by a few MiB while the heap in use does not.
// Exit status: 0 flat, 1 memory grew, 2 bad arguments or the game could not run.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/data_files.h"
#include "platform/ddraw/ddraw_faults.h"
#include "platform/dsound/sound_faults.h"
#include "tools/replay/replay.h"
#include "tools/soak/random_play.h"
#include "tools/soak/resident_memory.h"

namespace fs = std::filesystem;

// In a sanitizer build, freed memory held back to catch late uses would look like growth: keep
// that reserve small. Options given in ASAN_OPTIONS still win.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=4"; }

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: kvim3-soak --dir DATA_DIR [--minutes N] [--steady-from M] "
                 "[--heap-slack-kb H] [--resident-slack-kb R] [--seed S]\n");
    return 2;
}

bool Number(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data;
    long long minutes = 60, steady_from = 5, heap_slack_kb = 256, resident_slack_kb = 16384,
              seed = 1;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) return Usage();
        const char* name = argv[i];
        const char* value = argv[i + 1];
        bool ok = true;
        if (!std::strcmp(name, "--dir"))
            data = value;
        else if (!std::strcmp(name, "--minutes"))
            ok = Number(value, minutes);
        else if (!std::strcmp(name, "--steady-from"))
            ok = Number(value, steady_from);
        else if (!std::strcmp(name, "--heap-slack-kb"))
            ok = Number(value, heap_slack_kb);
        else if (!std::strcmp(name, "--resident-slack-kb"))
            ok = Number(value, resident_slack_kb);
        else if (!std::strcmp(name, "--seed"))
            ok = Number(value, seed);
        else
            ok = false;
        if (!ok) return Usage();
    }
    if (data.empty() || minutes <= steady_from) return Usage();

    // The game writes its score file where it runs: a scratch folder linking to the data.
    std::error_code ec;
    fs::path source = fs::absolute(data, ec);
    fs::path work = fs::temp_directory_path() / ("kvim3-soak-" + std::to_string(::getpid()));
    fs::create_directories(work, ec);
    for (const char* entry : DataFiles::Entries) {
        if (!fs::exists(source / entry)) {
            std::fprintf(stderr, "kvim3-soak: %s is missing from the data folder %s\n", entry,
                         data.c_str());
            fs::remove_all(work, ec);
            return 2;
        }
        fs::create_symlink(source / entry, work / entry, ec);
    }
    fs::current_path(work, ec);
    if (ec) {
        std::fprintf(stderr, "kvim3-soak: cannot work in %s: %s\n", work.c_str(),
                     ec.message().c_str());
        return 2;
    }

    Script script = RandomPlay(minutes, uint32_t(seed));
    std::mt19937 faults(uint32_t(seed) ^ 0x5EEDu);
    // Big sounds are converted again when their buffers come back, so the memory in use has
    // short peaks: each minute counts with the least it held, sampled every virtual second.
    std::vector<uint64_t> floor;  // per virtual minute
    std::vector<uint64_t> heap;   // likewise
    int64_t next_sample_ms = 0;
    auto report = [&] {
        std::printf("minute %zu: %.1f MiB resident, %.1f MiB heap in use\n", floor.size() - 1,
                    double(floor.back()) / (1 << 20), double(heap.back()) / (1 << 20));
        std::fflush(stdout);
    };
    int status = RunScript(script, [&](const PresentedFrame& f) {
        if (f.t_ms >= next_sample_ms) {
            next_sample_ms = f.t_ms / 1000 * 1000 + 1000;
            size_t minute = size_t(f.t_ms / 60000);
            uint64_t now = ResidentBytes(), in_use = HeapInUseBytes();
            if (minute >= floor.size()) {
                if (!floor.empty()) report();
                floor.resize(minute + 1, now);
                heap.resize(minute + 1, in_use);
            }
            floor[minute] = std::min(floor[minute], now);
            heap[minute] = std::min(heap[minute], in_use);
        }
        // About once in 40 seconds each: the display or the sound device goes away a moment.
        if (faults() % 2700 == 0) platform::ddraw::LoseAllSurfaces();
        if (faults() % 2700 == 0) platform::LoseSoundBuffers();
    });
    if (!floor.empty()) report();
    fs::current_path(source, ec);
    fs::remove_all(work, ec);

    if (status != 0) {
        std::fprintf(stderr, "kvim3-soak: the game ended with status %d\n", status);
        return 2;
    }
    // The last minute may be cut short: only whole minutes count.
    if (floor.size() > size_t(minutes)) floor.resize(size_t(minutes));
    if (floor.size() <= size_t(steady_from) + 1) {
        std::fprintf(stderr, "kvim3-soak: the game ended before minute %lld\n", steady_from);
        return 2;
    }
    // The most each measure rose above its value at minute M.
    auto growth = [&](const std::vector<uint64_t>& per_minute) {
        uint64_t base = per_minute[size_t(steady_from)], peak = base;
        for (size_t m = size_t(steady_from); m < per_minute.size(); ++m)
            peak = std::max(peak, per_minute[m]);
        return peak - base;
    };
    if (heap.size() > floor.size()) heap.resize(floor.size());
    uint64_t heap_growth = growth(heap), resident_growth = growth(floor);
    bool flat = heap_growth <= uint64_t(heap_slack_kb) * 1024 &&
                resident_growth <= uint64_t(resident_slack_kb) * 1024;
    std::fprintf(flat ? stdout : stderr,
                 "%s: after minute %lld the heap in use rose by at most %.0f KiB (allowed %lld), "
                 "resident memory by %.0f KiB (allowed %lld)\n",
                 flat ? "flat" : "kvim3-soak: memory grew", steady_from, double(heap_growth) / 1024,
                 heap_slack_kb, double(resident_growth) / 1024, resident_slack_kb);
    return flat ? 0 : 1;
}
