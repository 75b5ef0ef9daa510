// The game run in a folder it may not write: saving the score on the result screen writes no
// score file, changes nothing in the folder, and the game goes on. The same run in a writable
// folder does write the file, so the save really was asked for.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {

// A game to its end, the score saved on the result screen, then a new game.
const char* const kSaveAndGoOn =
    "0 key SPACE down\n30 key SPACE up\n"
    "100 move 5 0\n120 down left\n140 up left\n"
    "90500 key RETURN down\n90600 key RETURN up\n"
    "91000 key SPACE down\n91100 key SPACE up\n92000 end\n";

// Every entry under the folder (links not followed) with its kind, size and times.
std::string Listing(const fs::path& dir) {
    std::ostringstream out;
    struct stat folder {};
    ::lstat(dir.c_str(), &folder);
    out << ". " << folder.st_mode << " " << folder.st_mtim.tv_sec << "." << folder.st_mtim.tv_nsec
        << "\n";
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        struct stat s {};
        ::lstat(entry.path().c_str(), &s);
        out << fs::relative(entry.path(), dir).string() << " " << s.st_mode << " " << s.st_size
            << " " << s.st_mtim.tv_sec << "." << s.st_mtim.tv_nsec << "\n";
    }
    return out.str();
}

TEST_F(GameRun, AReadOnlyFolderGetsNoScoreFileAndNothingElseChanges) {
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    const std::string before = Listing(dir_);

    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        // The superuser writes anywhere: the game runs as an unprivileged user instead.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(20);
        int status = Run(kSaveAndGoOn);
        bool result_seen = false;
        for (const FrameRecord& f : frames_) result_seen = result_seen || f.state.GameOver;
        bool went_on = !frames_.empty() && !frames_.back().state.Paused;
        ::_exit(status != 0 ? 10 : !result_seen ? 11 : !went_on ? 12 : 0);
    }
    int wait_status = 0;
    ASSERT_EQ(::waitpid(child, &wait_status, 0), child);
    ASSERT_TRUE(WIFEXITED(wait_status));
    EXPECT_EQ(WEXITSTATUS(wait_status), 0)
        << "20: cannot become unprivileged, 10: failed, 11: no result screen, 12: did not go on";
    EXPECT_FALSE(fs::exists(dir_ / "Frags.frg"));
    EXPECT_EQ(Listing(dir_), before);

    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(Run(kSaveAndGoOn), 0);
    std::ifstream score(dir_ / "Frags.frg", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(score)), {});
    EXPECT_EQ(bytes.size(), 4u);
}

}  // namespace
