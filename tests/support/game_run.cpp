/*
 * Makes a fresh folder the current directory, plays a script there, and logs a copy of the global
 * game state and a pixel digest for each presented frame. A second route forks first, plays the
 * script in the child and passes the log back through a pipe, which leaves this process's own game
 * state untouched.
 */
#include "tests/support/game_run.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstring>

#include "tests/support/data_folder.h"

namespace fs = std::filesystem;

namespace {

uint64_t Digest(const PresentedFrame& f) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // Counts only the visible pixels, so padding between the row's end and the pitch cannot change
    // the digest.
    int row_bytes = f.width * (f.layout == platform::PixelLayout::Xrgb8888 ? 4 : 2);
    for (int y = 0; y < f.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(f.pixels) + size_t(y) * f.pitch_bytes;
        for (int i = 0; i < row_bytes; ++i) h = (h ^ row[i]) * 1099511628211ull;
    }
    return h;
}

#ifndef _WIN32
bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        // A pipe may accept only part of the data, so the loop carries on from where the last
        // write stopped.
        ssize_t n = ::write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}
#endif

}  // namespace

bool SameState(const GameStateRecord& a, const GameStateRecord& b) {
    for (int k = 0; k < 3; ++k)
        if (a.Targets[k].Rise != b.Targets[k].Rise || a.Targets[k].X != b.Targets[k].X ||
            a.Targets[k].Baseline != b.Targets[k].Baseline)
            return false;
    return a.Running == b.Running && a.FireFlash == b.FireFlash && a.Band == b.Band &&
           a.Speed == b.Speed && a.Minutes == b.Minutes && a.Seconds == b.Seconds &&
           a.Score == b.Score && a.Paused == b.Paused && a.MusicTrack == b.MusicTrack &&
           a.GameOver == b.GameOver && a.MouseX == b.MouseX && a.MouseY == b.MouseY;
}

void GameRun::SetUp() {
    dir_ = fs::temp_directory_path() / ProcessUniqueName("kvim-run-");
    // A process id can be reused, so a folder left by an earlier run may already have this name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    LinkDataInto(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
}

void GameRun::TearDown() {
    fs::current_path(old_);
    std::error_code ignored;
    // Gives the owner access again in case a test took it away, since removal could fail without
    // it.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
}

int GameRun::Run(const std::string& script_text) {
    Script script;
    std::string error;
    EXPECT_TRUE(ParseScript(script_text, script, error)) << error;
    return RunScript(script, [this](const PresentedFrame& f) {
        // The frame is logged before its hooks run, so a change a hook makes to the state shows
        // from the next frame on.
        frames_.push_back({f.t_ms, GameState, Digest(f)});
        auto hook = hooks_.find(f.index);
        if (hook != hooks_.end())
            for (auto& fn : hook->second) fn(f);
    });
}

#ifndef _WIN32
// Call it before Run: the child inherits the game state and any frames already logged, and would
// send those too. The pipe carries a 4-byte exit status, then raw FrameRecords; `status` stays -1
// on failure.
std::vector<FrameRecord> GameRun::RunInChild(const std::string& script_text, int& status) {
    status = -1;
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    // Empties the stdio buffers, or the child would inherit pending output and could print it a
    // second time.
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fds[0]);
        hooks_.clear();
        int32_t code = Run(script_text);
        bool ok = WriteAll(pipe_fds[1], &code, sizeof code);
        for (const FrameRecord& f : frames_) ok = ok && WriteAll(pipe_fds[1], &f, sizeof f);
        ::_exit(ok ? 0 : 3);
    }
    ::close(pipe_fds[1]);
    std::vector<uint8_t> bytes;
    uint8_t chunk[1 << 16];
    ssize_t n;
    // Reads to the end before waiting, because a child blocked on a full pipe would never exit.
    // The end arrives only once this process has closed its own write end too.
    while ((n = ::read(pipe_fds[0], chunk, sizeof chunk)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    ::close(pipe_fds[0]);
    int wait_status = 0;
    ::waitpid(child, &wait_status, 0);
    if (!WIFEXITED(wait_status) || WEXITSTATUS(wait_status) != 0 || bytes.size() < 4) {
        ADD_FAILURE() << "the reference run in the child process failed";
        return {};
    }
    int32_t code;
    std::memcpy(&code, bytes.data(), sizeof code);
    status = code;
    std::vector<FrameRecord> frames((bytes.size() - 4) / sizeof(FrameRecord));
    std::memcpy(frames.data(), bytes.data() + 4, frames.size() * sizeof(FrameRecord));
    return frames;
}
#endif

uint32_t GameRun::Pixel(const PresentedFrame& f, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(f.pixels) + size_t(y) * f.pitch_bytes;
    // Reads two bytes, low byte first, as 5-6-5. White, 0xFFFF, becomes 0xF8FCF8, not 0xFFFFFF,
    // since the low bits stay zero.
    uint16_t v = uint16_t(row[2 * x] | (row[2 * x + 1] << 8));
    uint32_t r = (v >> 11) << 3, g = ((v >> 5) & 0x3F) << 2, b = (v & 0x1F) << 3;
    return (r << 16) | (g << 8) | b;
}

const FrameRecord* GameRun::First(const std::function<bool(const GameStateRecord&)>& match) const {
    for (const FrameRecord& f : frames_)
        if (match(f.state)) return &f;
    return nullptr;
}
