// The recorder never writes a demo it cannot read: past a reader's limit of size or length, or
// when the file cannot be written, recording stops with one line and the game goes on, and
// what was written reads back whole.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "platform/demo/demo_limits.h"
#include "platform/demo/demo_player.h"
#include "platform/demo/demo_recorder.h"
#include "platform/events/events.h"
#include "platform/win32/clock.h"

namespace fs = std::filesystem;
using namespace platform::demo;

namespace {

// Delivers as many pointer moves as asked at each poll, all over the screen.
class Storm final : public platform::EventSource {
public:
    explicit Storm(int per_poll) : per_poll_(per_poll) {}
    void Poll(std::vector<platform::Event>& out) override {
        for (int i = 0; i < per_poll_; ++i, ++n_) {
            platform::Event e;
            e.x = int32_t(n_ * 7919 % 640);
            e.y = int32_t(n_ * 104729 % 480);
            e.dx = e.x - x_;
            e.dy = e.y - y_;
            x_ = e.x;
            y_ = e.y;
            out.push_back(e);
        }
    }

private:
    int per_poll_;
    int64_t n_ = 0;
    int32_t x_ = 0, y_ = 0;
};

class RecorderLimits : public testing::Test {
protected:
    void SetUp() override {
        path_ = fs::temp_directory_path() / ("kvim-recorder-" + std::to_string(::getpid()));
        header_.state = {"n"};
    }
    void TearDown() override {
        platform::SetEventSource(nullptr);
        fs::remove(path_);
    }
    void Start() {
        std::string error;
        ASSERT_TRUE(recorder_.Start(
            path_.string(), header_, [](std::vector<int64_t>& out) { out = {0}; }, error))
            << error;
    }
    // Polls the storm through the recorder until the file stops growing; the events still
    // reach the game.
    void PollUntilStopped() {
        uintmax_t size = 0;
        for (int polls = 0; polls < 10000; ++polls) {
            std::vector<platform::Event> out;
            platform::CurrentEventSource().Poll(out);
            ASSERT_EQ(out.size(), 50000u);
            uintmax_t now = fs::file_size(path_);
            if (polls > 0 && now == size) return;
            size = now;
        }
        FAIL() << "the recording never stopped";
    }
    // The demo as a reader takes it: it opens, and ends cut short where recording stopped.
    void ExpectReadable() {
        recorder_.Finish();
        Player player;
        std::string error;
        EXPECT_TRUE(player.Open(path_.string(), error)) << error;
        EXPECT_LE(fs::file_size(path_), kLargestDemoBytes);
    }

    fs::path path_;
    Header header_;
    Recorder recorder_;
};

}  // namespace

TEST_F(RecorderLimits, StopsAtTheLongestADemoMayBe) {
    platform::VirtualClock clock;
    platform::SetClock(&clock);
    Start();
    testing::internal::CaptureStderr();
    platform::CurrentClock().Nanoseconds();
    clock.Advance(kLongestDemoMs * 1000000);
    platform::CurrentClock().Nanoseconds();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    clock.Advance(1000000);
    // The game goes on reading its clock.
    EXPECT_EQ(platform::CurrentClock().Nanoseconds(), kLongestDemoMs * 1000000 + 1000000);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kvim3: the demo " + path_.string() +
                  " stops here (it holds 2 hours, the longest a demo may be); the game goes on "
                  "unrecorded\n");
    ExpectReadable();
    platform::SetClock(nullptr);
}

TEST_F(RecorderLimits, StopsAtTheLargestADemoMayBeWhateverOnePollHolds) {
    Storm storm(50000);
    platform::SetEventSource(&storm);
    Start();
    testing::internal::CaptureStderr();
    PollUntilStopped();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kvim3: the demo " + path_.string() +
                  " stops here (it holds 32 MiB, the largest a demo may be); the game goes on "
                  "unrecorded\n");
    EXPECT_GT(fs::file_size(path_), kLargestDemoBytes - 64 * 1024);
    ExpectReadable();
}

TEST_F(RecorderLimits, AFailedWriteStopsRecordingAndTheGameGoesOn) {
    Storm storm(50000);
    platform::SetEventSource(&storm);
    Start();
    // The file may not grow past 1 MiB: a full disk, as the recorder sees it.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1 << 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    PollUntilStopped();
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kvim3: the demo " + path_.string() +
                  " stops here (File too large); the game goes on unrecorded\n");
    ExpectReadable();
}
