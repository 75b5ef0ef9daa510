#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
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
    f = platform::OpenStream("sfx\\die\\die0.wav");
#ifdef _WIN32
    // Windows' file names ignore the letter case.
    EXPECT_NE(f, nullptr);
#else
    EXPECT_EQ(f, nullptr);
#endif
    if (f) std::fclose(f);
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
    const char* opened = "gfx\\cur.bmp";
};

// Ends the test process if opening hangs (on Windows, CTest's time limit does).
void HangGuard(unsigned seconds) {
#ifndef _WIN32
    ::alarm(seconds);
#else
    (void)seconds;
#endif
}

TEST_F(InTempFolder, OnlyRegularFilesOpenForReadingAndNothingWaits) {
    const std::vector<InPlaceCase> cases = {
        {"regular file", [](const fs::path& p) { std::ofstream(p) << "x"; }, true},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, false},
#ifdef _WIN32
        {"a device's name", [](const fs::path&) {}, false, "NUL"},
#else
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
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, false},
        {"dangling link", [](const fs::path& p) { fs::create_symlink("nowhere", p); }, false},
#endif
    };
    for (const InPlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("gfx");
        fs::remove_all("elsewhere");
        fs::remove("fifo");
        fs::create_directory("gfx");
        c.make("gfx/cur.bmp");
        HangGuard(20);
        std::FILE* f = platform::OpenStream(c.opened);
        HangGuard(0);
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

TEST_F(InTempFolder, OverwritingTheStartKeepsTheRestTheModeAndFollowsLinks) {
    EXPECT_EQ(platform::OverwriteFileStart("Frags.frg", kScore, 4), "");
    EXPECT_EQ(Contents("Frags.frg"), (std::vector<uint8_t>{0xAA, 0xBB, 0xCC, 0xDD}));

    Put("Frags.frg", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
#ifndef _WIN32
    fs::permissions("Frags.frg",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    EXPECT_EQ(platform::OverwriteFileStart("Frags.frg", kScore, 4), "");
    EXPECT_EQ(Contents("Frags.frg"),
              (std::vector<uint8_t>{0xAA, 0xBB, 0xCC, 0xDD, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 2);  // sfx and Frags.frg
#ifndef _WIN32
    // Windows has no mode bits to keep, and its links need an administrator to make.
    EXPECT_EQ(fs::status("Frags.frg").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A link (relative, through a second link) to a file kept in another folder: the target
    // is written, the links stay links, and nothing is left behind in either folder.
    fs::create_directories("keep/scores");
    Put("keep/scores/mine.frg", {9, 9});
    fs::create_symlink("scores/mine.frg", "keep/link.frg");
    fs::create_symlink("keep/link.frg", "Linked.frg");
    EXPECT_EQ(platform::OverwriteFileStart("Linked.frg", kScore, 4), "");
    EXPECT_TRUE(fs::is_symlink("Linked.frg"));
    EXPECT_TRUE(fs::is_symlink("keep/link.frg"));
    EXPECT_EQ(Contents("keep/scores/mine.frg"), (std::vector<uint8_t>{0xAA, 0xBB, 0xCC, 0xDD}));
    EXPECT_EQ(std::distance(fs::directory_iterator("keep/scores"), {}), 1);

    // A link to a file not made yet: the file is made where the link points.
    fs::create_symlink("keep/scores/later.frg", "Later.frg");
    EXPECT_EQ(platform::OverwriteFileStart("Later.frg", kScore, 4), "");
    EXPECT_EQ(Contents("keep/scores/later.frg").size(), 4u);
#endif
}

TEST_F(InTempFolder, ANonRegularScoreFileIsNotWrittenAndNothingWaits) {
    fs::create_directory("Folder.frg");
#ifdef _WIN32
    const char* const names[] = {"NUL", "Folder.frg"};
#else
    ASSERT_EQ(::mkfifo("Frags.frg", 0644), 0);
    fs::create_symlink("/dev/null", "Null.frg");
    const char* const names[] = {"Frags.frg", "Null.frg", "Folder.frg"};
#endif
    for (const char* name : names) {
        HangGuard(20);
        EXPECT_EQ(platform::OverwriteFileStart(name, kScore, 4), "not a regular file") << name;
        EXPECT_EQ(CreateFileA(name, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr),
                  INVALID_HANDLE_VALUE)
            << name;
        HangGuard(0);
    }
#ifdef _WIN32
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 2);  // sfx and the folder
#else
    EXPECT_TRUE(fs::is_fifo("Frags.frg"));
    EXPECT_TRUE(fs::is_symlink("Null.frg"));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 4);  // sfx, the three above
#endif
}

#ifndef _WIN32
// Writes in a child process whose files may grow to `limit` bytes, as on a full disk; returns
// the failure it reported ("" when written).
std::string OverwriteWithFileSizeLimit(const char* name, rlim_t limit) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        std::string failure = platform::OverwriteFileStart(name, kScore, 4);
        ssize_t ignored = ::write(fds[1], failure.data(), failure.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string failure;
    char chunk[256];
    for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;)
        failure.append(chunk, size_t(n));
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    return failure;
}

TEST_F(InTempFolder, AWriteThatCannotCompleteLeavesTheFileAsItWas) {
    // A new file: none is left, not even an empty one.
    EXPECT_NE(OverwriteWithFileSizeLimit("Frags.frg", 2).find("cannot write"), std::string::npos);
    EXPECT_FALSE(fs::exists("Frags.frg"));

    // An existing file whose copy runs out of room after the score: the old bytes stay.
    Put("Frags.frg", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_NE(OverwriteWithFileSizeLimit("Frags.frg", 6).find("cannot copy"), std::string::npos);
    EXPECT_EQ(Contents("Frags.frg"), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 2);  // sfx and Frags.frg

    // With room, the same write goes through.
    EXPECT_EQ(OverwriteWithFileSizeLimit("Frags.frg", 10), "");
    EXPECT_EQ(Contents("Frags.frg"),
              (std::vector<uint8_t>{0xAA, 0xBB, 0xCC, 0xDD, 5, 6, 7, 8, 9, 10}));
}
#else
TEST_F(InTempFolder, AScoreFileHeldOpenElsewhereStaysAsItWas) {
    // A file another program has open cannot be replaced on Windows: the write fails, says
    // so, and leaves nothing beside it.
    Put("Frags.frg", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    std::FILE* held = std::fopen("Frags.frg", "rb");
    ASSERT_NE(held, nullptr);
    EXPECT_NE(platform::OverwriteFileStart("Frags.frg", kScore, 4).find("cannot replace it"),
              std::string::npos);
    std::fclose(held);
    EXPECT_EQ(Contents("Frags.frg"), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 2);  // sfx and Frags.frg

    EXPECT_EQ(platform::OverwriteFileStart("Frags.frg", kScore, 4), "");
    EXPECT_EQ(Contents("Frags.frg"),
              (std::vector<uint8_t>{0xAA, 0xBB, 0xCC, 0xDD, 5, 6, 7, 8, 9, 10}));
}
#endif
