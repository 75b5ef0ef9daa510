// Demos played back headless: a scripted game recorded as a demo replays row for row; a moved
// click, other data, a file cut short and a damaged file are each found and named.
#include "demo_fixture.h"

namespace fs = std::filesystem;
using namespace platform::demo;

namespace {
int Lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }
}  // namespace

TEST_F(DemoTest, AScriptedGameRecordedAsADemoPlaysBackRowForRow) {
    RecordWholeGame();
    std::printf("FIGURE demo_bytes_scripted_90s %zu\n", demo_.size());
    EXPECT_LT(demo_.size(), 200u * 1024);
    ASSERT_EQ(PlayDemo("demo.k3d", "--trace demo.csv --audio demo.wav --shot 4000 demo.bmp"), 0)
        << stderr_;
    EXPECT_EQ(stderr_, "");
    auto script = Trace("script.csv"), demo = Trace("demo.csv");
    ASSERT_GT(script.size(), 6000u);
    EXPECT_EQ(Slurp(work_ / "demo.csv"), Slurp(work_ / "script.csv"));
    ASSERT_EQ(Shot("script.bmp").width, 640);
    EXPECT_EQ(Slurp(work_ / "demo.bmp"), Slurp(work_ / "script.bmp"));
    // The score the demo kept is in the trace; the folder's score file is not written.
    EXPECT_FALSE(fs::exists(data_ / "Frags.frg"));
    EXPECT_GT(script.back().at("score"), 0);
    // The same sound, up to the game's last reading of the clock (the script's run goes on
    // through the last sleep).
    auto script_wav = Slurp(work_ / "script.wav"), demo_wav = Slurp(work_ / "demo.wav");
    ASSERT_GT(demo_wav.size(), 44u);
    ASSERT_LE(demo_wav.size(), script_wav.size());
    EXPECT_LT(script_wav.size() - demo_wav.size(), 44100u * 4 / 20);
    EXPECT_TRUE(std::equal(demo_wav.begin() + 44, demo_wav.end(), script_wav.begin() + 44));
}

TEST_F(DemoTest, AClickMovedIsNamedAtTheFrameWhereItDiverges) {
    RecordWholeGame();
    // The first click that scored goes to the input's fifth poll after its own.
    const size_t score = 12;
    ASSERT_EQ(header_.state[score], "score");
    std::vector<Record> records = body_.records;
    int64_t frames = 0;
    size_t poll = 0, click = 0;
    for (size_t i = 0; i < records.size() && !click; ++i) {
        if (records[i].kind == Kind::Frame) ++frames;
        if (records[i].kind == Kind::Poll) poll = i;
        if (records[i].kind != Kind::Event ||
            records[i].event.kind != platform::EventKind::ButtonDown)
            continue;
        size_t next_frame = i;
        while (records[next_frame].kind != Kind::Frame) ++next_frame;
        if (records[next_frame].value >> score & 1) click = i;
    }
    ASSERT_NE(click, 0u);
    size_t later = click;
    for (int polls = 0; polls < 5; ++later)
        if (records[later + 1].kind == Kind::Poll) ++polls;
    const Record moved = records[click];
    records[poll].value -= 1;
    records[later].value += 1;
    records.insert(records.begin() + later + 1, moved);
    records.erase(records.begin() + click);
    Write(work_ / "moved.k3d", Encode(header_, records));

    EXPECT_EQ(PlayDemo("moved.k3d", "--trace demo.csv"), 3);
    EXPECT_EQ(Lines(stderr_), 1) << stderr_;
    auto script = Trace("script.csv"), demo = Trace("demo.csv");
    const std::string frame =
        "kvim3-replay: moved.k3d: frame " + std::to_string(frames) + " differs: ";
    EXPECT_EQ(stderr_.substr(0, frame.size()), frame) << stderr_;
    const std::string missed = "score is " + std::to_string(script[frames - 1].at("score")) +
                               " where the demo has " + std::to_string(script[frames].at("score"));
    EXPECT_NE(stderr_.find(missed), std::string::npos) << stderr_;
    // Up to there the game is the recorded one.
    ASSERT_EQ(demo.size(), size_t(frames) + 1);
    for (int64_t f = 0; f < frames; ++f) EXPECT_EQ(demo[f], script[f]) << "frame " << f;
}

TEST_F(DemoTest, ADemoOfOtherDataIsRefusedNamingTheFile) {
    RecordWholeGame();
    std::vector<uint8_t> faces = Slurp(data_ / "kvim.bmp");
    faces[faces.size() / 2] ^= 1;
    fs::remove(data_ / "kvim.bmp");
    Write(data_ / "kvim.bmp", faces);
    EXPECT_EQ(PlayDemo("demo.k3d", "--trace demo.csv"), 2);
    EXPECT_EQ(stderr_, "kvim3-replay: demo.k3d was recorded with other data: kvim.bmp differs\n");
    EXPECT_FALSE(fs::exists(work_ / "demo.csv"));
}

TEST_F(DemoTest, ADemoCutShortPlaysUpToWhereItEnds) {
    RecordWholeGame();
    auto script = Trace("script.csv");
    // Wherever the recording stopped: in the middle of a chunk, or in a chunk's first bytes.
    const struct {
        size_t cut;
        size_t at_least;  // frames
    } cuts[] = {{body_at_ + 2, 0}, {demo_.size() / 3, 1000}, {demo_.size() * 2 / 3 + 1, 3000}};
    for (auto [cut, at_least] : cuts) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        Write(work_ / "cut.k3d", std::vector<uint8_t>(demo_.begin(), demo_.begin() + cut));
        ASSERT_EQ(PlayDemo("cut.k3d", "--trace demo.csv"), 0) << stderr_;
        EXPECT_EQ(Lines(stderr_), 1) << stderr_;
        EXPECT_NE(stderr_.find("the recording was cut short"), std::string::npos) << stderr_;
        auto demo = Trace("demo.csv");
        EXPECT_LT(demo.size(), script.size());
        EXPECT_GE(demo.size(), at_least);
        for (size_t f = 0; f < demo.size(); ++f) ASSERT_EQ(demo[f], script[f]) << "frame " << f;
    }
}

TEST_F(DemoTest, ADamagedDemoIsRefusedBeforeItPlays) {
    RecordWholeGame();
    struct Damage {
        const char* where;
        size_t at;
        uint8_t xor_with;
    };
    const Damage damages[] = {
        {"the header", 20, 0x04},
        {"a chunk's length", body_at_, 0x01},
        {"records in the middle", demo_.size() / 2, 0x10},
        {"the last check", demo_.size() - 1, 0x80},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.where);
        std::vector<uint8_t> bytes = demo_;
        bytes[d.at] ^= d.xor_with;
        Write(work_ / "damaged.k3d", bytes);
        EXPECT_EQ(PlayDemo("damaged.k3d"), 2) << stderr_;
        EXPECT_EQ(Lines(stderr_), 1) << stderr_;
        bool named = stderr_.find("damaged.k3d is damaged at byte") != std::string::npos ||
                     stderr_.find("damaged.k3d has a damaged header") != std::string::npos;
        EXPECT_TRUE(named) << stderr_;
    }
}
