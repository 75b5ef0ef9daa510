#include "replay_run.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kGrey = 0xCECFCE;   // 0xCECECE after the 5-6-5 display
constexpr uint32_t kGreen = 0xA5FBAD;  // COLORREF 0xAFFBA2 after the 5-6-5 display
constexpr uint32_t kWhite = 0xFFFFFF;

TEST_F(ReplayTest, AWholeGameFromTheMenuToTheResultAndTheScoreFile) {
    ASSERT_EQ(Replay("clock 08:30:00.000\n"
                     "0 key SPACE down\n30 key SPACE up\n"
                     "40 move 5 0\n50 down left\n60 up left\n"
                     "90000 key RETURN down\n90100 key RETURN up\n90200 end\n",
                     "--trace trace.csv --audio audio.wav"),
              0)
        << stderr_;
    auto trace = Trace();
    ASSERT_GT(trace.size(), 6000u);
    EXPECT_EQ(trace[0].at("t_ms"), 0);
    EXPECT_EQ(trace[1].at("t_ms"), 15);
    EXPECT_EQ(trace[1].at("minutes"), 1);
    EXPECT_EQ(trace[1].at("seconds"), 30);
    const auto& last = trace.back();
    EXPECT_EQ(last.at("paused"), 1);
    EXPECT_EQ(last.at("gameover"), 1);
    EXPECT_EQ(last.at("score"), 30);  // the three first-game faces at the top-left corner
    auto score = Bytes(data_ / "Frags.frg");
    EXPECT_EQ(score, (std::vector<uint8_t>{30, 0, 0, 0}));

    // The whole run's sound: 16-bit stereo, as long as the run, with music and shots in it.
    auto wav = Bytes(work_ / "audio.wav");
    ASSERT_GT(wav.size(), 44u);
    auto u16 = [&](size_t at) { return uint32_t(wav[at] | wav[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(u16(22), 2u);
    EXPECT_EQ(u16(34), 16u);
    const double seconds = double(wav.size() - 44) / (u32(24) * 4.0);
    EXPECT_NEAR(seconds, 90.2, 0.1);
    size_t loud = 0;
    for (size_t i = 44; i + 1 < wav.size(); i += 2) loud += std::abs(int16_t(u16(i))) > 1000;
    EXPECT_GT(loud, wav.size() / 20);
}

TEST_F(ReplayTest, ShotsThatMissAndShotsThatHit) {
    ASSERT_EQ(Replay("0 key SPACE down\n10 key SPACE up\n"
                     "10 move 300 0\n20 down left\n25 up left\n"
                     "40 move 5 0\n50 down left\n55 up left\n200 end\n",
                     "--trace trace.csv"),
              0)
        << stderr_;
    auto trace = Trace();
    EXPECT_EQ(trace[2].at("score"), 0);  // at (300, 0): nothing there
    EXPECT_EQ(trace[2].at("fire_flash"), 0);
    EXPECT_EQ(trace[3].at("score"), 0);
    EXPECT_EQ(trace[4].at("score"), 30);  // at (5, 0): all three faces
    for (int k = 0; k < 3; ++k) EXPECT_NE(trace[4].at("t" + std::to_string(k) + "_base"), 0) << k;
}

TEST_F(ReplayTest, EscGoesToTheMenuAndSpaceStartsAFreshGame) {
    ASSERT_EQ(Replay("0 key SPACE down\n10 key SPACE up\n"
                     "3000 key ESCAPE down\n3010 key ESCAPE up\n"
                     "4000 key SPACE down\n4010 key SPACE up\n4100 end\n",
                     "--trace trace.csv"),
              0)
        << stderr_;
    auto trace = Trace();
    auto at = [&](int64_t t) {
        for (const auto& row : trace)
            if (row.at("t_ms") >= t) return row;
        return trace.back();
    };
    EXPECT_EQ(at(2990).at("seconds"), 28);
    EXPECT_EQ(at(3000).at("paused"), 1);
    EXPECT_EQ(at(3000).at("gameover"), 0);
    EXPECT_EQ(at(4000).at("paused"), 0);
    EXPECT_EQ(at(4000).at("minutes"), 1);
    EXPECT_EQ(at(4000).at("seconds"), 30);
    // The clock kept running on the menu, so the new game's first second is short: the
    // tick due at 4000 ms comes right after the game started at 4005 ms.
    EXPECT_EQ(at(4020).at("seconds"), 29);
}

TEST_F(ReplayTest, F10OnTheMenuEndsTheRunAfterThatFrame) {
    ASSERT_EQ(Replay("300 key F10 down\n5000 end\n", "--trace trace.csv"), 0) << stderr_;
    auto trace = Trace();
    EXPECT_EQ(trace.back().at("t_ms"), 300);
}

TEST_F(ReplayTest, MenuScreenshotShowsItsLinesInTheirColoursAndTheFrameRate) {
    ASSERT_EQ(Replay("100 shot menu.bmp\n200 end\n"), 0) << stderr_;
    Bmp menu = Shot("menu.bmp");
    ASSERT_EQ(menu.width, 640);
    ASSERT_EQ(menu.height, 480);
    EXPECT_GT(CountColour(menu, 100, 60, 400, 78, kMagenta), 50);   // the title
    EXPECT_GT(CountColour(menu, 100, 100, 400, 138, kGrey), 100);   // Space and F10 lines
    EXPECT_GT(CountColour(menu, 100, 140, 400, 158, kGrey), 50);    // the rule
    EXPECT_GT(CountColour(menu, 100, 160, 500, 238, kGreen), 100);  // title, mail, web
    EXPECT_EQ(CountColour(menu, 100, 180, 640, 198, kGreen), 0);    // no line at 180
    EXPECT_GT(CountColour(menu, 0, 0, 80, 16, kWhite), 20);         // "FPS=0"
    EXPECT_EQ(CountColour(menu, 0, 300, 640, 480, 0), 640 * 180);   // black below the text
}

TEST_F(ReplayTest, PlayScreenshotsShowTheBandMarkerAndTheClockTicking) {
    ASSERT_EQ(Replay("0 key SPACE down\n10 key SPACE up\n"
                     "1500 shot band0.bmp\n1600 key 3 down\n1650 key 3 up\n"
                     "1700 shot band2.bmp\n2600 shot later.bmp\n2700 end\n"),
              0)
        << stderr_;
    Bmp a = Shot("band0.bmp"), b = Shot("band2.bmp"), c = Shot("later.bmp");
    ASSERT_EQ(a.width, 640);
    ASSERT_EQ(b.width, 640);
    ASSERT_EQ(c.width, 640);
    // The marker cell stands at x 80 in band 0 and at x 208 in band 2; where it is see-through
    // the panel's slot shows, so most but not all of the two places look the same.
    int same = 0, left_changed = 0, right_changed = 0;
    for (int y = 448; y < 480; ++y)
        for (int x = 0; x < 64; ++x) {
            same += a.At(80 + x, y) == b.At(208 + x, y);
            left_changed += a.At(80 + x, y) != b.At(80 + x, y);
            right_changed += a.At(208 + x, y) != b.At(208 + x, y);
        }
    EXPECT_GT(same, 64 * 32 * 3 / 4);
    EXPECT_GT(left_changed, 64 * 32 / 8);
    EXPECT_GT(right_changed, 64 * 32 / 8);
    // 1:29 at 1.5 s, 1:28 at 2.6 s: the clock's text at (25, 450) changes.
    int changed = 0;
    for (int y = 450; y < 466; ++y)
        for (int x = 25; x < 75; ++x) changed += b.At(x, y) != c.At(x, y);
    EXPECT_GT(changed, 5);
    EXPECT_GT(CountColour(b, 25, 450, 75, 466, kGrey), 10);
}

TEST_F(ReplayTest, FocusLostAndRegainedMidGameLeavesTheTraceAndThePictureAsWithout) {
    const std::string before =
        "0 key SPACE down\n10 key SPACE up\n40 move 5 0\n50 down left\n"
        "60 up left\n";
    const std::string after = "3000 shot back.bmp\n3100 key 3 down\n3150 key 3 up\n3300 end\n";
    ASSERT_EQ(Replay(before + after, "--trace trace.csv"), 0) << stderr_;
    auto plain_trace = Trace();
    Bmp plain_shot = Shot("back.bmp");

    ASSERT_EQ(Replay(before + "1000 focus out\n2000 focus in\n" + after, "--trace trace.csv"), 0)
        << stderr_;
    auto trace = Trace();
    Bmp shot = Shot("back.bmp");
    EXPECT_EQ(trace, plain_trace);
    EXPECT_EQ(shot.rgb, plain_shot.rgb);
    EXPECT_EQ(trace.back().at("band"), 2);  // keys are read again after the return
}

// Input while another window has the focus is not the game's: a script with pointer, button
// and key input during the absence gives the trace and the picture of the same script without
// it.
TEST_F(ReplayTest, InputWhileTheFocusIsAwayIsDroppedAsIfItNeverHappened) {
    const std::string leave = "0 key SPACE down\n10 key SPACE up\n40 move 5 0\n1000 focus out\n";
    const std::string back = "2000 focus in\n2500 shot back.bmp\n3000 end\n";
    ASSERT_EQ(Replay(leave + back, "--trace trace.csv"), 0) << stderr_;
    auto plain_trace = Trace();
    Bmp plain_shot = Shot("back.bmp");
    for (const char* away : {"1200 down right\n1260 up right\n1300 move 100 300\n",
                             "1100 key 3 down\n1150 key F2 down\n1200 key F2 up\n1250 key 3 up\n"
                             "1300 move 320 20\n1400 down left\n1500 up left\n"}) {
        SCOPED_TRACE(away);
        ASSERT_EQ(Replay(leave + away + back, "--trace trace.csv"), 0) << stderr_;
        EXPECT_EQ(Trace(), plain_trace);
        EXPECT_EQ(Shot("back.bmp").rgb, plain_shot.rgb);
    }
}

// A key pressed while the focus is away and still held when it returns is held for the game
// from the return on, as the keyboard reports it then.
TEST_F(ReplayTest, KeyStillHeldWhenTheFocusReturnsIsHeldForTheGame) {
    ASSERT_EQ(Replay("0 key SPACE down\n10 key SPACE up\n1000 focus out\n1200 key 3 down\n"
                     "2000 focus in\n2300 key 3 up\n2500 end\n",
                     "--trace trace.csv"),
              0)
        << stderr_;
    auto trace = Trace();
    auto first_near = std::find_if(trace.begin(), trace.end(),
                                   [](const auto& row) { return row.at("band") == 2; });
    ASSERT_NE(first_near, trace.end()) << "the held key never reached the game";
    EXPECT_GE(first_near->at("t_ms"), 2000);
    EXPECT_LT(first_near->at("t_ms"), 2100);
}

struct BadRun {
    const char* script;
    const char* dir;
    const char* expected_in_stderr;
};

class ReplayErrors : public ReplayTest, public testing::WithParamInterface<BadRun> {};

TEST_P(ReplayErrors, FailWithOneClearLine) {
    const BadRun c = GetParam();
    std::string args = c.dir[0] ? std::string("--dir ") + c.dir : "";
    int status = Replay(c.script, args);
    EXPECT_NE(status, 0);
    EXPECT_NE(stderr_.find(c.expected_in_stderr), std::string::npos) << stderr_;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayErrors,
    testing::Values(BadRun{"0 key SPACE down\n# fine\n20 jump\n", "", "line 3"},
                    BadRun{"10 move 1\n", "", "line 1"},
                    BadRun{"20 close\n10 close\n", "", "line 2"},
                    BadRun{"0 key NOSUCHKEY down\n", "", "NOSUCHKEY"},
                    BadRun{"0 focus away\n", "", "focus out|in"},
                    BadRun{"100 end\n", "missing-folder", "missing-folder"},
                    BadRun{"100 end\n", ".", "Error init application"}),
    [](const testing::TestParamInfo<BadRun>& info) { return "case" + std::to_string(info.index); });

}  // namespace
