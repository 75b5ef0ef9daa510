/*
 * Starts a program as a child process, feeds it the input and collects its answer while enforcing
 * the outer bounds. The input goes into an in-memory file that becomes descriptor 0, and the
 * answer comes back through a pipe from descriptor 3. RunInSandbox then alternates between reading
 * the pipe, checking whether the child has ended and checking the bounds. It returns only after
 * the child has been reaped, so no zombie is left behind. Failures before the child runs come back
 * through NotStarted.
 */
#include "hall/sandbox.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "hall/hall_limits.h"

namespace hall {
namespace {

// How often the hall looks at the child while it waits for its answer.
constexpr int kWatchMs = 50;

// A descriptor closed when it goes; kept above 3 so that the child's dup2 onto 0-3 never
// meets its own number (which would leave its close-on-exec flag).
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {
        if (fd_ >= 0 && fd_ < 10) {
            // When the duplication fails, fd_ becomes -1, which RunInSandbox finds by testing
            // get().
            int high = fcntl(fd_, F_DUPFD_CLOEXEC, 10);
            ::close(fd_);
            fd_ = high;
        }
    }
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// Writes everything, going on after partial writes and interruptions. The final rewind matters
// because the child's descriptor 0 shares this file offset: without it the child would start
// reading at the end.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return lseek(fd, 0, SEEK_SET) == 0;
}

// The second field of statm is the resident size in pages. If the file cannot be read the result
// is 0, which never exceeds a bound.
uint64_t ResidentBytes(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * uint64_t(sysconf(_SC_PAGESIZE));
}

// Only the sanitizer's options reach the child (so that a finding fails its run there too).
// Its leak check stays off there: it needs a process that traces the child, which the
// confinement forbids.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> env;
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    // ASAN_OPTIONS is looked up first, so when set it is env[0]; otherwise an entry of its own is
    // put in front. Appending places the leak setting after the options already given.
    if (kWatchResidentMemory) {
        if (env.empty() || env[0].rfind("ASAN_OPTIONS=", 0) != 0)
            env.insert(env.begin(), "ASAN_OPTIONS=detect_leaks=0");
        else
            env[0] += ":detect_leaks=0";
    }
    return env;
}

// Reads errno, so it must be called before another call can change it.
SandboxResult NotStarted(const std::string& why) {
    return {SandboxEnding::NotStarted, 0, why + ": " + std::strerror(errno)};
}

}  // namespace

SandboxResult RunInSandbox(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<uint8_t>& input, const std::atomic<bool>& stop,
                           const SandboxBounds& bounds) {
    Fd in(memfd_create("kvim3-hall-input", MFD_CLOEXEC));
    if (in.get() < 0 || !WriteAll(in.get(), input)) return NotStarted("input");
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return NotStarted("pipe");
    Fd answer(ends[0]), answer_end(ends[1]);
    Fd null(open("/dev/null", O_RDWR | O_CLOEXEC));
    if (answer.get() < 0 || answer_end.get() < 0 || null.get() < 0) return NotStarted("open");

    // The argv and envp pointers point into these strings, so neither vector may change once its
    // pointers are taken, and both must live until the spawn.
    std::vector<std::string> arg_text = {program, std::to_string(getpid())};
    arg_text.insert(arg_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : arg_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text = ChildEnvironment();
    std::vector<char*> envp;
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the new number, so 0, 1 and 3 survive the exec while the
    // high-numbered originals close.
    posix_spawn_file_actions_adddup2(&actions, in.get(), 0);
    posix_spawn_file_actions_adddup2(&actions, null.get(), 1);
    posix_spawn_file_actions_adddup2(&actions, answer_end.get(), 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Blocked and ignored signals are inherited through exec, so both are reset. The new session
    // keeps signals from the hall's terminal away from the child.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        // posix_spawn returns its error instead of setting errno, where NotStarted looks for it.
        errno = rc;
        return NotStarted(program);
    }
    in.Close();
    null.Close();
    // While the hall holds a write end the pipe never reports its end, and the last reading loop
    // would wait forever.
    answer_end.Close();

    SandboxResult result;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(bounds.wall_seconds);
    bool open = true;
    // Once the output is full, further bytes are read and dropped, so a talkative child does not
    // block on a full pipe. An interrupted read leaves the pipe open for another try.
    auto read_answer = [&] {
        char buffer[4096];
        ssize_t n = ::read(answer.get(), buffer, sizeof buffer);
        if (n > 0)
            result.output.append(buffer,
                                 std::min(size_t(n), kLargestVerdictBytes - result.output.size()));
        else if (n == 0 || errno != EINTR)
            open = false;
    };
    // Exited here means that the hall has not killed the child.
    SandboxEnding killed = SandboxEnding::Exited;
    int status = 0;
    for (;;) {
        if (open) {
            pollfd p{answer.get(), POLLIN, 0};
            if (poll(&p, 1, kWatchMs) > 0) read_answer();
        } else {
            usleep(kWatchMs * 1000);
        }
        // Checked before the bounds, so a child that ended by itself just past the deadline still
        // reports its own status. Until this call reaps it, its pid cannot be reused, so the kill
        // below cannot hit another process.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        // After a kill the loop only waits for the child to go; the first reason is kept.
        if (killed != SandboxEnding::Exited) continue;
        if (stop.load())
            killed = SandboxEnding::Stopped;
        else if (std::chrono::steady_clock::now() > deadline)
            killed = SandboxEnding::WallTime;
        else if (kWatchResidentMemory && ResidentBytes(pid) > bounds.memory_bytes)
            killed = SandboxEnding::Memory;
        if (killed != SandboxEnding::Exited) kill(pid, SIGKILL);
    }
    // The child is gone, so the pipe ends after what it wrote last.
    while (open) read_answer();
    // The hall's own reason wins over the raw status, which would show just SIGKILL; `code` stays
    // 0.
    if (killed != SandboxEnding::Exited) {
        result.ending = killed;
    } else if (WIFEXITED(status)) {
        result.ending = SandboxEnding::Exited;
        result.code = WEXITSTATUS(status);
    } else {
        result.ending = SandboxEnding::Signalled;
        result.code = WTERMSIG(status);
    }
    return result;
}

}  // namespace hall
