// Inputs the fuzzers found to fault, kept as they were found. Each is loaded and used the way
// its fuzz target does; the sanitizer build checks that nothing undefined happens on the way.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/sound/ndx_sample.h"
#include "engine/sound/ndx_sound.h"
#include "platform/dsound/capture_audio.h"
#include "platform/win32/clock.h"

namespace {

HWND Window() { return reinterpret_cast<HWND>(uintptr_t(0x1234)); }

TEST(FuzzFindings, FourFramesAtAHighRateResampleToNothingAndPlayAsSilence) {
    // 8-bit mono at 185839 Hz; the data chunk claims 0x80A080A4 bytes and holds four: they
    // convert to no frames at the mixing rate (the copy of none once went through a null
    // pointer).
    const std::vector<uint8_t> file = {
        'R', 'I', 'F', 'F', 0xc8, 0x0e, 0x00, 0x00, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
        0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0xef, 0xd5, 0x02, 0x00, 0x11, 0x2b,
        0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 'd', 'a', 't', 'a', 0xa4, 0x80, 0x80, 0xa0,
        0x80, 0x80, 0x80, 0x80};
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

}  // namespace
