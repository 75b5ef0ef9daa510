// The display: its arrangements, flags, failure codes, presentation and the frame-rate text.
#include <gtest/gtest.h>

#include "graphics_fixture.h"
#include "platform/host/host.h"
#include "platform/win32/clock.h"
#include "platform/win32/win32.h"

using namespace gfxtest;
namespace dd = platform::ddraw;

namespace {

// Scans the call log from its start, so the result is the earliest call of that kind since the
// last dd::ClearCalls, or null when there was none. The pointer refers to the log's own record and
// not to a copy, so the tests read it before they clear the log.
const dd::CallRecord* FirstCall(dd::Op op) {
    for (const auto& call : dd::Calls())
        if (call.op == op) return &call;
    return nullptr;
}

// Follows the Next links from First, so comparing the result with a vector checks the order of the
// list as well as its members.
std::vector<NDX_Surface*> Listed(NDX_SurfaceList& list) {
    std::vector<NDX_Surface*> out;
    for (SurfaceNode* node = list.First; node; node = node->Next) out.push_back(node->Surface);
    return out;
}

class ScreenTest : public DisplayTest {};

}  // namespace

// Neither CreateDirectDraw nor CreateDisplay has run, so Flip has to give up before it reaches
// DirectDraw; the empty log shows that it did. The constructor alone supplies one driver entry,
// whose null Guid is DirectDraw's way of naming the active display driver.
TEST_F(ScreenTest, FlipBeforeAnyDisplayFindsNoBackSurfaceAndCallsNothing) {
    NDX_Screen screen;
    EXPECT_EQ(screen.DriverCount, 1);
    EXPECT_EQ(screen.Drivers[0].Guid, nullptr);
    dd::ClearCalls();
    EXPECT_EQ(screen.Flip(), ScreenResult::NoBackSurface);
    EXPECT_TRUE(dd::Calls().empty());
}

// Follows the default flags from creation to the first Flip. The call log shows what was asked of
// DirectDraw, and the front buffer's address before and after shows that Flip exchanges the two
// buffers.
TEST_F(ScreenTest, GameArrangementIsAFlipChainThatSwapsWithoutCopying) {
    screen = std::make_unique<NDX_Screen>();
    ASSERT_EQ(screen->CreateDirectDraw(), 0);
    ASSERT_EQ(screen->CreateDisplay(0, FakeWindow(), 640, 480, 16), 0);

    const dd::CallRecord* level = FirstCall(dd::Op::SetCooperativeLevel);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->flags, 0x11u);
    const dd::CallRecord* mode = FirstCall(dd::Op::SetDisplayMode);
    EXPECT_EQ(mode->x, 640);
    EXPECT_EQ(mode->y, 480);
    EXPECT_EQ(mode->value, 16u);
    const dd::CallRecord* create = FirstCall(dd::Op::CreateSurface);
    EXPECT_EQ(create->flags, 0x21u);
    EXPECT_EQ(create->caps, 0x218u);
    EXPECT_EQ(create->value, 1u);
    EXPECT_EQ(FirstCall(dd::Op::GetAttachedSurface)->caps, 0x4u);

    EXPECT_FALSE(screen->SeparateBack);
    EXPECT_EQ(screen->ClipRect.right, 640);
    EXPECT_EQ(screen->ClipRect.bottom, 480);
    EXPECT_EQ(Listed(*screen->Surfaces),
              (std::vector<NDX_Surface*>{screen->Back, screen->Primary}));
    EXPECT_EQ(screen->PixelFormat->Kind, 2);
    EXPECT_EQ(screen->Back->Palette, screen->Palette);
    // The back surface points at the screen's own ClipRect and holds no copy of it, so the
    // rectangle must live as long as the surface uses it.
    EXPECT_EQ(screen->Back->Clip, &screen->ClipRect);

    auto& host = platform::DefaultNullHost();
    // The host is shared by its users, so the test takes the present count as a baseline and
    // expects exactly one more.
    int presented = host.presented;
    const void* shown = nullptr;
    // The callback captures locals of this test by reference and the host outlives them, so it is
    // cleared straight after Flip. Left in place, a later present would write through a dead
    // reference.
    host.on_present = [&](const void* pixels, int, int w, int h, platform::PixelLayout layout) {
        shown = pixels;
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
        EXPECT_EQ(layout, platform::PixelLayout::Rgb565);
    };
    // The square covers 10 to 19 both ways, so pixel (15, 15), read from both buffers below, lies
    // inside it.
    ASSERT_EQ(screen->Back->FillRect(10, 10, 20, 20, 0xF800), 0);
    dd::FrontView before;
    ASSERT_TRUE(dd::ReadFront(before));
    dd::ClearCalls();
    ASSERT_EQ(screen->Flip(), 0);
    host.on_present = nullptr;

    ASSERT_EQ(dd::CountCalls(dd::Op::Flip), 1);
    EXPECT_EQ(FirstCall(dd::Op::Flip)->flags, 0x1u);
    EXPECT_EQ(host.presented, presented + 1);
    dd::FrontView after;
    ASSERT_TRUE(dd::ReadFront(after));
    EXPECT_EQ(shown, after.pixels);
    EXPECT_NE(before.pixels, after.pixels) << "the buffers are swapped, not copied";
    // The pitch counts bytes, so the row is found on the byte pointer first and only then is the
    // address read as 16-bit pixels.
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(after.pixels + 15 * after.pitch)[15], 0xF800);
    // The back buffer now holds the old front: black.
    EXPECT_EQ(PixelAt(*screen->Back, 15, 15), 0u);
}

// One flag combination and what it must lead to. At most one of flip_chain and separate_back is
// true; with both false the test takes its primary-only branch, where back_caps is not looked at.
struct FlagCase {
    uint32_t flags;
    DWORD level;
    DWORD primary_caps;
    bool flip_chain;
    bool separate_back;
    DWORD back_caps;  // GetAttachedSurface request, or the separate back surface's caps
};

class ScreenFlags : public DisplayTest, public ::testing::WithParamInterface<FlagCase> {};

// Checks the cooperative level and the primary's caps for each row, then takes one of three
// branches: an attached back buffer, a back surface of its own, or no back surface at all.
TEST_P(ScreenFlags, ChooseTheArrangementAndCapabilities) {
    const FlagCase& c = GetParam();
    screen = std::make_unique<NDX_Screen>();
    ASSERT_EQ(screen->CreateDirectDraw(), 0);
    ASSERT_EQ(screen->CreateDisplay(c.flags, FakeWindow(), 320, 240, 16), 0);

    EXPECT_EQ(FirstCall(dd::Op::SetCooperativeLevel)->flags, c.level);
    // Keeps the creations in call order: the primary is creates[0], and a separate back surface,
    // when there is one, is creates[1].
    std::vector<const dd::CallRecord*> creates;
    for (const auto& call : dd::Calls())
        if (call.op == dd::Op::CreateSurface) creates.push_back(&call);
    ASSERT_FALSE(creates.empty());
    EXPECT_EQ(creates[0]->caps, c.primary_caps);
    EXPECT_EQ(screen->SeparateBack, c.separate_back);
    if (c.flip_chain) {
        EXPECT_EQ(FirstCall(dd::Op::GetAttachedSurface)->caps, c.back_caps);
        EXPECT_EQ(screen->Surfaces->Count, 2);
    } else if (c.separate_back) {
        ASSERT_EQ(creates.size(), 2u);
        EXPECT_EQ(creates[1]->caps, c.back_caps);
        EXPECT_EQ(screen->Back->MemoryType, 3);
        EXPECT_EQ(Listed(*screen->Surfaces),
                  (std::vector<NDX_Surface*>{screen->Back, screen->Primary}));
        // Flip copies the whole back surface onto the primary.
        ASSERT_EQ(screen->Back->FillRect(0, 0, 5, 5, 0x1234), 0);
        // Clears the creation calls, so the BltFast found below can only come from Flip.
        dd::ClearCalls();
        EXPECT_EQ(screen->Flip(), 0);
        const dd::CallRecord* copy = FirstCall(dd::Op::BltFast);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->flags, 0x10u);
        EXPECT_EQ(copy->rect.right, 320);
        EXPECT_EQ(copy->rect.bottom, 240);
        // Pixel (4, 4) is the last one inside the 5 by 5 fill, because the right and bottom edges
        // are exclusive.
        EXPECT_EQ(PixelAt(*screen->Primary, 4, 4), 0x1234u);
    } else {
        EXPECT_EQ(creates.size(), 1u);
        // The Back object still exists here but has no DirectDraw surface behind it. Flip then
        // answers PresentFailed, while a screen that never got a display answers NoBackSurface.
        EXPECT_EQ(screen->Back->DDSurface, nullptr);
        EXPECT_EQ(Listed(*screen->Surfaces), (std::vector<NDX_Surface*>{screen->Primary}));
        // The primary alone cannot flip.
        EXPECT_EQ(screen->Flip(), ScreenResult::PresentFailed);
    }
}

// PrimaryOnly wins when BlitBack is given too. Device3D adds 0x2000 to both caps values, so 0x218
// becomes 0x2218 and 0x4 becomes 0x2004. AllowReboot changes only the cooperative level, from 0x11
// to 0x13.
INSTANTIATE_TEST_SUITE_P(
    Flags, ScreenFlags,
    ::testing::Values(FlagCase{0, 0x11, 0x218, true, false, 0x4},
                      FlagCase{PrimaryOnly, 0x11, 0x200, false, false, 0},
                      FlagCase{PrimaryOnly | BlitBack, 0x11, 0x200, false, false, 0},
                      FlagCase{BlitBack, 0x11, 0x200, false, true, 0x840},
                      FlagCase{BlitBack | Device3D, 0x11, 0x2200, false, true, 0x2840},
                      FlagCase{Device3D, 0x11, 0x2218, true, false, 0x2004},
                      FlagCase{AllowReboot, 0x13, 0x218, true, false, 0x4}));

struct FailureCase {
    dd::Op op;
    EngineResult expected;
};

class ScreenFailures : public DisplayTest, public ::testing::WithParamInterface<FailureCase> {};

// The failure is armed before the first step, since the chosen call may belong to CreateDirectDraw
// or to CreateDisplay. The second step runs only if the first returned 0, so the code compared is
// that of the step that failed.
TEST_P(ScreenFailures, ReportTheirCodes) {
    screen = std::make_unique<NDX_Screen>();
    dd::FailNextCall(GetParam().op, DDERR_UNSUPPORTED);
    EngineResult result = screen->CreateDirectDraw();
    if (result == 0) result = screen->CreateDisplay(0, FakeWindow(), 640, 480, 16);
    EXPECT_EQ(result, GetParam().expected);
    // Nothing is called through a missing surface afterwards.
    EXPECT_EQ(screen->Flip(), ScreenResult::NoBackSurface);
}

// DirectDrawCreate and QueryInterface share one code, so a caller cannot tell these two apart.
// Each later stage has its own.
INSTANTIATE_TEST_SUITE_P(
    Codes, ScreenFailures,
    ::testing::Values(
        FailureCase{dd::Op::DirectDrawCreate, ScreenResult::NoDirectDraw},
        FailureCase{dd::Op::QueryInterface, ScreenResult::NoDirectDraw},
        FailureCase{dd::Op::SetCooperativeLevel, ScreenResult::CooperativeLevelRefused},
        FailureCase{dd::Op::SetDisplayMode, ScreenResult::DisplayModeRefused},
        FailureCase{dd::Op::CreateSurface, ScreenResult::NoPrimarySurface},
        FailureCase{dd::Op::GetAttachedSurface, ScreenResult::BackBufferNotAttached}));

TEST_F(ScreenTest, CreateDisplayWithoutDirectDrawCallsNothing) {
    // This local hides the fixture's screen, and its CreateDirectDraw is left out on purpose.
    NDX_Screen screen;
    dd::ClearCalls();
    EXPECT_EQ(screen.CreateDisplay(0, FakeWindow(), 640, 480, 16), ScreenResult::NoDirectDraw);
    EXPECT_TRUE(dd::Calls().empty());
    EXPECT_EQ(screen.Flip(), ScreenResult::NoBackSurface);
}

// The picture belongs to the test, not to the screen. A second CreateDisplay therefore clears its
// Screen and DDSurface pointers but must not delete it.
TEST_F(ScreenTest, SecondCreateDisplayDetachesEarlierSurfaces) {
    Open();
    NDX_Surface* picture = new NDX_Surface;
    ASSERT_EQ(picture->Create(screen.get(), 1, 32, 32), 0);
    EXPECT_EQ(screen->Surfaces->Count, 3);

    ASSERT_EQ(screen->CreateDisplay(0, FakeWindow(), 320, 240, 16), 0);
    EXPECT_EQ(picture->Screen, nullptr);
    EXPECT_EQ(picture->DDSurface, nullptr);
    EXPECT_EQ(screen->Surfaces->Count, 2);
    // Deleting a detached surface must leave the new list alone, which still holds just the back
    // surface and the primary.
    delete picture;
    EXPECT_EQ(Listed(*screen->Surfaces),
              (std::vector<NDX_Surface*>{screen->Back, screen->Primary}));
    EXPECT_EQ(screen->ClipRect.right, 320);
    EXPECT_EQ(screen->Flip(), 0);
}

// The first present meets the loss, one Restore brings back the whole chain, and the second
// present succeeds. Nothing is tried a third time.
TEST_F(ScreenTest, FlipRestoresALostChainAndPresentsExactlyTwice) {
    Open();
    dd::LoseAllSurfaces();
    EXPECT_EQ(screen->Flip(), 0);
    EXPECT_EQ(dd::CountCalls(dd::Op::Flip), 2);
    EXPECT_EQ(dd::CountCalls(dd::Op::Restore), 1);

    // Lost again on the retry: the present fails, and the next Flip tries afresh.
    dd::ClearCalls();
    // Each armed failure is used up by one call: the first by the present, the second by its
    // retry. None is left for the Flip after that, which succeeds.
    dd::FailNextCall(dd::Op::Flip, DDERR_SURFACELOST);
    dd::FailNextCall(dd::Op::Flip, DDERR_SURFACELOST);
    EXPECT_EQ(screen->Flip(), ScreenResult::PresentFailed);
    EXPECT_EQ(dd::CountCalls(dd::Op::Flip), 2);
    EXPECT_EQ(screen->Flip(), 0);

    // Any other failure is reported without a retry.
    dd::ClearCalls();
    dd::FailNextCall(dd::Op::Flip, DDERR_SURFACEBUSY);
    EXPECT_EQ(screen->Flip(), ScreenResult::PresentFailed);
    EXPECT_EQ(dd::CountCalls(dd::Op::Flip), 1);
}

// The two surfaces are separate here, so each needs its own Restore, where the flip chain needs
// one for both. The two copies are the one that met the loss and its retry.
TEST_F(ScreenTest, BlitBackFlipRestoresBothSurfacesAndCopiesTwice) {
    Open(640, 480, 16, BlitBack);
    dd::LoseAllSurfaces();
    EXPECT_EQ(screen->Flip(), 0);
    EXPECT_EQ(dd::CountCalls(dd::Op::BltFast), 2);
    EXPECT_EQ(dd::CountCalls(dd::Op::Restore), 2);
}

TEST_F(ScreenTest, DestructionReleasesEverySurfaceBeforeTheDirectDrawObject) {
    Open();
    // This surface is on the stack and outlives the screen, so its destructor runs when the screen
    // is gone. The screen must have cleared its pointers by then, or the destructor would follow a
    // dangling one.
    NDX_Surface picture;
    ASSERT_EQ(picture.Create(screen.get(), 1, 16, 16), 0);
    EXPECT_GT(dd::VideoMemoryInUse(), 0u);
    screen.reset();
    EXPECT_EQ(picture.Screen, nullptr);
    EXPECT_EQ(picture.DDSurface, nullptr);
    EXPECT_EQ(dd::VideoMemoryInUse(), 0u);
    dd::FrontView front;
    EXPECT_FALSE(dd::ReadFront(front));
}

// The frame-rate text, compared with the same text drawn directly.
class FrameRateTest : public DisplayTest {
protected:
    // Blanks the back surface first, so that text from an earlier readout cannot reach the
    // comparison. Each use also counts as one DrawFrameRate call, which matters where frames are
    // counted.
    std::vector<uint32_t> Readout() {
        screen->Back->Fill(0);
        EXPECT_EQ(screen->DrawFrameRate(0, 0), 0);
        return AllPixels(*screen->Back);
    }
    // Draws the expected text at the same place, white on black, so the two pictures can be
    // compared pixel by pixel without knowing the font.
    std::vector<uint32_t> Expected(const char* text) {
        screen->Back->Fill(0);
        screen->Back->DrawTextOpaque(text, 0, 0, 0xFFFFFF, 0);
        return AllPixels(*screen->Back);
    }
};

// Four significant digits with trailing zeros dropped, as printf's %.4g gives. 123.456 rounds to
// 123.5; 1000 still fits in four digits, but 12346 does not and turns into 1.235e+04. 0.00005 is
// below 0.0001, so it takes an exponent too.
TEST_F(FrameRateTest, FormatsFourSignificantDigitsInGeneralStyle) {
    Open(200, 40, 16);
    auto& clock = platform::DefaultVirtualClock();
    clock.SetTickBase(50000);
    struct Case {
        double rate;
        const char* text;
    } cases[] = {{60, "FPS=60"},         {59.94, "FPS=59.94"}, {62.5, "FPS=62.5"},
                 {123.456, "FPS=123.5"}, {0, "FPS=0"},         {12346, "FPS=1.235e+04"},
                 {0.00005, "FPS=5e-05"}, {1000, "FPS=1000"}};
    for (const Case& c : cases) {
        // With the last update set to the present moment no time has passed, so DrawFrameRate
        // shows the planted rate and does not compute a new one.
        screen->FrameTime = timeGetTime();
        screen->FrameRate = c.rate;
        EXPECT_EQ(Readout(), Expected(c.text)) << c.text;
    }
}

TEST_F(FrameRateTest, UpdatesAfterMoreThanASecondAcrossTheClockWrap) {
    Open(200, 40, 16);
    auto& clock = platform::DefaultVirtualClock();
    // Subtracting the time already elapsed puts the counter at 0xFFFFFF00, 256 ms before it wraps.
    // The sixteenth 17 ms frame crosses zero, and at 1003 ms the counter reads 747, so only an
    // unsigned 32-bit difference gives the right interval.
    clock.SetTickBase(0xFFFFFF00u - uint32_t(clock.Milliseconds()));
    EXPECT_EQ(Readout(), Expected("FPS=0"));
    // 17 ms frames: the call 1003 ms after the first recomputes over 59 frames.
    for (int frame = 1; frame < 59; ++frame) {
        clock.Advance(17'000'000);
        screen->DrawFrameRate(0, 0);
        // The last pass stands at 58 * 17 = 986 ms, still within the second, so the rate has not
        // changed.
        EXPECT_EQ(screen->FrameRate, 0.0) << frame;
    }
    clock.Advance(17'000'000);
    EXPECT_EQ(Readout(), Expected("FPS=58.82"));
    EXPECT_NEAR(screen->FrameRate, 59 * 1000.0 / 1003, 1e-9);
    // The call that recomputes is not among the 59 frames it measured; it becomes the first frame
    // of the next interval.
    EXPECT_EQ(screen->FrameCount, 1u);
}
