// Mouse and keyboard taken away while the game plays, by the window losing the foreground or by
// a device reporting its input lost: nothing acts while they are gone, and once they are back
// the game reads them again.
#include <random>

#include "game/engine_objects.h"
#include "platform/dinput/input_faults.h"
#include "platform/events/events.h"
#include "tests/support/game_run.h"

namespace {

using platform::EventKind;

struct Seen {
    int64_t t_ms;
    bool key3, key2, left;
    int32_t band;
};

class InputLoss : public GameRun {
protected:
    // What the input devices gave each frame (the first `frames` frames).
    void Watch(int64_t frames) {
        for (int64_t i = 0; i < frames; ++i)
            AfterFrame(i, [this](const PresentedFrame& f) {
                seen_.push_back({f.t_ms, MainInput->Keys[DIK_3] != 0, MainInput->Keys[DIK_2] != 0,
                                 MainInput->ButtonDown[0], GameState.Band});
            });
    }
    static void Focus(int64_t ms, EventKind kind) {
        platform::Event e;
        e.kind = kind;
        platform::DefaultScript().At(ms, e);
    }
    // Whether any frame in [from, to) saw the condition.
    template <class Pred>
    bool Any(int64_t from, int64_t to, Pred pred) const {
        for (const Seen& s : seen_)
            if (s.t_ms >= from && s.t_ms < to && pred(s)) return true;
        return false;
    }

    std::vector<Seen> seen_;
};

TEST_F(InputLoss, NothingActsWhileTheWindowIsInTheBackgroundAndAllWorksOnceItIsBack) {
    Focus(1000, EventKind::FocusLost);
    Focus(2000, EventKind::FocusGained);
    Watch(400);
    EXPECT_EQ(Run("0 key SPACE down\n30 key SPACE up\n"
                  "1000 key 3 down\n1100 down left\n1500 up left\n1600 key 3 up\n"
                  "2500 key 2 down\n2600 key 2 up\n2700 down left\n2800 up left\n4000 end\n"),
              0);
    EXPECT_FALSE(Any(1000, 2000, [](const Seen& s) { return s.key3 || s.left; }));
    EXPECT_FALSE(Any(0, 4000, [](const Seen& s) { return s.band == 2; }));
    EXPECT_TRUE(Any(2500, 2600, [](const Seen& s) { return s.key2; }));
    EXPECT_TRUE(Any(2600, 4000, [](const Seen& s) { return s.band == 1; }));
    EXPECT_TRUE(Any(2700, 2800, [](const Seen& s) { return s.left; }));
}

// The focus leaves before the input devices are made and comes back while Space is held: the
// devices are acquired then, the held key starts a game, and keys and buttons work from there.
TEST_F(InputLoss, FocusLostWhileStartingWorksOnceItIsBackWithTheKeysHeldThen) {
    Focus(0, EventKind::FocusLost);
    Focus(1000, EventKind::FocusGained);
    Watch(400);
    EXPECT_EQ(Run("500 key SPACE down\n1200 key SPACE up\n"
                  "2000 key 3 down\n2100 key 3 up\n2200 down left\n2300 up left\n3000 end\n"),
              0);
    const FrameRecord* playing = First([](const GameStateRecord& s) { return !s.Paused; });
    ASSERT_NE(playing, nullptr) << "Space held when the focus came back started no game";
    EXPECT_GE(playing->t_ms, 1000);
    EXPECT_LT(playing->t_ms, 1200);
    EXPECT_TRUE(Any(2000, 2100, [](const Seen& s) { return s.key3; }));
    EXPECT_TRUE(Any(2100, 3000, [](const Seen& s) { return s.band == 2; }));
    EXPECT_TRUE(Any(2200, 2300, [](const Seen& s) { return s.left; }));
}

TEST_F(InputLoss, DevicesThatReportTheirInputLostAreAcquiredAgain) {
    using platform::InputDeviceKind;
    std::mt19937 random(7);
    std::uniform_int_distribution<int64_t> frame(5, 250);
    for (int i = 0; i < 12; ++i)
        AfterFrame(frame(random), [i](const PresentedFrame&) {
            platform::FailInputCall(i % 2 ? InputDeviceKind::Mouse : InputDeviceKind::Keyboard,
                                    platform::InputCall::GetDeviceState, DIERR_INPUTLOST);
        });
    Watch(400);
    EXPECT_EQ(Run("0 key SPACE down\n30 key SPACE up\n"
                  "4000 key 3 down\n4100 key 3 up\n4200 down left\n4300 up left\n5000 end\n"),
              0);
    EXPECT_TRUE(Any(4000, 4100, [](const Seen& s) { return s.key3; }));
    EXPECT_TRUE(Any(4100, 5000, [](const Seen& s) { return s.band == 2; }));
    EXPECT_TRUE(Any(4200, 4300, [](const Seen& s) { return s.left; }));
}

}  // namespace
