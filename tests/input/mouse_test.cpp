/*
 * Sends button, key and motion events through the fixture's helpers and checks what the next
 * input.Update() leaves in the public fields of the input object. Nothing shows up there until
 * Update runs, so each step is a pair: send events, then update. ButtonPressed reports the change
 * to down, while ButtonDown reports the state. The double-press cases reuse the same set-up as
 * parameterized tests and also steer the clock, since they depend on the tick counter.
 */
#include <vector>

#include "tests/input/input_fixture.h"

namespace {

using platform::MouseButton;

class MouseInput : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        ASSERT_EQ(CreateInput(), 0);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // working mouse.
        ASSERT_TRUE(input.UseMouse);
    }
};

TEST_F(MouseInput, PressIsReportedByExactlyOneUpdate) {
    Down(MouseButton::Left);
    input.Update();
    EXPECT_TRUE(input.ButtonPressed[0]);
    EXPECT_TRUE(input.ButtonDown[0]);

    input.Update();  // still held
    EXPECT_FALSE(input.ButtonPressed[0]);
    EXPECT_TRUE(input.ButtonDown[0]);

    Up(MouseButton::Left);
    input.Update();
    EXPECT_FALSE(input.ButtonPressed[0]);
    EXPECT_FALSE(input.ButtonDown[0]);

    Down(MouseButton::Left);
    input.Update();
    EXPECT_TRUE(input.ButtonPressed[0]);
}

// The input arrays use 0 for left, 1 for middle and 2 for right. The form handlers number right 1
// and middle 2, so an index must not be carried from one to the other.
TEST_F(MouseInput, RightAndMiddleButtonsAreCrossed) {
    struct Case {
        MouseButton button;
        int index;
    };
    for (Case c :
         {Case{MouseButton::Left, 0}, Case{MouseButton::Middle, 1}, Case{MouseButton::Right, 2}}) {
        SCOPED_TRACE(c.index);
        Down(c.button);
        input.Update();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(input.ButtonDown[i], i == c.index) << i;
            EXPECT_EQ(input.ButtonPressed[i], i == c.index) << i;
        }
        // The release needs its own Update, or the next round would still find this button down at
        // another index.
        Up(c.button);
        input.Update();
    }
}

// Both changes arrive before one Update. The tap must still show in that Update, although the
// button and key are already up, and be gone in the next.
TEST_F(MouseInput, TapsBetweenTwoUpdatesAreSeenOnce) {
    Down(MouseButton::Left);
    Up(MouseButton::Left);
    KeyDown(DIK_SPACE);
    KeyUp(DIK_SPACE);
    input.Update();
    EXPECT_TRUE(input.ButtonPressed[0]);
    EXPECT_EQ(input.Keys[DIK_SPACE], 0x80);
    input.Update();
    EXPECT_FALSE(input.ButtonPressed[0]);
    EXPECT_FALSE(input.ButtonDown[0]);
    EXPECT_EQ(input.Keys[DIK_SPACE], 0);
}

TEST_F(MouseInput, MotionIsRelativeAndPositionStaysInsideTheScreen) {
    ASSERT_EQ(input.MouseBounds.right, 640);
    ASSERT_EQ(input.MouseBounds.bottom, 480);
    Move(30, 20);
    Move(5, 4);
    input.Update();
    EXPECT_EQ(input.MouseDeltaX, 35);
    EXPECT_EQ(input.MouseDeltaY, 24);
    EXPECT_EQ(input.MousePosX, 35);
    EXPECT_EQ(input.MousePosY, 24);

    input.Update();  // no motion since the last read
    EXPECT_EQ(input.MouseDeltaX, 0);
    EXPECT_EQ(input.MousePosX, 35);

    // The position would be 35 + 100000; it stops at 639 because the right and bottom bounds are
    // exclusive.
    Move(100000, 100000);
    input.Update();
    EXPECT_EQ(input.MouseDeltaX, 100000);  // the motion itself is not clamped
    EXPECT_EQ(input.MousePosX, 639);
    EXPECT_EQ(input.MousePosY, 479);

    Move(-100000, -100000);
    input.Update();
    EXPECT_EQ(input.MousePosX, 0);
    EXPECT_EQ(input.MousePosY, 0);
}

// From position 0,0 the move gives x = -5, raised to the left bound 100 and then lowered to 50 - 1
// = 49; y = 7 goes to 200 and then to 59. Clamping in the other order would end at 100 and 200.
TEST_F(MouseInput, UpperBoundIsAppliedAfterTheLowerOne) {
    input.MouseBounds = RECT{100, 200, 50, 60};  // empty: the bounds cross
    Move(-5, 7);
    input.Update();
    EXPECT_EQ(input.MousePosX, 49);
    EXPECT_EQ(input.MousePosY, 59);
}

TEST_F(MouseInput, BoundsComeFromTheScreenSizeAtCreate) {
    auto& host = platform::DefaultNullHost();
    int width = host.screen_width, height = host.screen_height;
    host.screen_width = 800;
    host.screen_height = 600;
    NDX_Input other;
    other.Create(GetModuleHandleA(nullptr), nullptr);
    // The host object is shared, so its size is put back for other tests. Doing it before the
    // checks also shows that the bounds were taken during Create and do not follow the host
    // afterwards.
    host.screen_width = width;
    host.screen_height = height;
    EXPECT_EQ(other.MouseBounds.left, 0);
    EXPECT_EQ(other.MouseBounds.top, 0);
    EXPECT_EQ(other.MouseBounds.right, 800);
    EXPECT_EQ(other.MouseBounds.bottom, 600);
}

// Presses of one button at the given milliseconds (each released before the next) and which
// of them are double presses, with the tick counter starting at `tick_base`.
struct DoubleCase {
    // Becomes part of the gtest test name, so it may hold only letters and digits.
    const char* name;
    uint32_t tick_base;
    std::vector<int64_t> press_ms;
    // Read with the same index as press_ms, so both lists need the same length.
    std::vector<bool> doubles;
};

void PrintTo(const DoubleCase& c, std::ostream* out) { *out << c.name; }

class DoublePress : public MouseInput, public ::testing::WithParamInterface<DoubleCase> {};

// A press is double when it comes less than 300 ms after the last single press, and a double press
// does not move that reference. With presses at 0, 200, 250, 350 and 600, the ones at 200 and 250
// count from 0, 350 is too late and becomes the new reference, and 600 is 250 after it.
TEST_P(DoublePress, FollowsTheLastSinglePress) {
    const DoubleCase& c = GetParam();
    for (MouseButton button : {MouseButton::Left, MouseButton::Middle, MouseButton::Right}) {
        int index = button == MouseButton::Left ? 0 : button == MouseButton::Middle ? 1 : 2;
        SCOPED_TRACE(index);
        int64_t start = Clock().Milliseconds();
        // Cancels the time already passed, so every button sees the same ticks. With a start of
        // 5600 and a base of 100000 the new base is 94400, and the counter reads 100000 again.
        // Unsigned wrap keeps this right when the start exceeds the base.
        Clock().SetTickBase(c.tick_base - uint32_t(start));
        for (size_t i = 0; i < c.press_ms.size(); ++i) {
            AdvanceMs(start + c.press_ms[i] - Clock().Milliseconds());
            Down(button);
            input.Update();
            ASSERT_TRUE(input.ButtonPressed[index]) << c.press_ms[i];
            EXPECT_EQ(input.ButtonDouble[index], c.doubles[i]) << c.press_ms[i];
            Up(button);
            input.Update();
            EXPECT_FALSE(input.ButtonDouble[index]);
        }
        AdvanceMs(5000);  // the next button starts fresh
    }
}

// The wrap case starts 256 ticks before the counter overflows, so the presses at 350 and 600 fall
// after it and only an unsigned difference gives the right interval. The last two cases fix that a
// first press is measured from tick 0: at tick 100 it is double, at 300 it is single.
INSTANTIATE_TEST_SUITE_P(
    Presses, DoublePress,
    ::testing::Values(
        DoubleCase{"WithinTheIntervalOfTheFirst",
                   100000,
                   {0, 200, 250, 350, 600},
                   {false, true, true, false, true}},
        DoubleCase{"ExactlyTheIntervalIsSingle", 100000, {0, 300, 599}, {false, false, true}},
        DoubleCase{"AcrossTheTickWrap",
                   0xFFFFFF00u,
                   {0, 200, 250, 350, 600},
                   {false, true, true, false, true}},
        DoubleCase{"FirstPressNearTickZero", 100, {0, 500}, {true, false}},
        DoubleCase{"FirstPressAtTick300", 300, {0}, {false}}),
    [](const ::testing::TestParamInfo<DoubleCase>& info) { return info.param.name; });

}  // namespace
