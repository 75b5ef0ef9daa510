#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/win32/files.h"

namespace fs = std::filesystem;

namespace {

class InTempFolder : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kvim-files-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "sfx" / "Die");
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    fs::path dir_, old_;
};

TEST_F(InTempFolder, BackslashPathsOpenWithTheirLetterCase) {
    std::ofstream("sfx/Die/Die0.wav") << "x";
    std::FILE* f = platform::OpenStream("sfx\\Die\\Die0.wav", "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(platform::OpenStream("sfx\\die\\die0.wav", "rb"), nullptr);
}

TEST_F(InTempFolder, OpenAlwaysCreatesAndNeverTruncates) {
    const uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::ofstream("Frags.frg", std::ios::binary).write(reinterpret_cast<const char*>(ten), 10);
    HANDLE h = CreateFileA("Frags.frg", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const uint8_t score[4] = {0xAA, 0xBB, 0xCC, 0xDD};
    DWORD written = 0;
    EXPECT_EQ(WriteFile(h, score, 4, &written, nullptr), 1);
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(CloseHandle(h), 1);
    std::ifstream in("Frags.frg", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xAA, 0xBB, 0xCC, 0xDD, 5, 6, 7, 8, 9, 10}));

    h = CreateFileA("New.frg", GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                    nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_EQ(fs::file_size("New.frg"), 0u);
}

TEST_F(InTempFolder, UnopenableFileGivesAnInvalidHandleAndWritesFail) {
    // A path through a regular file cannot be created, even by root.
    std::ofstream("plain") << "x";
    HANDLE h = CreateFileA("plain\\Frags.frg", GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    DWORD written = 7;
    EXPECT_EQ(WriteFile(h, "abcd", 4, &written, nullptr), 0);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(CloseHandle(h), 0);
}

}  // namespace
