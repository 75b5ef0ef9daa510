// The program started where there is no display: one clear line on stderr, a failing exit
// status, and nothing written in the folder.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "game/data_files.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(NoDisplay, TheProgramSaysSoInOneLineAndFails) {
    fs::path program = fs::path(KVIM_BINARY_DIR) / "game" / "kvim3";
    ASSERT_TRUE(fs::exists(program)) << program;
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("kvim-nodisplay-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const char* entry : DataFiles::Entries)
        fs::create_symlink(fs::path(KVIM_DATA_DIR) / entry, dir / entry);

    struct Case {
        const char* name;
        const char* display;  // "" leaves DISPLAY unset
    } cases[] = {{"no DISPLAY", ""}, {"DISPLAY names no server", "DISPLAY=:65001"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both display variables and the driver choice are removed, and the runtime folder points
        // nowhere, so no Wayland socket is found by its default name either. An assignment in
        // c.display comes after the removals and so takes effect; an empty one adds nothing. The
        // redirections are relative, so both outputs land in the scratch folder and are
        // overwritten by the second case.
        std::string command = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                              "-u SDL_VIDEODRIVER XDG_RUNTIME_DIR=/nonexistent " + c.display +
                              " '" + program.string() + "' >out.txt 2>err.txt";
        int status = std::system(command.c_str());
        // The exit status is meaningful only after a normal exit, so a command ended by a signal
        // stops the test here.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        std::string err = Text(dir / "err.txt");
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.rfind("kvim3: ", 0), 0u) << err;
        EXPECT_NE(err.find("display"), std::string::npos) << err;
        EXPECT_EQ(Text(dir / "out.txt"), "");
        EXPECT_FALSE(fs::exists(dir / "Frags.frg"));
    }
    fs::remove_all(dir);
}

}  // namespace
