// What loading a sound costs in memory, by the process's own accounting (/proc/self/status)
// in a child process of its own: a small multiple of the file, whatever its rate and format.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/sound/ndx_sample.h"
#include "engine/sound/ndx_sound.h"
#include "tests/sound/wav_builder.h"
#include "tests/support/process_status.h"

namespace {

HWND Window() { return reinterpret_cast<HWND>(uintptr_t(0x1000)); }

struct Cost {
    EngineResult result = -1;
    int64_t peak_kb = -1;  // the highest resident size during the load, above the start
    int64_t held_kb = -1;  // resident after the load, above the start
};

// Loads the file in a child process, with four buffers as the game's shots have. A small
// file is loaded first, so that what any first load sets up once (the allocator's arenas, the
// file stream's buffers) is not counted against the file.
Cost LoadInChild(const std::string& path, const std::string& warm_up_path) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        Cost cost;
        NDX_Sound sound;
        NDX_Sample sample;
        // Free memory inherited from the test goes back to the system first, so that what
        // the load takes shows in the resident size.
        malloc_trim(0);
        std::FILE* clear = std::fopen("/proc/self/clear_refs", "w");
        NDX_Sample warm_up;
        if (sound.Create(Window()) == 0 && warm_up.LoadWave(&sound, warm_up_path.c_str(), 4) == 0 &&
            clear && std::fputs("5", clear) >= 0 &&
            std::fclose(clear) == 0) {  // the peak starts again from now
            int64_t start = StatusKb("VmRSS:");
            cost.result = sample.LoadWave(&sound, path.c_str(), 4);
            cost.peak_kb = StatusKb("VmHWM:") - start;
            cost.held_kb = StatusKb("VmRSS:") - start;
        }
        ssize_t written = write(pipe_ends[1], &cost, sizeof cost);
        _exit(written == sizeof cost ? 0 : 1);
    }
    close(pipe_ends[1]);
    Cost cost;
    if (read(pipe_ends[0], &cost, sizeof cost) != sizeof cost) cost = {};
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return cost;
}

TEST(SampleMemory, LoadingCostsASmallMultipleOfTheFileWhateverTheRate) {
    struct Case {
        const char* name;
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
        uint32_t frames;
    };
    const Case cases[] = {
        {"8-bit mono at 100 Hz, 300 KB", 1, 100, 8, 300000},
        {"8-bit stereo at 11025 Hz, 1 MB", 2, 11025, 8, 500000},
        {"16-bit mono at 22050 Hz, 2 MB", 1, 22050, 16, 1000000},
        {"16-bit stereo at 44100 Hz, 4 MB", 2, 44100, 16, 1000000},
        {"16-bit stereo at 200 kHz, 4 MB", 2, 200000, 16, 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = testing::TempDir() + "sample_memory.wav";
        std::vector<uint8_t> file = wav::Pcm(c.channels, c.rate, c.bits, c.frames);
        ASSERT_TRUE(wav::WriteFile(path, file));
        std::string warm_up_path = testing::TempDir() + "sample_memory_warm_up.wav";
        ASSERT_TRUE(wav::WriteFile(warm_up_path, wav::Pcm(c.channels, c.rate, c.bits, 1000)));
        Cost cost = LoadInChild(path, warm_up_path);
        std::remove(path.c_str());
        std::remove(warm_up_path.c_str());
        ASSERT_EQ(cost.result, 0);
        // The sample's image of the file and the buffers' one copy of the sound data, with
        // room for the allocator's, the page tables' and a sanitizer's own (up to about 0.5 MB
        // seen under the address sanitizer, varying from run to run).
        int64_t file_kb = int64_t(file.size() / 1024);
        EXPECT_LE(cost.peak_kb, 2 * file_kb + 1536) << "file " << file_kb << " kB";
        EXPECT_LE(cost.held_kb, 2 * file_kb + 1536) << "file " << file_kb << " kB";
        EXPECT_GE(cost.held_kb, file_kb) << "the sound is held";
    }
}

}  // namespace
