/*
 * Puts scripted events on the virtual clock's timeline and checks how the application object hands
 * them to a form. PumpEvents takes due events and updates the device state; ProcessMessages also
 * runs the form's handlers. The tests read the results from the form's log, from the device state
 * and from Application. Script, clock, devices and Application are shared objects, so the checks
 * rely on each test beginning with them in their initial state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/events/events.h"
#include "platform/host/host.h"
#include "platform/vcl/forms.h"
#include "platform/win32/clock.h"

namespace {

// Records each handler call as text in the log, so a test can compare both the calls and their
// order. The handlers capture this and write to the form's own members.
class TestForm : public TForm {
public:
    explicit TestForm(TComponent* owner) : TForm(owner) {
        BorderStyle = bsNone;
        Caption = "Kvim3";
        ClientWidth = 344;
        ClientHeight = 418;
        Position = poScreenCenter;
        OnMouseMove = [this](TObject*, TShiftState, int32_t x, int32_t y) {
            log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
        };
        OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int32_t, int32_t) {
            log.push_back("down " + std::to_string(int(b)));
        };
        OnClose = [this](TObject*, TCloseAction& action) {
            log.push_back("close");
            // caNone cancels the close; the attempt is logged before this, so refused ones count
            // too.
            if (refuse_close) action = caNone;
        };
    }
    std::vector<std::string> log;
    bool refuse_close = false;
};

platform::Event Move(int x, int y) {
    platform::Event e;
    e.kind = platform::EventKind::PointerMove;
    e.x = x;
    e.y = y;
    return e;
}

platform::Event Button(platform::EventKind kind, platform::MouseButton b) {
    platform::Event e;
    e.kind = kind;
    e.button = b;
    return e;
}

platform::Event Kind(platform::EventKind kind) {
    platform::Event e;
    e.kind = kind;
    return e;
}

TEST(Forms, EventsReachHandlersOnlyInsideProcessMessages) {
    TestForm* form = nullptr;
    Application->CreateForm(form);
    ASSERT_EQ(Application->MainForm, form);
    auto& script = platform::DefaultScript();
    script.At(0, Move(10, 20));
    script.At(0, Button(platform::EventKind::ButtonDown, platform::MouseButton::Right));
    script.At(0, Button(platform::EventKind::ButtonDown, platform::MouseButton::Middle));
    script.At(0, Button(platform::EventKind::ButtonUp, platform::MouseButton::Middle));
    // Due at 50 ms, so it stays in the script until the clock gets there.
    script.At(50, Move(30, 40));

    // Pumping for the input devices changes device state but runs no handler.
    platform::PumpEvents();
    // The device state has already changed while the log is still empty: the pumped events are
    // kept for the handlers and not used up.
    EXPECT_TRUE(form->log.empty());
    EXPECT_TRUE(platform::Devices().buttons[int(platform::MouseButton::Right)]);

    Application->ProcessMessages();
    // The button-up event leaves no entry because the form sets no handler for it. Right is logged
    // as 1 and middle as 2.
    EXPECT_EQ(form->log, (std::vector<std::string>{"move 10,20", "down 1", "down 2"}));

    // The later move is not due yet.
    Application->ProcessMessages();
    EXPECT_EQ(form->log.size(), 3u);
    // Advance takes nanoseconds; this is 50 ms, just enough to make the second move due.
    platform::DefaultVirtualClock().Advance(50 * 1000000LL);
    Application->ProcessMessages();
    EXPECT_EQ(form->log.back(), "move 30,40");
}

TEST(Forms, ClosingTheMainFormEndsTheApplicationUnlessRefused) {
    TestForm* form = nullptr;
    Application->CreateForm(form);
    form->refuse_close = true;
    form->Close();
    EXPECT_FALSE(Application->Terminated());
    form->refuse_close = false;
    // The second attempt comes as a window event instead of a direct Close call; both paths must
    // run OnClose, hence two entries in the log.
    platform::DefaultScript().At(0, Kind(platform::EventKind::CloseRequest));
    Application->ProcessMessages();
    EXPECT_EQ(form->log, (std::vector<std::string>{"close", "close"}));
    EXPECT_TRUE(Application->Terminated());
}

TEST(Forms, RunPaintsOnceShownAndPaintsArrivingDuringAPaintReenter) {
    TestForm* form = nullptr;
    Application->CreateForm(form);
    int depth = 0, paints = 0, max_depth = 0;
    // The first paint raises depth to 1 and queues an Expose due now; ProcessMessages then paints
    // again inside it, with depth 2. The check on paints keeps that inner call from queueing
    // another, so the nesting ends there. Closing the form afterwards is what lets Run return.
    form->OnPaint = [&](TObject*) {
        ++paints;
        max_depth = std::max(max_depth, ++depth);
        if (paints == 1) {
            // A paint message dispatched from inside the first paint's loop.
            platform::DefaultScript().At(platform::DefaultVirtualClock().Milliseconds(),
                                         Kind(platform::EventKind::Expose));
            Application->ProcessMessages();
            form->Close();
        }
        --depth;
    };
    // No Expose is queued beforehand, so the first paint comes from Run showing the form.
    Application->Run();
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(max_depth, 2);
    EXPECT_TRUE(platform::DefaultNullHost().window_open);
    EXPECT_EQ(Application->ExitCode, 0);
}

TEST(Forms, ShowExceptionReportsAndSetsAFailingExitCode) {
    // Capturing has to start before the call, as the message goes to stderr at once.
    testing::internal::CaptureStderr();
    Application->ShowException(Exception("broken"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("broken"), std::string::npos);
    EXPECT_EQ(Application->ExitCode, 1);
}

TEST(Forms, FocusLossReleasesEverythingHeld) {
    platform::Event key;
    key.kind = platform::EventKind::KeyDown;
    key.key = 0x39;
    auto& script = platform::DefaultScript();
    script.At(0, key);
    script.At(0, Button(platform::EventKind::ButtonDown, platform::MouseButton::Left));
    platform::PumpEvents();
    EXPECT_EQ(platform::Devices().keys[0x39], 0x80);
    // No key-up or button-up event is sent: losing the focus alone must clear both, since the
    // releases may go to another window.
    script.At(0, Kind(platform::EventKind::FocusLost));
    platform::PumpEvents();
    EXPECT_EQ(platform::Devices().keys[0x39], 0);
    EXPECT_FALSE(platform::Devices().buttons[0]);
    EXPECT_FALSE(platform::Devices().foreground);
    // Gaining the focus again only has to restore the foreground flag; what was held before is not
    // checked here.
    script.At(0, Kind(platform::EventKind::FocusGained));
    platform::PumpEvents();
    EXPECT_TRUE(platform::Devices().foreground);
}

}  // namespace
