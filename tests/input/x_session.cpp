/*
 * Brings up the X server, points DISPLAY at it, then starts the window manager and polls until it
 * answers. DISPLAY has to be set before openbox and xdotool start, because they inherit the
 * environment. A failed step leaves its message in error_, and the destructor stops whatever was
 * started, window manager first.
 */
#include "tests/input/x_session.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace {
// argv points into the strings of args, which is taken by value and so outlives the spawn call.
pid_t Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

void Stop(pid_t& pid) {
    // A pid of -1 must not reach kill, which would then signal every process it may.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}
}  // namespace

XSession::XSession() {
    // Xvfb picks a free display number and writes it into the pipe.
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "cannot make a pipe for Xvfb";
        return;
    }
    server_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                     "-nolisten", "tcp"});
    // While this copy of the write end is open, the read below would never see end of file if Xvfb
    // exits without writing a number.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (server_ < 0 || number.empty()) {
        error_ = "Xvfb did not start (is the xvfb package installed?)";
        return;
    }
    if (const char* display = std::getenv("DISPLAY")) previous_display_ = display;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    window_manager_ = Spawn({"openbox", "--sm-disable"});
    // A window mapped before the window manager runs may never be managed; wait until it
    // announces its desktops.
    for (int attempt = 0; window_manager_ > 0 && attempt < 100; ++attempt) {
        // Up to 100 tries with 0.1 s between them, so about ten seconds before giving up.
        if (RunCommand("xdotool get_desktop >/dev/null 2>&1")) return;
        usleep(100000);
    }
    error_ = "openbox did not start (are the openbox and xdotool packages installed?)";
}

XSession::~XSession() {
    Stop(window_manager_);
    Stop(server_);
    if (previous_display_.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", previous_display_.c_str(), 1);
}

bool RunCommand(const std::string& command) { return std::system(command.c_str()) == 0; }
