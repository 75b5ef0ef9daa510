/*
 * Starts the desktop script as a child process and ties its life to a pipe. The constructor blocks
 * until the script writes the display name on its standard output, then points DISPLAY there; the
 * destructor closes the pipe, waits for the script and puts DISPLAY back. A failed start is
 * reported through error_, not thrown.
 */
#include "tests/smoke/x_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace {
const std::string kDesktop = std::string(KVIM_SOURCE_DIR) + "/tests/smoke/x_desktop.sh";
}  // namespace

XSession::XSession(const std::string& size) {
    // Close-on-exec, so that no other program the test starts holds the desktop open.
    int to_desktop[2], from_desktop[2];
    if (pipe2(to_desktop, O_CLOEXEC) != 0 || pipe2(from_desktop, O_CLOEXEC) != 0) {
        error_ = "cannot make pipes for the desktop";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 lose close-on-exec, so the script keeps just these two ends.
    posix_spawn_file_actions_adddup2(&actions, to_desktop[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_desktop[1], 1);
    std::string script = kDesktop, screen = size;
    char bash[] = "bash", serve[] = "serve";
    char* argv[] = {bash, script.data(), serve, screen.data(), nullptr};
    if (posix_spawnp(&desktop_, "bash", &actions, nullptr, argv, environ) != 0) desktop_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copies of the child's ends. With the write end still open here, the
    // read below would never see end of file if the script died.
    close(to_desktop[0]);
    close(from_desktop[1]);
    keep_open_ = to_desktop[1];
    // The harness prints the display once the window manager runs (or fails and says why on
    // stderr).
    std::string display;
    char c;
    while (read(from_desktop[0], &c, 1) == 1 && c != '\n') display += c;
    close(from_desktop[0]);
    if (desktop_ < 0 || display.empty()) {
        error_ = "the X desktop did not start (are xvfb, openbox and xdotool installed?)";
        return;
    }
    if (const char* previous = std::getenv("DISPLAY")) previous_display_ = previous;
    setenv("DISPLAY", display.c_str(), 1);
}

XSession::~XSession() {
    if (keep_open_ >= 0) close(keep_open_);
    // This comes after the close: the script waits on that pipe, so the other order could block
    // for good.
    if (desktop_ > 0) waitpid(desktop_, nullptr, 0);
    if (previous_display_.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", previous_display_.c_str(), 1);
}

bool XSession::Activate(const std::string& window_name) {
    return RunCommand("bash '" + kDesktop + "' activate '" + window_name + "'");
}

bool RunCommand(const std::string& command) { return std::system(command.c_str()) == 0; }
