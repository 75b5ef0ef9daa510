// The stand-ins' file calls, on Linux and, as a Windows program under Wine, on Windows: what
// only Linux has (modes, FIFOs, devices, symbolic links, the umask) under #ifndef _WIN32.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/files.h"
#include "tests/support/data_folder.h"

namespace fs = std::filesystem;

namespace {

class InTempFolder : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ProcessUniqueName("kvim-files-");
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
    std::FILE* f = platform::OpenStream("sfx\\Die\\Die0.wav");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
#ifndef _WIN32
    // Windows' names ignore the letter case; Linux's do not.
    EXPECT_EQ(platform::OpenStream("sfx\\die\\die0.wav"), nullptr);
#endif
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

// What stands where a file is expected, and whether reading opens it. Opening must not wait
// for a writer (the alarm ends a hung test).
struct InPlaceCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool opens;
};

TEST_F(InTempFolder, OnlyRegularFilesOpenForReadingAndNothingWaits) {
    std::vector<InPlaceCase> cases = {
        {"regular file", [](const fs::path& p) { std::ofstream(p) << "x"; }, true},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, false},
    };
#ifndef _WIN32
    cases.insert(
        cases.end(),
        {
            {"link to a regular file in another folder",
             [](const fs::path& p) {
                 fs::create_directories("elsewhere");
                 std::ofstream("elsewhere/real") << "x";
                 fs::create_symlink(fs::absolute("elsewhere/real"), p);
             },
             true},
            {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false},
            {"link to a FIFO",
             [](const fs::path& p) {
                 ASSERT_EQ(::mkfifo("fifo", 0644), 0);
                 fs::create_symlink("fifo", p);
             },
             false},
            {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
             false},
            {"dangling link", [](const fs::path& p) { fs::create_symlink("nowhere", p); }, false},
        });
#endif
    for (const InPlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("gfx");
        fs::remove_all("elsewhere");
        fs::remove("fifo");
        fs::create_directory("gfx");
        c.make("gfx/cur.bmp");
#ifndef _WIN32
        ::alarm(20);
#endif
        std::FILE* f = platform::OpenStream("gfx\\cur.bmp");
#ifndef _WIN32
        ::alarm(0);
#endif
        EXPECT_EQ(f != nullptr, c.opens);
        if (f) std::fclose(f);
    }
}

std::vector<uint8_t> Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

void Put(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

const uint8_t kScore[4] = {0xAA, 0xBB, 0xCC, 0xDD};

// Opens with OPEN_ALWAYS, writes the score and closes; returns GetLastError() after the open,
// or -1 when it did not open.
int64_t WriteScore(const char* name) {
    HANDLE h = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return -1;
    DWORD error = GetLastError();
    DWORD written = 0;
    EXPECT_EQ(WriteFile(h, kScore, 4, &written, nullptr), 1);
    EXPECT_EQ(CloseHandle(h), 1);
    return error;
}

TEST_F(InTempFolder, OpenAlwaysWritesInPlaceAndSaysWhetherTheFileWasThere) {
    EXPECT_EQ(WriteScore("Frags.frg"), 0);
    EXPECT_EQ(Contents("Frags.frg"), (std::vector<uint8_t>{0xAA, 0xBB, 0xCC, 0xDD}));
#ifndef _WIN32
    // A new file has the usual mode: what the umask leaves of read and write for all.
    mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat made {};
    ASSERT_EQ(::stat("Frags.frg", &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0666u & ~mask);

    // The same file, not a new one: its mode, its other names and open handles on it stay.
    Put("Frags.frg", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    fs::permissions("Frags.frg",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat before {};
    ASSERT_EQ(::stat("Frags.frg", &before), 0);
#else
    Put("Frags.frg", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
#endif
    fs::create_hard_link("Frags.frg", "Other.frg");
    std::ifstream reader("Frags.frg", std::ios::binary);
    EXPECT_EQ(WriteScore("Frags.frg"), ERROR_ALREADY_EXISTS);
    const std::vector<uint8_t> written = {0xAA, 0xBB, 0xCC, 0xDD, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(Contents("Frags.frg"), written);
    EXPECT_EQ(Contents("Other.frg"), written);
    EXPECT_EQ(std::vector<uint8_t>((std::istreambuf_iterator<char>(reader)), {}), written);
#ifndef _WIN32
    struct stat after {};
    ASSERT_EQ(::stat("Frags.frg", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);

    // Links are followed, also to a file not made yet: it is made where the link points.
    fs::create_directories("keep/scores");
    fs::create_symlink("keep/scores/later.frg", "Later.frg");
    EXPECT_EQ(WriteScore("Later.frg"), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(fs::is_symlink("Later.frg"));
    EXPECT_EQ(Contents("keep/scores/later.frg").size(), 4u);
#else
    // Symbolic links need an administrator on Windows.
    fs::create_directories("keep/scores");
    EXPECT_EQ(WriteScore("keep\\scores\\later.frg"), 0);
#endif

    EXPECT_EQ(DeleteFileA("keep\\scores\\later.frg"), 1);
    EXPECT_FALSE(fs::exists("keep/scores/later.frg"));
    EXPECT_EQ(DeleteFileA("keep\\scores\\later.frg"), 0);
    EXPECT_EQ(platform::LastFileFault(), "No such file or directory");
}

TEST_F(InTempFolder, ANonRegularScoreFileIsNotOpenedAndNothingWaits) {
    fs::create_directory("Folder.frg");
    std::vector<const char*> names = {"Folder.frg"};
#ifndef _WIN32
    ASSERT_EQ(::mkfifo("Frags.frg", 0644), 0);
    fs::create_symlink("/dev/null", "Null.frg");
    names.insert(names.end(), {"Frags.frg", "Null.frg"});
#endif
    for (const char* name : names) {
#ifndef _WIN32
        ::alarm(20);
#endif
        EXPECT_EQ(WriteScore(name), -1) << name;
        EXPECT_EQ(platform::LastFileFault(), "not a regular file") << name;
#ifndef _WIN32
        ::alarm(0);
#endif
    }
#ifndef _WIN32
    EXPECT_TRUE(fs::is_fifo("Frags.frg"));
    EXPECT_TRUE(fs::is_symlink("Null.frg"));
#endif
    EXPECT_TRUE(fs::is_directory("Folder.frg"));
    // sfx and the names above, nothing made beside them
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), std::ptrdiff_t(names.size() + 1));
}

// Another program (a newer build's data put in place, a player tidying the folder) may delete
// a file the game holds open, or move it aside and put another in its place, as on Linux; the
// game goes on with what it opened.
TEST_F(InTempFolder, OpenFilesCanBeDeletedOrMovedAsideMeanwhile) {
    fs::create_directory("gfx");
    Put("gfx/cur.bmp", {1, 2, 3});
    Put("gfx/new.bmp", {4, 5, 6});
    std::FILE* reading = platform::OpenStream("gfx\\cur.bmp");
    ASSERT_NE(reading, nullptr);
    std::error_code error;
    fs::rename("gfx/cur.bmp", "gfx/old.bmp", error);
    EXPECT_FALSE(error) << error.message();
    fs::rename("gfx/new.bmp", "gfx/cur.bmp", error);
    EXPECT_FALSE(error) << error.message();
    uint8_t bytes[4] = {};
    EXPECT_EQ(std::fread(bytes, 1, 4, reading), 3u);
    EXPECT_EQ(bytes[0], 1);
    std::fclose(reading);
    EXPECT_EQ(Contents("gfx/cur.bmp"), (std::vector<uint8_t>{4, 5, 6}));

    HANDLE writing = CreateFileA("Frags.frg", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writing, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(fs::remove("Frags.frg", error)) << error.message();
    DWORD written = 0;
    EXPECT_EQ(WriteFile(writing, kScore, 4, &written, nullptr), 1);
    EXPECT_EQ(CloseHandle(writing), 1);
    EXPECT_FALSE(fs::exists("Frags.frg"));
}
