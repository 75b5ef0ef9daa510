// A machine without a sound device: the game starts, says once that it plays silent, and plays
// exactly as it does with sound.
#include "game/engine_objects.h"
#include "platform/dsound/audio_select.h"
#include "tests/support/game_run.h"

namespace {

const char* const kPlay =
    "0 key SPACE down\n30 key SPACE up\n"
    "100 move 5 0\n120 down left\n140 up left\n"
    "2000 key 3 down\n2050 key 3 up\n2100 move 320 400\n2200 down left\n2220 up left\n"
    "4000 end\n";

TEST_F(GameRun, WithoutASoundDeviceTheGamePlaysSilentAndTheSame) {
    int reference_status;
    // The reference is played before the audio is switched off, so it runs with the usual sound
    // set-up.
    std::vector<FrameRecord> reference = RunInChild(kPlay, reference_status);
    ASSERT_EQ(reference_status, 0);

    platform::UseNoAudio();
    testing::internal::CaptureStderr();
    int status = Run(kPlay);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    // Comparing the whole output, not searching in it, also proves that the message comes once and
    // that nothing else is printed.
    EXPECT_EQ(err, "kvim3: sound: no sound device could be opened; playing silent\n");
    EXPECT_EQ(MainSound->DSound, nullptr);
    EXPECT_EQ(ShotSamples[0]->Play(0), SampleResult::NoSoundDevice);
    // Stops here on a different count, because the loop indexes both lists with the same i.
    ASSERT_EQ(frames_.size(), reference.size());
    for (size_t i = 0; i < frames_.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        ASSERT_TRUE(SameState(frames_[i].state, reference[i].state));
        ASSERT_EQ(frames_[i].digest, reference[i].digest);
    }
    // A score above zero shows that shots really hit, so the comparison covered more than an idle
    // game.
    EXPECT_GT(frames_.back().state.Score, 0);
}

}  // namespace
