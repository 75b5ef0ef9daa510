#include "tests/support/game_run.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class ScreenTest : public GameRun {
protected:
    // The result screen with a known score, from the frame at 30 ms on.
    void ShowResult(int32_t score) {
        AfterFrame(1, [score](const PresentedFrame&) {
            GameState.Paused = true;
            GameState.GameOver = true;
            GameState.Score = score;
        });
    }
    std::vector<uint8_t> ScoreFile() {
        std::ifstream in(dir_ / "Frags.frg", std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
    }
};

TEST_F(ScreenTest, SpaceWinsOverF10OnTheMenu) {
    ASSERT_EQ(Run("0 key SPACE down\n0 key F10 down\n30 key SPACE up\n30 key F10 up\n100 end\n"),
              0);
    EXPECT_FALSE(frames_[0].state.Paused);
    EXPECT_GE(frames_.back().t_ms, 100);
}

TEST_F(ScreenTest, F10OnTheMenuEndsTheProgramAfterShowingThatFrame) {
    ASSERT_EQ(Run("50 key F10 down\n1000 end\n"), 0);
    EXPECT_EQ(frames_.back().t_ms, 60);
    EXPECT_TRUE(frames_.back().state.Paused);
}

struct ResultKeys {
    const char* keys;  // held together from the frame at 45 ms
    bool back_to_menu;
    bool closes;
    bool writes;
};

class ResultPriority : public ScreenTest, public testing::WithParamInterface<ResultKeys> {};

TEST_P(ResultPriority, SpaceThenF10ThenEnter) {
    const ResultKeys c = GetParam();
    ShowResult(0x01020304);
    std::string script;
    std::istringstream names(c.keys);
    for (std::string name; names >> name;) script += "40 key " + name + " down\n";
    script += "1000 end\n";
    ASSERT_EQ(Run(script), 0);
    // The frame at 45 ms reads the keys after drawing.
    ASSERT_GE(frames_.size(), 4u);
    EXPECT_EQ(frames_[3].state.GameOver, !c.back_to_menu);
    EXPECT_EQ(frames_.back().t_ms == 45, c.closes);
    EXPECT_EQ(fs::exists(dir_ / "Frags.frg"), c.writes);
    if (c.writes) {
        EXPECT_EQ(ScoreFile(), (std::vector<uint8_t>{4, 3, 2, 1}));
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ResultPriority,
                         testing::Values(ResultKeys{"RETURN", false, false, true},
                                         ResultKeys{"SPACE RETURN", true, false, false},
                                         ResultKeys{"F10 RETURN", false, true, false},
                                         ResultKeys{"SPACE F10", true, false, false}),
                         [](const testing::TestParamInfo<ResultKeys>& info) {
                             std::string name = info.param.keys;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST_F(ScreenTest, SpaceHeldOnTheResultGoesThroughTheMenuIntoANewGame) {
    ShowResult(77);
    ASSERT_EQ(Run("40 key SPACE down\n100 key SPACE up\n200 end\n"), 0);
    EXPECT_TRUE(frames_[2].state.GameOver);   // result at 30 ms
    EXPECT_FALSE(frames_[3].state.GameOver);  // Space read at 45 ms: the menu comes next
    EXPECT_TRUE(frames_[3].state.Paused);
    EXPECT_FALSE(frames_[4].state.Paused);  // the menu at 60 ms sees Space: a new game
    EXPECT_EQ(frames_[4].state.Minutes, 1);
    EXPECT_EQ(frames_[4].state.Seconds, 30);
    EXPECT_EQ(frames_[4].state.Score, 77);  // the score adds up over the run's games
}

TEST_F(ScreenTest, ScoreFileIsOverwrittenInItsFirstFourBytesOnly) {
    {
        std::ofstream out(dir_ / "Frags.frg", std::ios::binary);
        for (char b = 10; b < 20; ++b) out.put(b);
    }
    ShowResult(-2);
    ASSERT_EQ(Run("40 key RETURN down\n100 key RETURN up\n200 end\n"), 0);
    EXPECT_EQ(ScoreFile(), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 14, 15, 16, 17, 18, 19}));
}

TEST_F(ScreenTest, ScoreBytesThatATextStreamWouldChangeAreKeptAsTheyAre) {
    // Line feed, carriage return and Ctrl+Z: what a Windows text-mode stream would turn into
    // CR LF, or stop reading at.
    ShowResult(0x0A1A0D0A);
    ASSERT_EQ(Run("40 key RETURN down\n100 key RETURN up\n200 end\n"), 0);
    EXPECT_EQ(ScoreFile(), (std::vector<uint8_t>{0x0A, 0x0D, 0x1A, 0x0A}));
}

TEST_F(ScreenTest, ScoreFileThatCannotBeWrittenLeavesTheGameRunning) {
    fs::create_directory(dir_ / "Frags.frg");  // not openable for writing, even by root
    ShowResult(5);
    ASSERT_EQ(Run("40 key RETURN down\n100 key RETURN up\n300 end\n"), 0);
    EXPECT_GE(frames_.back().t_ms, 300);
    EXPECT_TRUE(fs::is_directory(dir_ / "Frags.frg"));
}

}  // namespace
