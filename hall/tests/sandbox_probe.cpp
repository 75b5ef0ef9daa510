// hall_sandbox_probe HALL_PID ACTION: confines itself as the verifier does, with short CPU and
// memory bounds, then tries ACTION and reports what it could on descriptor 3. The sandbox
// test runs it under the hall's sandbox for each thing the confinement forbids.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "hall/confine.h"
#include "hall/playback_report.h"
#include "hall_probe_bounds.h"

namespace {

void Report(const std::string& text) {
    if (write(3, text.data(), text.size()) < 0) _exit(3);
}

void OutOfMemory() { _exit(hall::kOutOfMemory); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    hall::Confine(pid_t(std::atoll(argv[1])), kProbeBounds);
    std::set_new_handler(OutOfMemory);
    const std::string action = argv[2];
    const char* path = argv[3];  // a file to create, or to read
    if (action == "nothing") {
        Report("ok");
    } else if (action == "read-file") {
        int fd = open(path, O_RDONLY);
        char c;
        Report(fd >= 0 && read(fd, &c, 1) == 1 ? "read" : "unread");
    } else if (action == "write-file") {
        int fd = open(path, O_WRONLY | O_CREAT, 0644);
        Report(fd >= 0 ? "wrote" : "refused");
    } else if (action == "append-file") {
        int fd = open(path, O_RDWR | O_APPEND);
        Report(fd >= 0 ? "opened" : "refused");
    } else if (action == "socket") {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        Report(fd >= 0 ? "socket" : "refused");
    } else if (action == "fork") {
        pid_t pid = fork();
        if (pid == 0) _exit(0);
        Report(pid > 0 ? "forked" : "refused");
    } else if (action == "exec") {
        execl("/bin/true", "true", nullptr);
        Report("refused");
    } else if (action == "kill-hall") {
        Report(kill(getppid(), SIGTERM) == 0 ? "killed" : "refused");
    } else if (action == "allocate") {
        std::vector<char*> blocks;
        for (;;) {
            char* block = new char[16 << 20];
            std::memset(block, 1, 16 << 20);
            blocks.push_back(block);
        }
    } else if (action == "spin") {
        volatile uint64_t turns = 0;
        for (;;) turns = turns + 1;
    } else if (action == "sleep") {
        for (;;) pause();
    } else if (action == "descriptors") {
        // What it inherited: descriptors 0 to 3, and the environment.
        std::string seen;
        DIR* dir = opendir("/proc/self/fd");
        for (dirent* e; (e = readdir(dir));)
            if (e->d_name[0] != '.' && std::atoi(e->d_name) != dirfd(dir))
                seen += std::string(e->d_name) + " ";
        extern char** environ;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "ASAN_OPTIONS=", 13) && std::strncmp(*e, "UBSAN_OPTIONS=", 14))
                seen += std::string("env:") + *e + " ";
        Report(seen);
    }
    return 0;
}
