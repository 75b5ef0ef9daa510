#include "tests/support/game_run.h"

#include "game/data_files.h"
#include "platform/host/host.h"

namespace fs = std::filesystem;

namespace {

// Replaces the linked data folder that holds the file (on Windows a copy of hard links) by a
// copy without it.
void DropFile(const fs::path& dir, const DataFile& file) {
    fs::path folder = *fs::path(file.Path).begin();
    fs::remove_all(dir / folder);
    fs::copy(fs::path(KVIM_DATA_DIR) / folder, dir / folder, fs::copy_options::recursive);
    fs::remove(dir / file.Path);
}

TEST_F(GameRun, MissingPictureStopsStartUpWithTheFileNamedAndAFailingStatus) {
    DropFile(dir_, DataFiles::BackgroundPic);
    testing::internal::CaptureStderr();
    int status = Run("1000 end\n");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(status, 0);
    EXPECT_TRUE(frames_.empty());
    EXPECT_NE(err.find(DataFiles::BackgroundPic.Path), std::string::npos) << err;
    EXPECT_NE(err.find("Error init application"), std::string::npos) << err;
}

TEST_F(GameRun, MissingSoundLeavesItSilentAndTheGameRuns) {
    DropFile(dir_, DataFiles::HitSample1);
    testing::internal::CaptureStderr();
    int status = Run("0 key SPACE down\n10 key SPACE up\n300 end\n");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_GE(frames_.back().t_ms, 300);
    // The game draws its own crosshair: the system pointer was hidden at start-up.
    EXPECT_FALSE(platform::DefaultNullHost().pointer_visible);
    EXPECT_NE(err.find(DataFiles::HitSample1.Path), std::string::npos) << err;
}

}  // namespace
