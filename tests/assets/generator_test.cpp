// The generator program: every file of the game's list and no other, the same bytes on every
// run, and a clear failure that names the file when the output cannot be written.
#include <gtest/gtest.h>

#include <algorithm>

#include "asset_set.h"
#include "asset_test_util.h"
#include "game/data_files.h"

namespace {

TEST(Generator, WritesEveryListedFileTheSameOnEveryRun) {
    const auto dir = asset_test::TempFolder("again");
    int status = -1;
    asset_test::Run("'" + asset_test::Generator().string() + "' '" + dir.string() + "'", &status);
    ASSERT_EQ(status, 0);
    const std::vector<assetgen::Asset> assets = assetgen::AssetSet();
    std::vector<std::string> made, listed;
    for (const assetgen::Asset& asset : assets) made.push_back(asset.path);
    for (const DataFile& file : DataFiles::All) listed.push_back(file.Path);
    std::sort(made.begin(), made.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(made, listed);
    for (const assetgen::Asset& asset : assets) {
        SCOPED_TRACE(asset.path);
        const std::vector<uint8_t> first = asset_test::ReadFile(asset_test::DataDir() / asset.path);
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(first == asset_test::ReadFile(dir / asset.path));
    }
    std::filesystem::remove_all(dir);
}

TEST(Generator, AnUnwritableFolderFailsNamingIt) {
    const auto dir = asset_test::TempFolder("blocked");
    const auto folder = dir / std::filesystem::path(DataFiles::CursorPic.Path).parent_path();
    asset_test::WriteFile(folder, {1, 2, 3});  // a file where a folder must go
    int status = 0;
    const std::vector<uint8_t> out = asset_test::Run(
        "'" + asset_test::Generator().string() + "' '" + dir.string() + "' 2>&1", &status);
    EXPECT_EQ(status, 1);
    const std::string message(out.begin(), out.end());
    EXPECT_NE(message.find(folder.string()), std::string::npos) << message;
    std::filesystem::remove_all(dir);
}

TEST(Generator, RefusesAMissingArgument) {
    int status = 0;
    asset_test::Run("'" + asset_test::Generator().string() + "' 2>/dev/null", &status);
    EXPECT_EQ(status, 2);
}

}  // namespace
