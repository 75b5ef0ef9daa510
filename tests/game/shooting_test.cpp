#include "tests/support/game_run.h"

#include "game/play_field.h"
#include "game/rules.h"

namespace {

std::string Start() { return "0 key SPACE down\n10 key SPACE up\n"; }

// The weapon's picture as drawn at (x, 370): 90 x 70 pixels.
std::vector<uint32_t> Weapon(const PresentedFrame& f, int x) {
    std::vector<uint32_t> pixels;
    for (int y = 370; y < 440; ++y)
        for (int i = x; i < x + 90; ++i) pixels.push_back(GameRun::Pixel(f, i, y));
    return pixels;
}

TEST_F(GameRun, FirstGameFacesAtTheTopLeftAreHitByAShotOnRowZero) {
    std::vector<uint32_t> weapon[5];
    for (int i = 2; i <= 4; ++i)
        AfterFrame(i, [&weapon, i](const PresentedFrame& f) { weapon[i] = Weapon(f, 5); });
    // The faces start at X 0, Baseline 0: all three stand on row 0 near the left edge.
    ASSERT_EQ(Run(Start() + "10 move 5 0\n20 down left\n40 up left\n100 end\n"), 0);
    // Frame 2 (30 ms) sees the press; each face scores at speed 70: 8 + 10 + 12.
    EXPECT_EQ(frames_[1].state.Score, 0);
    EXPECT_EQ(frames_[2].state.Score, 30);
    for (int k = 0; k < 3; ++k) {
        const Target& t = frames_[2].state.Targets[k];
        EXPECT_GE(t.Baseline, kFaceBaselineTop[k]) << k;
        EXPECT_LT(t.Baseline, kFaceBaselineTop[k] + 150) << k;
    }
    // The mouse-down message, dispatched after frame 2, makes frame 3 show the firing
    // picture, once.
    EXPECT_NE(weapon[3], weapon[2]);
    EXPECT_EQ(weapon[4], weapon[2]);
    EXPECT_EQ(frames_[3].state.FireFlash, 0);
}

// One shot at a face standing with nothing risen, at an offset from its hit area's corner.
struct EdgeCase {
    int kind;
    int dx, dy;  // from (X, Baseline)
    bool hit;
};

class FaceEdges : public GameRun, public testing::WithParamInterface<EdgeCase> {};

TEST_P(FaceEdges, HitAreaIncludesTheColumnAfterTheFaceAndItsBaseline) {
    const EdgeCase c = GetParam();
    const int band = 2 - c.kind;  // far faces stand in band 0, near ones in band 2
    const int x = 300, baseline = c.kind == 0 ? 420 : c.kind == 1 ? 220 : 100;
    // Band key in frame 1, pointer placed after frame 3, the press seen by frame 4.
    std::string script = Start() + "10 key " + std::to_string(band + 1) + " down\n25 key " +
                         std::to_string(band + 1) + " up\n40 move " + std::to_string(x + c.dx) +
                         " " + std::to_string(baseline + c.dy) +
                         "\n50 down left\n70 up left\n100 end\n";
    AfterFrame(3, [&](const PresentedFrame&) {
        for (Target& t : GameState.Targets) t = Target{0, 0, 600};  // out of reach
        GameState.Targets[c.kind] = Target{0, x, baseline};
    });
    ASSERT_EQ(Run(script), 0);
    const int points[3] = {8, 10, 12};
    EXPECT_EQ(frames_[4].state.Score, c.hit ? points[c.kind] : 0);
    EXPECT_EQ(frames_[4].state.Targets[c.kind].X != x ||
                  frames_[4].state.Targets[c.kind].Baseline != baseline,
              c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, FaceEdges,
    testing::Values(EdgeCase{0, 0, 0, true}, EdgeCase{0, 60, 0, true}, EdgeCase{0, 61, 0, false},
                    EdgeCase{0, -1, 0, false}, EdgeCase{0, 30, 1, false},
                    EdgeCase{0, 30, -1, false}, EdgeCase{1, 40, 0, true}, EdgeCase{1, 41, 0, false},
                    EdgeCase{2, 20, 0, true}, EdgeCase{2, 21, 0, false}),
    [](const testing::TestParamInfo<EdgeCase>& info) {
        const EdgeCase& c = info.param;
        auto num = [](int v) { return (v < 0 ? "m" : "") + std::to_string(std::abs(v)); };
        return "kind" + std::to_string(c.kind) + "_dx" + num(c.dx) + "_dy" + num(c.dy);
    });

TEST_F(GameRun, OneShotScoresEveryFaceUnderTheCrosshair) {
    AfterFrame(3, [](const PresentedFrame&) {
        GameState.Targets[0] = Target{50, 100, 320};  // rows 270..320, columns 100..160
        GameState.Targets[1] = Target{30, 110, 300};  // rows 270..300, columns 110..150
        GameState.Targets[2] = Target{30, 120, 300};  // rows 270..300, columns 120..140
    });
    ASSERT_EQ(Run(Start() + "10 key 2 down\n25 key 2 up\n40 move 125 290\n50 down left\n"
                            "70 up left\n100 end\n"),
              0);
    EXPECT_EQ(frames_[4].state.Score, 8 + 10 + 12);
}

TEST_F(GameRun, PointsFollowTheSpeed) {
    // F2 held in frames 1 and 2: speed 80, so a near face is worth 80 / 10 + 1 = 9.
    AfterFrame(5, [](const PresentedFrame&) { GameState.Targets[0] = Target{10, 200, 420}; });
    ASSERT_EQ(Run(Start() + "10 key F2 down\n40 key F2 up\n50 key 3 down\n70 key 3 up\n"
                            "80 move 210 415\n95 down left\n110 up left\n150 end\n"),
              0);
    EXPECT_EQ(frames_[2].state.Speed, 80);
    EXPECT_EQ(frames_[3].state.Speed, 80);
    EXPECT_EQ(frames_[6].state.Score, 0);
    EXPECT_EQ(frames_[7].state.Score, 9);
}

TEST_F(GameRun, ShotAndBandKeyInOneFrameUseTheOldBandForTheShot) {
    // The press and key 3 reach the same frame: the shot is tested before the band changes.
    AfterFrame(2, [](const PresentedFrame&) {
        GameState.Targets[2] = Target{0, 30, 100};  // a far face, reachable from band 0 only
    });
    ASSERT_EQ(Run(Start() + "20 move 40 100\n35 down left\n35 key 3 down\n60 key 3 up\n"
                            "60 up left\n100 end\n"),
              0);
    EXPECT_EQ(frames_[3].state.Score, 12);
    EXPECT_EQ(frames_[3].state.Band, 2);
}

}  // namespace

// The band icons in the panel, as a tap on the page picks them: each 64 pixels wide from x 80,
// rows 448 to 479; around and between them nothing.
TEST(BandIcons, EachIconsAreaPicksItsBandAndNothingElseDoes) {
    struct Case {
        int32_t x, y, band;
    };
    for (Case c : {Case{80, 448, 0}, Case{143, 479, 0}, Case{144, 460, 1}, Case{207, 460, 1},
                   Case{208, 460, 2}, Case{271, 470, 2}, Case{272, 460, -1}, Case{79, 460, -1},
                   Case{100, 447, -1}, Case{600, 460, -1}, Case{100, 200, -1}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(BandIconAt(c.x, c.y), c.band);
    }
}
