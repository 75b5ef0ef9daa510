#pragma once
// A private X display for tests that need a real window: Xvfb with the openbox window
// manager (without one, a desktop-full-screen window gets wrong coordinates). DISPLAY points
// at it while the session lives.
#include <string>
#include <sys/types.h>

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Empty when the display is up, otherwise what went wrong.
    const std::string& Error() const { return error_; }

private:
    pid_t server_ = -1;
    pid_t window_manager_ = -1;
    std::string previous_display_;
    std::string error_;
};

// Runs a command through the shell; true when it exits with 0.
bool RunCommand(const std::string& command);
