// NDX_Sample over the capture device, whose buffers play in the virtual clock's time.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <io.h>
#endif

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/load_fault.h"
#include "engine/load_limits.h"
#include "engine/sound/ndx_sample.h"
#include "engine/sound/ndx_sound.h"
#include "platform/dsound/audio_select.h"
#include "platform/dsound/capture_audio.h"
#include "platform/dsound/sound_faults.h"
#include "platform/win32/clock.h"
#include "tests/sound/wav_builder.h"

namespace {

using platform::SoundCall;

HWND Window() { return reinterpret_cast<HWND>(uintptr_t(0x1000)); }

// 0.1 s of 16-bit mono at 22050 Hz: 4410 frames once mixed at 44100 Hz.
const std::vector<uint8_t> kTone = wav::Pcm(1, 22050, 16, 2205);

// Bytes 12 and 13 hold the block alignment, so they exist in both the 14-byte and the 16-byte
// format. The sound data is not empty, which leaves the alignment as the reason to refuse the
// image.
std::vector<uint8_t> WithoutBlockAlignment(size_t fmt_size) {
    std::vector<uint8_t> fmt = wav::Fmt(1, 22050, 16, fmt_size);
    fmt[12] = fmt[13] = 0;
    return wav::Riff({{"fmt ", fmt}, {"data", {1, 2, 3, 4}}});
}
// The length of kTone: 2205 frames at 22050 Hz.
constexpr int64_t kToneMs = 100;

// Gives each test a fresh NDX_Sound on the capture device. Time moves only when a test calls
// Advance, so a sound is still playing until the test says otherwise.
class SampleTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(sound.Create(Window()), 0); }
    // Selects the capture device again, so that the next test starts with it.
    void TearDown() override { platform::UseCaptureAudio(); }

    void Advance(int64_t ms) { platform::DefaultVirtualClock().Advance(ms * 1000000); }
    EngineResult Load(NDX_Sample& sample, int32_t count, const std::vector<uint8_t>& file = kTone) {
        return sample.LoadWaveFromMemory(&sound, file.data(), count, int32_t(file.size()));
    }

    // Samples keep a pointer to it in Sound. They are locals of the test bodies and so are
    // destroyed before the fixture.
    NDX_Sound sound;
};

TEST_F(SampleTest, CountBelowOneLoadsOneBuffer) {
    for (int32_t count : {0, -1, -100000, 1}) {
        SCOPED_TRACE(count);
        NDX_Sample sample;
        ASSERT_EQ(Load(sample, count), 0);
        EXPECT_EQ(sample.BufferCount, 1);
        EXPECT_NE(sample.Buffers[0], nullptr);
        // 2205 frames of 2 bytes; the count of buffers does not change it.
        EXPECT_EQ(sample.DataSize, 4410u);
    }
}

TEST_F(SampleTest, OneBufferIsNotRestartedWhileItSounds) {
    NDX_Sample sample;
    ASSERT_EQ(Load(sample, 1), 0);
    int32_t index = -1;
    EXPECT_EQ(sample.Play(0, &index), 0);
    EXPECT_EQ(index, 0);
    // One millisecond before the end the buffer is still busy, and exactly at the end it is idle
    // again.
    Advance(kToneMs - 1);
    index = -1;
    EXPECT_EQ(sample.Play(0, &index), SampleResult::NoIdleBuffer);
    // A failed Play leaves the caller's index untouched.
    EXPECT_EQ(index, -1);
    Advance(1);
    EXPECT_EQ(sample.Play(0, &index), 0);
    EXPECT_EQ(index, 0);
}

// Play takes the first idle buffer. No time passes between the calls, so those already started are
// still busy and the index goes up by one each time.
TEST_F(SampleTest, ThreeBuffersPlayInTurnThenNoneIsIdle) {
    NDX_Sample sample;
    ASSERT_EQ(Load(sample, 3), 0);
    for (int32_t expected : {0, 1, 2}) {
        int32_t index = -1;
        EXPECT_EQ(sample.Play(0, &index), 0);
        EXPECT_EQ(index, expected);
    }
    EXPECT_EQ(sample.Play(0), SampleResult::NoIdleBuffer);
    Advance(kToneMs);
    EXPECT_EQ(sample.Play(0), 0);
}

TEST_F(SampleTest, DuplicatesSoundTogetherAndSaturate) {
    // Full-scale square waves: two at once must clip at the limits, not wrap round.
    NDX_Sample sample;
    // The file is already at the mix rate, so no resampling changes the levels. Two sounds add up
    // to 60000 or -60000, which must come out as 32767 or -32768.
    ASSERT_EQ(Load(sample, 2, wav::Pcm(1, 44100, 16, 4410, 30000)), 0);
    auto& capture = platform::DefaultCaptureAudio();
    capture.StartRecording();
    ASSERT_EQ(sample.Play(0), 0);
    ASSERT_EQ(sample.Play(0), 0);
    Advance(kToneMs);
    const std::vector<int16_t>& out = capture.Recorded();
    // 4410 mono frames go to both channels. The clock advanced exactly their length, so no silent
    // frame is in the recording to upset the check of each value.
    ASSERT_EQ(out.size(), 4410u * 2);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_TRUE(out[i] == 32767 || out[i] == -32768) << i;
}

// The Play that meets a lost buffer restores and refills it but does not start it in the same
// call. With a single buffer the caller therefore sees NoIdleBuffer once, and the next Play
// succeeds.
TEST_F(SampleTest, LostBufferIsRestoredByOnePlayAndPlayedByTheNext) {
    NDX_Sample sample;
    ASSERT_EQ(Load(sample, 1), 0);
    auto& capture = platform::DefaultCaptureAudio();
    capture.StartRecording();
    platform::LoseSoundBuffers();
    EXPECT_EQ(sample.Play(0), SampleResult::NoIdleBuffer);
    int32_t index = -1;
    EXPECT_EQ(sample.Play(0, &index), 0);
    EXPECT_EQ(index, 0);
    Advance(kToneMs);
    // The refill from the sample's image is what sounds: a restore alone leaves silence.
    EXPECT_GT(wav::PeakOf(capture.Recorded()), 10000);
}

TEST_F(SampleTest, BufferThatCannotBeRestoredStaysOutOfUse) {
    NDX_Sample sample;
    ASSERT_EQ(Load(sample, 1), 0);
    platform::LoseSoundBuffers();
    // The fault hits one call only. The first Play fails to restore the buffer, the second
    // restores it without playing it, and the third plays it.
    platform::FailNextSoundCall(SoundCall::Restore, DSERR_BUFFERLOST);
    EXPECT_EQ(sample.Play(0), SampleResult::NoIdleBuffer);
    EXPECT_EQ(sample.Play(0), SampleResult::NoIdleBuffer);  // restored by this pass
    EXPECT_EQ(sample.Play(0), 0);
}

TEST_F(SampleTest, BufferWhoseStatusCannotBeReadIsNotTaken) {
    NDX_Sample sample;
    ASSERT_EQ(Load(sample, 2), 0);
    // Only the query for the first buffer fails; Play passes over that buffer and goes on to the
    // second instead of giving up.
    platform::FailNextSoundCall(SoundCall::GetStatus, DSERR_GENERIC);
    int32_t index = -1;
    EXPECT_EQ(sample.Play(0, &index), 0);
    EXPECT_EQ(index, 1);
}

// A failed load can still leave something to play. When duplication fails, the first buffer is
// already made and filled and stays in use; when filling fails, that buffer is not kept.
TEST_F(SampleTest, FailuresOfTheDeviceGiveTheirCodes) {
    struct Case {
        SoundCall call;
        EngineResult load;
        int32_t buffers_made;
    };
    const Case cases[] = {
        {SoundCall::CreateSoundBuffer, SampleResult::BufferNotCreated, 0},
        {SoundCall::Lock, SampleResult::BufferNotFilled, 0},
        {SoundCall::DuplicateSoundBuffer, SampleResult::BufferNotCreated, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.call));
        NDX_Sample sample;
        // Set before the load, so it strikes the first call of that kind made during it.
        platform::FailNextSoundCall(c.call, DSERR_GENERIC);
        EXPECT_EQ(Load(sample, 3), c.load);
        // BufferCount is the number asked for, not the number made, so code that walks Buffers has
        // to expect null entries.
        EXPECT_EQ(sample.BufferCount, 3);
        int32_t made = 0;
        for (int32_t i = 0; i < sample.BufferCount; ++i) made += sample.Buffers[i] != nullptr;
        EXPECT_EQ(made, c.buffers_made);
        // Play uses only the buffers that were made.
        EXPECT_EQ(sample.Play(0), made ? 0 : SampleResult::NoIdleBuffer);
    }
    NDX_Sample sample;
    ASSERT_EQ(Load(sample, 1), 0);
    // A device that refuses to play gives a code of its own, so the caller can tell it from all
    // buffers being busy.
    platform::FailNextSoundCall(SoundCall::Play, DSERR_GENERIC);
    EXPECT_EQ(sample.Play(0), SampleResult::PlayRefused);
}

// In this table 18 stands for an image without a usable format, 23 for one without sound data and
// 19 for a format that is refused. A bare RIFF header lacks both chunks and gives 23, while data
// without a format gives 18. An empty data chunk also gives 23, but one that declares 4410 bytes
// with none present is FileCut. The format claiming 4 GB still has its 16 bytes, so it is the
// absent data that counts.
TEST_F(SampleTest, ImagesWithoutPlayableContentsFailCleanly) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        EngineResult result;
    };
    const Case cases[] = {
        {"not RIFF", std::vector<uint8_t>(64, 'x'), 18},
        {"fmt of 13 bytes", wav::Riff({{"fmt ", wav::Fmt(1, 22050, 16, 13)}, {"data", {1, 2}}}),
         18},
        {"no data chunk", wav::Riff({{"fmt ", wav::Fmt(1, 22050, 16)}}), 23},
        {"no fmt chunk", wav::Riff({{"data", wav::Square(1, 22050, 16, 100)}}), 18},
        {"empty data", wav::Riff({{"fmt ", wav::Fmt(1, 22050, 16)}, {"data", {}}}), 23},
        {"only the RIFF header", wav::Riff({}), 23},
        {"data declared, file ends at its header",
         wav::Riff({{"fmt ", wav::Fmt(1, 22050, 16)}, {"data", {}, 4410}}), LoadResult::FileCut},
        {"fmt claiming 4 GB", wav::Riff({{"fmt ", wav::Fmt(1, 22050, 16), 0xFFFFFFFF}}), 23},
        {"sound data over the limit",
         wav::Riff({{"fmt ", wav::Fmt(1, 22050, 16)},
                    {"data", std::vector<uint8_t>(kLargestSoundBytes + 2)}}),
         LoadResult::FileTooLarge},
        {"zero channels", wav::Riff({{"fmt ", wav::Fmt(0, 22050, 16)}, {"data", {1, 2, 3, 4}}}),
         19},
        {"zero channels, 14-byte fmt",
         wav::Riff({{"fmt ", wav::Fmt(0, 22050, 16, 14)}, {"data", {1, 2, 3, 4}}}), 19},
        {"zero block alignment", WithoutBlockAlignment(16), 19},
        {"zero block alignment, 14-byte fmt", WithoutBlockAlignment(14), 19},
        {"24-bit", wav::Riff({{"fmt ", wav::Fmt(1, 22050, 24)}, {"data", {1, 2, 3, 4, 5, 6}}}), 19},
        {"float", wav::Riff({{"fmt ", wav::Fmt(1, 22050, 32, 18, 3)}, {"data", {1, 2, 3, 4}}}), 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NDX_Sample sample;
        EXPECT_EQ(Load(sample, 1, c.file), c.result);
        EXPECT_FALSE(LastLoadFault().empty());
        EXPECT_EQ(sample.Image, nullptr) << "a refused sound keeps its image";
        EXPECT_EQ(sample.Play(0), SampleResult::NoIdleBuffer);
    }
}

TEST_F(SampleTest, FourteenByteFormatLoadsAndSounds) {
    NDX_Sample sample;
    // Fourteen bytes end before the bits per sample, but the depth can still be worked out: a
    // block alignment of 2 over 2 channels is one byte, or 8 bits.
    ASSERT_EQ(Load(sample, 1,
                   wav::Riff({{"fmt ", wav::Fmt(2, 11025, 8, 14)},
                              {"data", wav::Square(2, 11025, 8, 1103)}})),
              0);
    auto& capture = platform::DefaultCaptureAudio();
    capture.StartRecording();
    ASSERT_EQ(sample.Play(0), 0);
    Advance(kToneMs);
    EXPECT_GT(wav::PeakOf(capture.Recorded()), 10000);
}

TEST_F(SampleTest, KeepsItsOwnCopyOfTheImage) {
    NDX_Sample sample;
    {
        std::vector<uint8_t> caller = kTone;
        ASSERT_EQ(sample.LoadWaveFromMemory(&sound, caller.data(), 1, int32_t(caller.size())), 0);
        // The caller's bytes are wiped and then freed, so a sample that still pointed at them
        // could not pass the checks below.
        std::fill(caller.begin(), caller.end(), 0);
    }
    // Format and Data point into the sample's own image, at the usual offsets: 12 + 8 = 20, and 20
    // + 16 + 8 = 44.
    EXPECT_EQ(sample.Format, sample.Image + 20);
    EXPECT_EQ(sample.Data, sample.Image + 44);
    // Refilling after a loss uses that copy.
    platform::LoseSoundBuffers();
    auto& capture = platform::DefaultCaptureAudio();
    capture.StartRecording();
    // This call only restores and refills the lost buffer, so its result is not checked; the next
    // one makes the sound.
    sample.Play(0);
    ASSERT_EQ(sample.Play(0), 0);
    Advance(kToneMs);
    EXPECT_GT(wav::PeakOf(capture.Recorded()), 10000);
}

TEST_F(SampleTest, LoadingAgainReplacesTheBuffers) {
    NDX_Sample sample;
    ASSERT_EQ(Load(sample, 3), 0);
    // One old buffer is sounding during the second load. The new single buffer must be idle
    // nevertheless.
    ASSERT_EQ(sample.Play(0), 0);
    ASSERT_EQ(Load(sample, 1, wav::Pcm(2, 44100, 16, 441)), 0);
    EXPECT_EQ(sample.BufferCount, 1);
    // 441 frames of 4 bytes, 1764 in all: the size of the new sound, not of the old one.
    EXPECT_EQ(sample.DataSize, 441u * 4);
    EXPECT_EQ(sample.Play(0), 0);
}

TEST_F(SampleTest, VolumeAttenuatesInHundredthsOfADecibel) {
    NDX_Sample sample;
    ASSERT_EQ(Load(sample, 1, wav::Pcm(1, 44100, 16, 4410, 20000)), 0);
    auto& capture = platform::DefaultCaptureAudio();
    capture.StartRecording();
    ASSERT_EQ(sample.Play(-600), 0);  // -6 dB: about half
    Advance(kToneMs);
    // A hundredth of a decibel gives 100 * 20 = 2000 as the divisor for an amplitude. For -600 the
    // factor is 0.501, so 20000 becomes about 10024; the tolerance of 1 is for rounding.
    EXPECT_NEAR(wav::PeakOf(capture.Recorded()), 20000 * std::pow(10.0, -600 / 2000.0), 1);
}

TEST_F(SampleTest, MissingFileIsNotOpenedAndLaterPlaysFindNoIdleBuffer) {
    NDX_Sample sample;
    EXPECT_EQ(sample.LoadWave(&sound, "no\\such\\file.wav", 1), LoadResult::FileNotOpened);
    // Sound is set even though the load failed. That is why Play answers NoIdleBuffer here, and
    // not NoSoundDevice as a sample that was never loaded does.
    EXPECT_EQ(sample.Sound, &sound);
    EXPECT_EQ(sample.Play(0), SampleResult::NoIdleBuffer);
}

// Meant for comparing two counts, not for its absolute value: on Linux, listing the directory
// takes a descriptor itself, which is counted on both occasions.
int OpenDescriptors() {
    int n = 0;
#ifdef _WIN32
    // The C runtime's descriptors, which the file calls use on Windows.
    for (int fd = 0; fd < 2048; ++fd) n += _get_osfhandle(fd) != -1;
#else
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++n;
    }
#endif
    return n;
}

TEST_F(SampleTest, LoadsFilesByWindowsPathsAndClosesThem) {
    std::string dir = std::string(KVIM_BINARY_DIR) + "/sound_test_files/sfx";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(wav::WriteFile(dir + "/tone.wav", kTone));
    ASSERT_TRUE(wav::WriteFile(dir + "/text.wav", std::vector<uint8_t>(100, 'x')));
    // Mixes both separators on purpose: the files were written under a path with forward slashes,
    // and the loader has to find them through the backslashes as well.
    std::string windows_dir = std::string(KVIM_BINARY_DIR) + "/sound_test_files\\sfx\\";
    int open_before = OpenDescriptors();
    NDX_Sample sample;
    EXPECT_EQ(sample.LoadWave(&sound, (windows_dir + "tone.wav").c_str(), 2), 0);
    EXPECT_EQ(sample.DataSize, 4410u);
    EXPECT_EQ(sample.Play(0), 0);
    NDX_Sample text;
    EXPECT_EQ(text.LoadWave(&sound, (windows_dir + "text.wav").c_str(), 1), SampleResult::NotAWave);
    // Both samples still exist here, so the files must have been closed by the loads themselves,
    // the refused one included, and not by a destructor.
    EXPECT_EQ(OpenDescriptors(), open_before);
}

TEST(SoundDevice, WithoutADeviceEverythingAnswersNoSoundDevice) {
    platform::UseNoAudio();
    NDX_Sound sound;
    EXPECT_EQ(sound.Create(Window()), SoundResult::NoDevice);
    EXPECT_EQ(sound.DSound, nullptr);
    NDX_Sample sample;
    EXPECT_EQ(sample.LoadWave(&sound, "sfx\\bah\\bah0.wav", 1), SampleResult::NoSoundDevice);
    EXPECT_EQ(sample.LoadWaveFromMemory(&sound, kTone.data(), 1, int32_t(kTone.size())),
              SampleResult::NoSoundDevice);
    EXPECT_EQ(sample.Play(0), SampleResult::NoSoundDevice);
    // Without a load there is no Sound to ask, and Play has to answer without relying on one.
    NDX_Sample never_loaded;
    EXPECT_EQ(never_loaded.Play(0), SampleResult::NoSoundDevice);
    // A plain test has no TearDown to do this, and later tests need the capture device.
    platform::UseCaptureAudio();
}

// A refusal after the device was made must not leave it half set up: DSound is null again, and
// Create can be called once more on the same object. The fault is used up by the first call, so
// the second succeeds.
TEST(SoundDevice, RefusedCooperativeLevelIsReportedAndLeavesNoDevice) {
    platform::FailNextSoundCall(SoundCall::SetCooperativeLevel, DSERR_GENERIC);
    NDX_Sound sound;
    EXPECT_EQ(sound.Create(Window()), SoundResult::CooperativeLevelRefused);
    EXPECT_EQ(sound.DSound, nullptr);
    EXPECT_EQ(sound.Create(Window()), 0);
    EXPECT_NE(sound.DSound, nullptr);
}

}  // namespace
