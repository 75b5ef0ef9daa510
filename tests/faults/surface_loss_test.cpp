// The display's surfaces taken away at random frames of a game (another program took the
// display, a mode change, a single surface lost): the game goes on exactly as without the
// losses, and every frame after a loss is whole again.
#include <random>
#include <set>
#include <string>

#include "game/engine_objects.h"
#include "platform/ddraw/ddraw_faults.h"
#include "platform/host/host.h"
#include "tests/support/game_run.h"

namespace {

// A game with shots, band changes and moves, for ten seconds.
const char* const kPlay =
    "0 key SPACE down\n30 key SPACE up\n"
    "100 move 5 0\n120 down left\n140 up left\n"
    "900 move 300 200\n1000 down right\n1020 up right\n"
    "2000 key 3 down\n2050 key 3 up\n2100 move 320 400\n2200 down left\n2220 up left\n"
    "4000 move 10 160\n4100 key 2 down\n4150 key 2 up\n4200 down left\n4220 up left\n"
    "7000 move 600 100\n7100 key 1 down\n7150 key 1 up\n7300 down left\n7320 up left\n"
    "10000 end\n";

TEST_F(GameRun, SurfacesLostAtRandomFramesLeaveTheGameAndTheNextFramesAsWithout) {
    int reference_status;
    std::vector<FrameRecord> reference = RunInChild(kPlay, reference_status);
    ASSERT_EQ(reference_status, 0);
    ASSERT_GT(reference.size(), 300u);

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int64_t> frame(2, int64_t(reference.size()) - 3);
    std::set<int64_t> lost;
    while (lost.size() < 24) lost.insert(frame(random));
    namespace dd = platform::ddraw;
    int kind = 0;
    for (int64_t f : lost) {
        switch (kind++ % 4) {
        case 0: AfterFrame(f, [](const PresentedFrame&) { dd::LoseAllSurfaces(); }); break;
        case 1:
            AfterFrame(f,
                       [](const PresentedFrame&) { dd::LoseSurface(MainScreen->Back->DDSurface); });
            break;
        case 2:
            AfterFrame(f, [](const PresentedFrame&) { dd::LoseSurface(BackgroundPic->DDSurface); });
            break;
        default:
            AfterFrame(f, [](const PresentedFrame&) {
                dd::LoseSurface(FacesPic->DDSurface);
                dd::LoseSurface(PanelPic->DDSurface);
            });
        }
    }

    EXPECT_EQ(Run(kPlay), 0);
    ASSERT_EQ(frames_.size(), reference.size());
    for (size_t i = 0; i < frames_.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i) +
                     (lost.count(int64_t(i) - 1) ? ", right after a loss" : ""));
        ASSERT_EQ(frames_[i].t_ms, reference[i].t_ms);
        ASSERT_TRUE(SameState(frames_[i].state, reference[i].state));
        ASSERT_EQ(frames_[i].digest, reference[i].digest);
    }
    EXPECT_GT(frames_.back().state.Score, 0);
}

// Restore calls made in the frame being shown: called from a frame hook, which runs inside the
// frame's Flip (the last call recorded), it counts back to the Flip that showed the frame
// before.
int RestoresInThisFrame() {
    namespace dd = platform::ddraw;
    const auto& calls = dd::Calls();
    int count = 0;
    for (size_t i = calls.size() - 1; i-- > 0;) {
        if (calls[i].op == dd::Op::Flip && calls[i].result == DD_OK) break;
        count += calls[i].op == dd::Op::Restore;
    }
    return count;
}

// The scripted focus leaves the full-screen game and comes back, with no input meanwhile: both
// times every surface is lost, the game restores them in the very frame, and it goes on exactly
// as without.
TEST_F(GameRun, FocusLeavingAndReturningInFullScreenRestoresTheSurfacesAndTheGameGoesOn) {
    int reference_status;
    std::vector<FrameRecord> reference = RunInChild(kPlay, reference_status);
    ASSERT_EQ(reference_status, 0);

    std::string play = kPlay;
    play.insert(play.find("4000 move"), "2500 focus out\n3500 focus in\n");
    std::vector<int> restores;  // Restore calls made for each frame
    for (int64_t f = 0; f < int64_t(reference.size()); ++f)
        AfterFrame(
            f, [&restores](const PresentedFrame&) { restores.push_back(RestoresInThisFrame()); });

    EXPECT_EQ(Run(play), 0);
    ASSERT_EQ(frames_.size(), reference.size());
    ASSERT_EQ(restores.size(), reference.size());
    for (size_t i = 0; i < frames_.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i) + " at " + std::to_string(frames_[i].t_ms) +
                     " ms");
        int64_t previous = i > 0 ? frames_[i - 1].t_ms : -1;
        bool first_after_change = (frames_[i].t_ms >= 2500 && previous < 2500) ||
                                  (frames_[i].t_ms >= 3500 && previous < 3500);
        if (first_after_change)
            EXPECT_GT(restores[i], 0);
        else
            EXPECT_EQ(restores[i], 0);
        ASSERT_TRUE(SameState(frames_[i].state, reference[i].state));
        ASSERT_EQ(frames_[i].digest, reference[i].digest);
    }
    EXPECT_GT(frames_.back().state.Score, 0);
}

// In a window the game keeps the display when another window takes the focus: the focus leaves
// and comes back without a surface lost or restored, and the game goes on exactly as without.
TEST_F(GameRun, FocusLeavingAndReturningInAWindowLosesNoSurface) {
    int reference_status;
    std::vector<FrameRecord> reference = RunInChild(kPlay, reference_status);
    ASSERT_EQ(reference_status, 0);

    std::string play = kPlay;
    play.insert(play.find("4000 move"), "2500 focus out\n3500 focus in\n");
    // The game sets its mode at start; from the first frame on it is shown in a window.
    AfterFrame(0, [](const PresentedFrame&) { platform::DefaultNullHost().mode_set = false; });
    int restores = 0;  // Restore calls made for the frames after the first
    for (int64_t f = 1; f < int64_t(reference.size()); ++f)
        AfterFrame(f, [&restores](const PresentedFrame&) { restores += RestoresInThisFrame(); });

    EXPECT_EQ(Run(play), 0);
    EXPECT_EQ(restores, 0);
    ASSERT_EQ(frames_.size(), reference.size());
    for (size_t i = 0; i < frames_.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        ASSERT_TRUE(SameState(frames_[i].state, reference[i].state));
        ASSERT_EQ(frames_[i].digest, reference[i].digest);
    }
}

}  // namespace
