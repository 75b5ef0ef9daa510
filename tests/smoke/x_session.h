#pragma once
// A private X desktop for C++ tests that need a real window, from the same harness as the
// shell tests (x_desktop.sh serve): Xvfb with the openbox window manager. DISPLAY points at it
// while the session lives; the desktop goes when the session does, or when the test dies.
#include <sys/types.h>

#include <string>

class XSession {
public:
    // A desktop of the given size ("WIDTHxHEIGHT").
    explicit XSession(const std::string& size = "1024x768");
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Empty when the display is up, otherwise what went wrong.
    const std::string& Error() const { return error_; }

    // Gives the focus to the named window once it exists (x_desktop.sh activate).
    bool Activate(const std::string& window_name);

private:
    pid_t desktop_ = -1;
    int keep_open_ = -1;  // the desktop lasts until this pipe closes
    std::string previous_display_;
    std::string error_;
};

// Runs a command through the shell; true when it exits with 0.
bool RunCommand(const std::string& command);
