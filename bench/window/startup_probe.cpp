// Start-up of the game in a real window: from just before the game's process is started to
// the moment its menu shows on the X screen. The screen is read by the X server itself
// (XGetImage of the rectangle where the menu's magenta title appears), so what is timed is
// what a player sees, not what the game believes it presented.
// Usage: kvim3-window-startup GAME X Y WIDTH HEIGHT [RUNS]
//   The game starts in the current folder, which holds its data. Prints one line per run and
//   "FIGURE window_startup_ms <median>".
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The menu's title is drawn in pure magenta; nothing else on the start-up screens is.
bool ShowsMagenta(Display* display, Window root, int x, int y, int w, int h) {
    XImage* image = XGetImage(display, root, x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!image) return false;
    bool found = false;
    for (int row = 0; row < h && !found; ++row) {
        for (int col = 0; col < w && !found; ++col) {
            unsigned long p = XGetPixel(image, col, row);
            unsigned r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            found = r >= 0xF0 && g <= 0x10 && b >= 0xF0;
        }
    }
    XDestroyImage(image);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s GAME X Y WIDTH HEIGHT [RUNS]\n", argv[0]);
        return 2;
    }
    const char* game = argv[1];
    int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    int w = std::atoi(argv[4]), h = std::atoi(argv[5]);
    int runs = argc > 6 ? std::atoi(argv[6]) : 5;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "kvim3-window-startup: cannot open the X display\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        for (int i = 0; i < 500 && ShowsMagenta(display, root, x, y, w, h); ++i) usleep(10000);
        double start = NowMs();
        pid_t pid = fork();
        if (pid == 0) {
            execl(game, game, static_cast<char*>(nullptr));
            _exit(127);
        }
        double shown = -1;
        while (NowMs() - start < 10000) {
            if (ShowsMagenta(display, root, x, y, w, h)) {
                shown = NowMs() - start;
                break;
            }
            usleep(1000);
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        if (shown < 0) {
            std::fprintf(stderr, "kvim3-window-startup: the menu never showed\n");
            return 1;
        }
        std::printf("run %d: menu shown after %.1f ms\n", run + 1, shown);
        times.push_back(shown);
        usleep(300000);
    }
    std::sort(times.begin(), times.end());
    std::printf("FIGURE window_startup_ms %.1f\n", times[times.size() / 2]);
    XCloseDisplay(display);
    return 0;
}
