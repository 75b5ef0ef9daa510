// Inputs the fuzzers found to fault, kept as they were found. Each is loaded and used the way
// its fuzz target does; the sanitizer build checks that nothing undefined happens on the way.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/graphics/ndx_screen.h"
#include "engine/graphics/ndx_surface.h"
#include "engine/sound/ndx_sample.h"
#include "engine/sound/ndx_sound.h"
#include "platform/ddraw/ddraw_faults.h"
#include "platform/dsound/capture_audio.h"
#include "platform/dsound/sound_faults.h"
#include "platform/win32/clock.h"
#include "tests/support/process_status.h"

namespace {

HWND Window() { return reinterpret_cast<HWND>(uintptr_t(0x1234)); }

TEST(FuzzFindings, FourFramesAtAHighRateResampleToNothingAndPlayAsSilence) {
    // 8-bit mono at 185839 Hz; the data chunk claims 0x80A080A4 bytes and holds four: they
    // convert to no frames at the mixing rate (the copy of none once went through a null
    // pointer).
    const std::vector<uint8_t> file = {'R',  'I',  'F',  'F',  0xc8, 0x0e, 0x00, 0x00, 'W',  'A',
                                       'V',  'E',  'f',  'm',  't',  ' ',  0x10, 0x00, 0x00, 0x00,
                                       0x01, 0x00, 0x01, 0x00, 0xef, 0xd5, 0x02, 0x00, 0x11, 0x2b,
                                       0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 'd',  'a',  't',  'a',
                                       0xa4, 0x80, 0x80, 0xa0, 0x80, 0x80, 0x80, 0x80};
    NDX_Sound sound;
    ASSERT_EQ(sound.Create(Window()), 0);
    NDX_Sample sample;
    ASSERT_EQ(sample.LoadWaveFromMemory(&sound, file.data(), 2, int32_t(file.size())), 0);
    EXPECT_EQ(sample.DataSize, 4u);
    auto& capture = platform::DefaultCaptureAudio();
    capture.StartRecording();
    EXPECT_EQ(sample.Play(0), 0);
    EXPECT_EQ(sample.Play(0), 0);
    platform::DefaultVirtualClock().Advance(20 * 1000000);
    for (int16_t s : capture.Recorded()) ASSERT_EQ(s, 0);
    // Both buffers are over: they play again.
    EXPECT_EQ(sample.Play(0), 0);
}

TEST(FuzzFindings, A64KiBWaveAt100HzCostsLittleToLoadAndMix) {
    // 8-bit mono at 100 Hz: converting it whole for mixing took 12 to 17 s and about 0.9 GB
    // in the WAV fuzzer. Used as the fuzzer uses it: loaded with two buffers, both played,
    // mixed, lost and restored, loaded again over itself.
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F', 0,   0,   0,   0, 'W', 'A', 'V',
                                 'E', 'f', 'm', 't', ' ', 16,  0,   0, 0,   1,   0,
                                 1,   0,   100, 0,   0,   0,   100, 0, 0,   0,   1,
                                 0,   8,   0,   'd', 'a', 't', 'a', 0, 0,   0,   0};
    const uint32_t samples = 65536 - 44;
    for (uint32_t i = 0; i < samples; ++i) file.push_back(uint8_t(96 + i % 64));
    for (int i = 0; i < 4; ++i) {
        file[4 + i] = uint8_t((36 + samples) >> (8 * i));
        file[40 + i] = uint8_t(samples >> (8 * i));
    }
    NDX_Sound sound;
    ASSERT_EQ(sound.Create(Window()), 0);
    std::FILE* clear = std::fopen("/proc/self/clear_refs", "w");
    ASSERT_NE(clear, nullptr);
    ASSERT_GE(std::fputs("5", clear), 0);  // the peak starts again from here
    ASSERT_EQ(std::fclose(clear), 0);
    int64_t start = StatusKb("VmRSS:");
    {
        NDX_Sample sample;
        ASSERT_EQ(sample.LoadWaveFromMemory(&sound, file.data(), 2, int32_t(file.size())), 0);
        EXPECT_EQ(sample.Play(0), 0);
        EXPECT_EQ(sample.Play(-600), 0);
        platform::DefaultVirtualClock().Advance(20 * 1000000);
        platform::LoseSoundBuffers();
        sample.Play(0);  // both still play the long sound: none may be idle to restore
        platform::DefaultVirtualClock().Advance(20 * 1000000);
        ASSERT_EQ(sample.LoadWaveFromMemory(&sound, file.data(), 1, int32_t(file.size())), 0);
        EXPECT_EQ(sample.Play(0), 0);
        platform::DefaultVirtualClock().Advance(20 * 1000000);
    }
    // The sample's image and the buffers' copy of the sound, twice over for the second
    // load, with room for the allocator's own.
    EXPECT_LE(StatusKb("VmHWM:") - start, 4 * 64 + 1024);
}

TEST(FuzzFindings, ASmallRle8FileDeclaring8192By8192IsRefusedBeforeAnySurfaceIsMade) {
    // 56 bytes: headers, no palette, an end-of-picture command. Each load made a 128 MiB
    // surface (and the fuzzer eight of them), and the game kept it.
    std::vector<uint8_t> file = {'B', 'M', 56,   0, 0, 0, 0,    0, 0, 0, 54, 0, 0, 0, 40, 0, 0,
                                 0,   0,   0x20, 0, 0, 0, 0x20, 0, 0, 1, 0,  8, 0, 1, 0,  0, 0};
    file.resize(54, 0);
    file.insert(file.end(), {0, 1});
    platform::ddraw::ResetDevice();
    NDX_Screen screen;
    ASSERT_EQ(screen.CreateDirectDraw(), 0);
    ASSERT_EQ(screen.CreateDisplay(0, Window(), 48, 40, 16), 0);
    int before = platform::ddraw::CountCalls(platform::ddraw::Op::CreateSurface);
    for (int32_t at : {0, 3, -5}) {
        NDX_Surface surface;
        EXPECT_EQ(surface.LoadBitmapFromMemory(&screen, MemoryVideoOrSystem, file.data(),
                                               uint32_t(file.size()), at, at, false),
                  LoadResult::FileTooLarge);
        EXPECT_EQ(surface.DDSurface, nullptr);
    }
    EXPECT_EQ(platform::ddraw::CountCalls(platform::ddraw::Op::CreateSurface), before);
}

}  // namespace
