// SDL's playback device, driven through its disk and dummy drivers.
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/sound/ndx_sample.h"
#include "engine/sound/ndx_sound.h"
#include "platform/dsound/audio_select.h"
#include "tests/sound/wav_builder.h"

namespace {

#ifdef _WIN32
// The C runtime's name for them; SDL reads the runtime's environment.
int setenv(const char* name, const char* value, int) { return _putenv_s(name, value); }
int unsetenv(const char* name) { return _putenv_s(name, ""); }
#endif

HWND Window() { return reinterpret_cast<HWND>(uintptr_t(0x1000)); }

class SdlAudioTest : public ::testing::Test {
protected:
    void UseDriver(const char* driver) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        platform::UseSdlAudio();
    }
    void TearDown() override {
        platform::UseCaptureAudio();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

// Plays a 0.1 s tone once and waits, in real time, until the device has played it through.
void PlayToneToTheEnd() {
    NDX_Sound sound;
    ASSERT_EQ(sound.Create(Window()), 0);
    NDX_Sample sample;
    std::vector<uint8_t> tone = wav::Pcm(1, 22050, 16, 2205);
    ASSERT_EQ(sample.LoadWaveFromMemory(&sound, tone.data(), 1, int32_t(tone.size())), 0);
    ASSERT_EQ(sample.Play(0), 0);
    EXPECT_EQ(sample.Play(0), SampleResult::NoIdleBuffer);
    DWORD status = DSBSTATUS_PLAYING;
    for (int i = 0; i < 1000 && status != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(sample.Buffers[0]->GetStatus(&status), DS_OK);
    }
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(sample.Play(0), 0);
}

TEST_F(SdlAudioTest, DiskDriverWritesTheMix) {
    std::string path = std::string(KVIM_BINARY_DIR) + "/sound_test_disk_audio.raw";
    std::remove(path.c_str());
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    UseDriver("disk");
    PlayToneToTheEnd();  // the device closes when its last buffer and object go

    std::vector<uint8_t> raw = wav::ReadFile(path);
    ASSERT_GE(raw.size(), 4410u * 4);  // at least the tone, 16-bit stereo
    std::vector<int16_t> mix(raw.size() / 2);
    std::memcpy(mix.data(), raw.data(), mix.size() * 2);
    EXPECT_GT(wav::PeakOf(mix), 10000);
}

TEST_F(SdlAudioTest, DummyDriverPlaysWithoutOutput) {
    UseDriver("dummy");
    PlayToneToTheEnd();
}

TEST_F(SdlAudioTest, NoAudioDeviceMeansNoSoundObject) {
    UseDriver("no-such-driver");
    NDX_Sound sound;
    EXPECT_EQ(sound.Create(Window()), SoundResult::NoDevice);
    NDX_Sample sample;
    EXPECT_EQ(sample.LoadWave(&sound, "sfx\\bah\\bah0.wav", 1), SampleResult::NoSoundDevice);
}

}  // namespace
