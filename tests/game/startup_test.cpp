#include "tests/support/game_run.h"

#include "platform/host/host.h"

namespace fs = std::filesystem;

namespace {

// Replaces a linked data folder by a copy without one file.
void DropFile(const fs::path& dir, const std::string& folder, const std::string& file) {
    fs::remove(dir / folder);
    fs::copy(fs::path(KVIM_DATA_DIR) / folder, dir / folder, fs::copy_options::recursive);
    fs::remove(dir / folder / file);
}

TEST_F(GameRun, MissingPictureStopsStartUpWithTheFileNamedAndAFailingStatus) {
    DropFile(dir_, "gfx", "fon.bmp");
    testing::internal::CaptureStderr();
    int status = Run("1000 end\n");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(status, 0);
    EXPECT_TRUE(frames_.empty());
    EXPECT_NE(err.find("gfx\\fon.bmp"), std::string::npos) << err;
    EXPECT_NE(err.find("Error init application"), std::string::npos) << err;
}

TEST_F(GameRun, MissingSoundLeavesItSilentAndTheGameRuns) {
    DropFile(dir_, "sfx", "Die/Die1.wav");
    testing::internal::CaptureStderr();
    int status = Run("0 key SPACE down\n10 key SPACE up\n300 end\n");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_GE(frames_.back().t_ms, 300);
    // The game draws its own crosshair: the system pointer was hidden at start-up.
    EXPECT_FALSE(platform::DefaultNullHost().pointer_visible);
    EXPECT_NE(err.find("sfx\\Die\\Die1.wav"), std::string::npos) << err;
}

}  // namespace
