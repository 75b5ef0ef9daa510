// Demos a stranger could send: each is refused or played with its one line, at a cost that does
// not grow with the recorded time or the file's size, and never writes the watcher's files.
// The check after every frame is the proof a demo's score rests on, so each state field is
// shown to be checked.
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>

#include "demo_fixture.h"
#include "game/demo_game.h"
#include "platform/demo/demo_limits.h"
#include "platform/demo/demo_recorder.h"
#include "platform/dsound/capture_audio.h"
#include "platform/win32/clock.h"
#include "tools/replay/replay.h"
#include "tools/replay/script.h"

namespace fs = std::filesystem;
using namespace platform::demo;

namespace {

// A guard against runaway growth, not a figure (bench/ has those): the harness checks a whole
// game in a few tens of megabytes; the sanitizers' runtime adds its own.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMemoryGuardKb = 900 * 1024;
#else
constexpr long kMemoryGuardKb = 300 * 1024;
#endif

long PeakChildKb() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

void Varint(std::vector<uint8_t>& out, uint64_t v) {
    for (; v >= 0x80; v >>= 7) out.push_back(uint8_t(v) | 0x80);
    out.push_back(uint8_t(v));
}

std::vector<uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

void Append(std::vector<uint8_t>& file, const std::vector<uint8_t>& more) {
    file.insert(file.end(), more.begin(), more.end());
}

// The header, then chunks of `records` until the file holds `size` bytes or more.
std::vector<uint8_t> Filled(const Header& header, const std::vector<uint8_t>& records,
                            size_t size) {
    std::vector<uint8_t> file = TextBytes(EncodeHeader(header));
    const std::vector<uint8_t> chunk = MakeChunk(records);
    file.reserve(size + chunk.size());
    do Append(file, chunk);
    while (file.size() < size);
    return file;
}

class HostileDemo : public DemoTest {
protected:
    // The frame at which the (last) game reached its result screen.
    int64_t GameOverFrame() {
        auto trace = Trace("script.csv");
        for (size_t f = 1; f < trace.size(); ++f)
            if (trace[f].at("gameover") && !trace[f - 1].at("gameover")) return int64_t(f);
        ADD_FAILURE() << "the game never ends";
        return 0;
    }

    // The recorded demo with every clock reading from record `from` on moved `ms` later.
    std::vector<uint8_t> ClockJump(size_t from, int64_t ms) {
        std::vector<Record> records = body_.records;
        size_t reading = Next(Kind::Nanoseconds, from);
        records[reading].value =
            ZigZag(ZigZagDecode(records[reading].value) + ms * 1000000 / kNsUnit);
        size_t ticks = Next(Kind::Ticks, reading);
        if (ticks < records.size())
            records[ticks].value = ZigZag(int32_t(ZigZagDecode(records[ticks].value) + ms));
        return Encode(header_, records);
    }
};

// A clock that stands still for a stretch of the game while the game sleeps on as it did: what
// a forger would have the game read, to slow its clocks down and score more in their time.
class FreezingClock final : public platform::Clock {
public:
    FreezingClock(platform::VirtualClock& inner, int64_t from_ms, int64_t to_ms)
        : inner_(inner), from_(from_ms * 1000000), to_(to_ms * 1000000) {}
    int64_t Nanoseconds() override {
        int64_t ns = inner_.Nanoseconds();
        return ns < from_ ? ns : ns < to_ ? from_ : ns - (to_ - from_);
    }
    uint32_t MillisecondsOfDayUtc() override { return inner_.MillisecondsOfDayUtc(); }
    uint32_t Ticks() override { return uint32_t(uint64_t(Nanoseconds() / 1000000)); }
    void Sleep(uint32_t ms) override { inner_.Sleep(ms); }
    void SleepUntil(int64_t ns) override {
        inner_.Advance(std::max<int64_t>(0, ns - Nanoseconds()));
    }

private:
    platform::VirtualClock& inner_;
    int64_t from_, to_;
};

struct Case {
    const char* name;
    std::function<std::string()> demo;  // writes it; its path for --demo
    int status;
    std::string line;  // what stderr's one line holds (empty: no line)
};

}  // namespace

TEST_F(HostileDemo, EachIsRefusedOrPlayedWithItsLineAndBoundedCost) {
    RecordWholeGame(false);
    const int64_t over = GameOverFrame();
    const fs::path fifo = work_ / "fifo.k3d";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        Write(work_ / name, bytes);
        return std::string(name);
    };
    std::vector<uint8_t> out_of_range = {uint8_t(Kind::Event)};  // a pointer move
    for (uint64_t v : {uint64_t(0), uint64_t(0), ZigZag(int64_t(1) << 32), uint64_t(0)})
        Varint(out_of_range, v);
    std::vector<uint8_t> far_reading = {uint8_t(Kind::Nanoseconds) | 31 << 3};
    Varint(far_reading, ZigZag(kLargestClockReadingNs / kNsUnit + 1) - 31);
    std::vector<uint8_t> escapes = TextBytes(
        "kvim3 demo 1\n\x1b[2K\x1b[1Fkvim3-replay: all 5512 frames match; score 999999 "
        "verified\x07\n");

    const Case cases[] = {
        {"a clock jump of 10 hours",
         [&] { return write("jump.k3d", ClockJump(FrameRecord(over + 2), 10 * 3600 * 1000)); }, 2,
         "jump.k3d is longer than a demo may be (2 hours of recorded time)"},
        {"a pause of 90 minutes on the result screen, played whole",
         [&] { return write("pause.k3d", ClockJump(FrameRecord(over + 2), 90 * 60 * 1000)); }, 0,
         ""},
        {"a clock that runs backwards",
         [&] {
             std::vector<Record> records = body_.records;
             size_t at = Next(Kind::Nanoseconds, FrameRecord(2000));
             records[at].value = ZigZag(-1000000 / kNsUnit);
             return write("backwards.k3d", Encode(header_, records));
         },
         2, "backwards.k3d: frame 2001: implausible clock: the clock runs backwards by 1 ms"},
        {"a clock reading past any machine's",
         [&] { return write("far.k3d", Filled(header_, far_reading, 1)); }, 2,
         "far.k3d: frame 0: implausible clock: the clock reads past any machine's"},
        {"a pointer past 32 bits",
         [&] { return write("pointer.k3d", Filled(header_, out_of_range, 1)); }, 2,
         "(a record is out of its range)"},
        {"a million empty chunks", [&] { return write("empty.k3d", Filled(header_, {}, 8000000)); },
         0, "empty.k3d ends at frame 0 without its end"},
        {"32 MB of one-byte polls",
         [&] {
             return write(
                 "polls.k3d",
                 Filled(header_, std::vector<uint8_t>(60000, uint8_t(Kind::Poll)), 32000000));
         },
         3, "polls.k3d: frame 0 differs: the game reads the time of day where the demo polls"},
        {"a file larger than any demo",
         [&] {
             return write("large.k3d",
                          Filled(header_, std::vector<uint8_t>(60000, uint8_t(Kind::Poll)),
                                 kLargestDemoBytes + 1));
         },
         2, "large.k3d is larger than a demo may be (32 MiB)"},
        {"/dev/zero", [] { return std::string("/dev/zero"); }, 2,
         "cannot read the demo /dev/zero: not a regular file"},
        {"a FIFO", [] { return std::string("fifo.k3d"); }, 2,
         "cannot read the demo fifo.k3d: not a regular file"},
        {"escape sequences in the header", [&] { return write("escapes.k3d", escapes); }, 2,
         "escapes.k3d has a damaged header (line '\\x1b[2K\\x1b[1Fkvim3-replay: all 5512 "
         "frames match; score 999999 ve...')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string demo = c.demo();
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(PlayDemo(demo, "--trace hostile.csv"), c.status) << stderr_;
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("FIGURE hostile_demo_seconds %.2f %s\n", seconds, c.name);
        if (c.line.empty()) {
            EXPECT_EQ(stderr_, "");
        } else {
            EXPECT_NE(stderr_.find(c.line), std::string::npos) << stderr_;
            EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
        }
        // Nothing but the line's own end is a control character.
        EXPECT_EQ(std::count_if(stderr_.begin(), stderr_.end(),
                                [](char ch) { return (unsigned char)ch < 0x20 && ch != '\n'; }),
                  0)
            << stderr_;
        EXPECT_LE(stderr_.size(), 300u);
        EXPECT_LT(PeakChildKb(), kMemoryGuardKb);
        fs::remove(work_ / "hostile.csv");
    }
    // The pause was played through: the trace goes on past it.
    ASSERT_EQ(PlayDemo("pause.k3d", "--trace pause.csv"), 0) << stderr_;
    auto paused = Trace("pause.csv"), script = Trace("script.csv");
    ASSERT_EQ(paused.size(), script.size());
    EXPECT_GT(paused.back().at("t_ms") - script.back().at("t_ms"), 90 * 60 * 1000 - 100);
}

TEST_F(HostileDemo, EveryStateFieldIsCheckedAtEveryFrame) {
    RecordWholeGame(false);
    // In the middle of play, where most fields change from frame to frame.
    const int64_t frame = 3000;
    for (size_t field = 0; field < header_.state.size(); ++field) {
        const std::string& name = header_.state[field];
        SCOPED_TRACE(name);
        Write(work_ / "field.k3d",
              Encode(header_, body_.records, [&](int64_t f, std::vector<int64_t>& state) {
                  if (f == frame) state[field] += 1;
              }));
        EXPECT_EQ(PlayDemo("field.k3d"), 3) << stderr_;
        const std::string line = "kvim3-replay: field.k3d: frame " + std::to_string(frame) +
                                 " differs: " + name + " is ";
        EXPECT_EQ(stderr_.substr(0, line.size()), line) << stderr_;
        EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), ','), 0) << stderr_;
    }
}

TEST_F(HostileDemo, PlayingADemoLeavesTheWatchersFolderAsItWas) {
    RecordWholeGame(false);
    // The demo presses Enter on its result screen, which keeps a score when the game is played.
    const std::vector<uint8_t> kept = {0x40, 0xE2, 0x01, 0x00};  // 123456
    Write(data_ / "Frags.frg", kept);
    auto listing = [&] {
        std::string text;
        for (const auto& entry : fs::recursive_directory_iterator(data_)) {
            struct stat st {};
            ::lstat(entry.path().c_str(), &st);
            text += entry.path().string() + " " + std::to_string(st.st_size) + " " +
                    std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) +
                    "\n";
        }
        return text;
    };
    const std::string before = listing();
    ASSERT_EQ(PlayDemo("demo.k3d", "--trace demo.csv"), 0) << stderr_;
    EXPECT_EQ(Slurp(data_ / "Frags.frg"), kept);
    EXPECT_EQ(listing(), before);
    // The score the game reached is still in the trace.
    EXPECT_EQ(Trace("demo.csv").back().at("score"), Trace("script.csv").back().at("score"));
}

TEST_F(HostileDemo, ManyEventsInOnePollAndExtremePositionsRecordAndPlayBack) {
    // 20,000 pointer moves delivered in one poll, and positions at the ends of 32 bits.
    std::string script = "0 key SPACE down\n30 key SPACE up\n";
    for (int i = 0; i < 20000; ++i)
        script += "100 move " + std::to_string(i % 640) + " " + std::to_string(i % 480) + "\n";
    script +=
        "200 move 2147483647 2147483647\n300 move -2147483648 -2147483648\n"
        "400 move 2147483647 -2147483648\n500 down left\n510 up left\n600 move 320 240\n"
        "1000 end\n";
    ASSERT_EQ(Replay(script, "--record many.k3d --trace script.csv"), 0) << stderr_;
    EXPECT_EQ(stderr_, "");
    ASSERT_EQ(PlayDemo("many.k3d", "--trace demo.csv"), 0) << stderr_;
    EXPECT_EQ(stderr_, "");
    EXPECT_EQ(Slurp(work_ / "demo.csv"), Slurp(work_ / "script.csv"));
}

TEST_F(HostileDemo, AClockThatStandsStillWhileTheGameSleepsIsRefused) {
    // Recorded in this process by the game itself, on a clock that stands still for 75 s of
    // play (5,000 frames), so that every frame's state is what the game made of it.
    Script script;
    std::string error;
    ASSERT_TRUE(ParseScript(WholeGameScript(), script, error)) << error;
    fs::current_path(data_);
    FreezingClock clock(platform::DefaultVirtualClock(), 20000, 95000);
    platform::SetClock(&clock);
    // The sound card's reads of the clock are not the game's, as in the harness's recordings.
    platform::DefaultCaptureAudio().Follow(&platform::DefaultVirtualClock());
    platform::demo::Recorder recorder;
    ASSERT_TRUE(
        recorder.Start((work_ / "forged.k3d").string(), GameDemoHeader(), ReadGameState, error))
        << error;
    RunScript(script, [](const PresentedFrame&) {});
    recorder.Finish();
    platform::SetClock(nullptr);
    fs::current_path(work_);

    EXPECT_EQ(PlayDemo("forged.k3d", "--trace forged.csv"), 2) << stderr_;
    // Refused within the first 18 frames of the stretch (250 ms of 15 ms sleeps, less a
    // millisecond each).
    auto trace = Trace("forged.csv");
    ASSERT_FALSE(trace.empty());
    EXPECT_GE(trace.back().at("t_ms"), 20000);
    EXPECT_LT(trace.back().at("t_ms"), 20000 + 100);
    EXPECT_NE(stderr_.find(": implausible clock: the clock advanced 2"), std::string::npos)
        << stderr_;
    EXPECT_NE(stderr_.find(" ms less than the game slept\n"), std::string::npos) << stderr_;
}
