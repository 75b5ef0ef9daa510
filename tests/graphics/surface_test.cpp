// Surfaces: creation in each memory type, clipped and colour-keyed copies, fills, locks,
// device contexts, palettes and the restore-and-retry rule.
#include <gtest/gtest.h>

#include <functional>

#include "graphics_fixture.h"

using namespace gfxtest;
namespace dd = platform::ddraw;

namespace {

// Returns copies, so the records stay usable after the log is cleared.
std::vector<dd::CallRecord> CallsOf(dd::Op op) {
    std::vector<dd::CallRecord> out;
    for (const auto& call : dd::Calls())
        if (call.op == op) out.push_back(call);
    return out;
}

// Opens the default display before each test. The parameterised fixtures below derive from
// DisplayTest directly, so their tests call Open themselves.
class SurfaceTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        Open();
    }
};

}  // namespace

// Where a 60 by 90 source is drawn, and the source rectangle and position that must reach BltFast
// after clipping. When drawn is false the rectangle comes out inverted and the copy must fail.
struct ClipCase {
    int32_t x, y;
    RECT expected_rect;
    int32_t expected_x, expected_y;
    bool drawn;
};

class DrawRectClipping : public DisplayTest, public ::testing::WithParamInterface<ClipCase> {};

// Reads the clipped values from the recorded BltFast call, then checks two opposite corners of the
// copy against the position written into each source pixel.
TEST_P(DrawRectClipping, ClipsAgainstTheSourceClipRectangle) {
    Open();
    const ClipCase& c = GetParam();
    NDX_Surface source;
    ASSERT_EQ(source.Create(screen.get(), 1, 60, 90), 0);
    // Every source pixel tells where it came from.
    ASSERT_EQ(source.Lock(), 0);
    // The 60-pixel rows are numbered 64 apart, so no two pixels share a value, and the added 1
    // keeps zero unused. The largest value is 89 * 64 + 59 + 1 = 5756, well within 16 bits.
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 60; ++x)
            reinterpret_cast<uint16_t*>(source.Pixels + y * source.Pitch)[x] =
                uint16_t(y * 64 + x + 1);
    ASSERT_EQ(source.Unlock(), 0);
    dd::ClearCalls();

    HRESULT result = source.DrawRect(screen->Back, c.x, c.y, RECT{0, 0, 60, 90});
    auto copies = CallsOf(dd::Op::BltFast);
    // Holds for the off-screen cases as well: DrawRect passes the inverted rectangle on and
    // returns the failure that comes back, with no early exit of its own.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].x, c.expected_x);
    EXPECT_EQ(copies[0].y, c.expected_y);
    EXPECT_EQ(copies[0].rect.left, c.expected_rect.left);
    EXPECT_EQ(copies[0].rect.top, c.expected_rect.top);
    EXPECT_EQ(copies[0].rect.right, c.expected_rect.right);
    EXPECT_EQ(copies[0].rect.bottom, c.expected_rect.bottom);
    EXPECT_EQ(copies[0].flags, DDBLTFAST_WAIT);
    if (!c.drawn) {
        EXPECT_NE(result, DD_OK);
        return;
    }
    ASSERT_EQ(result, DD_OK);
    // The corners of the copy hold the matching source pixels.
    int w = c.expected_rect.right - c.expected_rect.left;
    int h = c.expected_rect.bottom - c.expected_rect.top;
    EXPECT_EQ(PixelAt(*screen->Back, c.expected_x, c.expected_y),
              uint32_t(c.expected_rect.top * 64 + c.expected_rect.left + 1));
    // The rectangle's edges are exclusive, so the last pixel is at right - 1 and bottom - 1; the
    // final + 1 is the offset used when the source was filled.
    EXPECT_EQ(PixelAt(*screen->Back, c.expected_x + w - 1, c.expected_y + h - 1),
              uint32_t((c.expected_rect.bottom - 1) * 64 + c.expected_rect.right - 1 + 1));
}

// On a 640 by 480 display, x = -10 moves the left edge to 10 and the target to 0. At x = 600 the
// source would end at 660, so 20 columns go and the right edge is 40. At x = 700 the overshoot is
// 120, which leaves 60 - 120 = -60, an empty copy.
INSTANTIATE_TEST_SUITE_P(Cases, DrawRectClipping,
                         ::testing::Values(ClipCase{-10, 5, {10, 0, 60, 90}, 0, 5, true},
                                           ClipCase{600, 400, {0, 0, 40, 80}, 600, 400, true},
                                           ClipCase{5, -20, {0, 20, 60, 90}, 5, 0, true},
                                           ClipCase{-5, -5, {5, 5, 60, 90}, 0, 0, true},
                                           ClipCase{100, 100, {0, 0, 60, 90}, 100, 100, true},
                                           ClipCase{700, 0, {0, 0, -60, 90}, 700, 0, false},
                                           ClipCase{0, 500, {0, 0, 60, -20}, 0, 500, false}));

// The background 0x7777 is neither a key nor a source value, so wherever it is still visible a
// pixel was skipped.
TEST_F(SurfaceTest, ColourKeyedCopiesSkipKeyPixelsOnlyWhenTransparent) {
    NDX_Surface source;
    ASSERT_EQ(source.Create(screen.get(), 1, 4, 1), 0);
    ASSERT_EQ(source.Lock(), 0);
    const uint16_t row[4] = {0, 0x1111, 0, 0x2222};
    std::memcpy(source.Pixels, row, sizeof(row));
    ASSERT_EQ(source.Unlock(), 0);

    struct Case {
        bool transparent;
        uint32_t key;
        std::vector<uint32_t> expected;
    } cases[] = {{true, 0, {0x7777, 0x1111, 0x7777, 0x2222}},
                 {false, 0, {0, 0x1111, 0, 0x2222}},
                 {false, 0x1111, {0, 0x1111, 0, 0x2222}},
                 {true, 0x1111, {0, 0x7777, 0, 0x2222}}};
    for (const Case& c : cases) {
        // The key is set in every case, even with transparency off. The third case depends on
        // this: a recorded key must have no effect until SetTransparent turns it on.
        source.SetColorKey(c.key);
        source.SetTransparent(c.transparent);
        ASSERT_EQ(screen->Back->Fill(0x7777), 0);
        dd::ClearCalls();
        ASSERT_EQ(source.Draw(screen->Back, 10, 3), DD_OK);
        // Transparency adds just the lowest bit to the flags of the copy.
        EXPECT_EQ(CallsOf(dd::Op::BltFast)[0].flags, c.transparent ? 0x11u : 0x10u);
        std::vector<uint32_t> got;
        for (int x = 10; x < 14; ++x) got.push_back(PixelAt(*screen->Back, x, 3));
        EXPECT_EQ(got, c.expected) << c.transparent << " key " << c.key;
    }
}

// A requested memory type under a given video memory budget, with the creation attempts it must
// cause in order, the result of Create and the MemoryType left in the surface.
struct MemoryCase {
    uint32_t type;
    uint64_t budget;
    std::vector<std::pair<DWORD, DWORD>> attempts;  // caps, caps2
    EngineResult result;
    int16_t stored;
};

class SurfaceMemoryTypes : public DisplayTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(SurfaceMemoryTypes, AskForTheirCapabilitiesAndFallBack) {
    Open();
    const MemoryCase& c = GetParam();
    // Set after Open, so the display's own surfaces already exist and the budget bears on the
    // surface under test.
    dd::SetVideoMemoryBudget(c.budget);
    NDX_Surface surface;
    dd::ClearCalls();
    EXPECT_EQ(surface.Create(screen.get(), c.type, 40, 30), c.result);
    std::vector<std::pair<DWORD, DWORD>> attempts;
    for (const auto& call : CallsOf(dd::Op::CreateSurface)) {
        attempts.emplace_back(call.caps, call.caps2);
        EXPECT_EQ(call.flags, 0x7u);
        EXPECT_EQ(call.x, 40);
        EXPECT_EQ(call.y, 30);
    }
    EXPECT_EQ(attempts, c.attempts);
    // Screen, width and height are recorded even when Create fails; the clip, the palette and the
    // place in the list come only with success.
    EXPECT_EQ(surface.Screen, screen.get());
    EXPECT_EQ(surface.Width, 40);
    EXPECT_EQ(surface.Height, 30);
    if (c.result == 0) {
        EXPECT_NE(surface.DDSurface, nullptr);
        EXPECT_EQ(surface.MemoryType, c.stored);
        EXPECT_EQ(surface.Clip, &screen->ClipRect);
        EXPECT_EQ(surface.Palette, screen->Palette);
        EXPECT_EQ(screen->Surfaces->Last->Surface, &surface);
    } else {
        EXPECT_EQ(surface.DDSurface, nullptr);
        EXPECT_EQ(surface.MemoryType, 0);
        EXPECT_EQ(surface.Clip, nullptr);
        // Only the display's back and primary surfaces are listed, so a failed Create adds no
        // node.
        EXPECT_EQ(screen->Surfaces->Count, 2);
    }
}

// 64 MiB, far more than the 2400 bytes a 40 by 30 picture needs at 16 bits.
constexpr uint64_t kPlenty = 64u << 20;
// Type 1 retries with 0x840 when video memory is short and stores 3 instead of 2; type 2 starts
// with the same request but fails without a second try. Adding 0x100 to the type adds 0x2000 to
// the caps of types 1 and 3 and changes nothing for type 4, and it is not kept in MemoryType. Type
// 9 fails before any call.
INSTANTIATE_TEST_SUITE_P(Types, SurfaceMemoryTypes,
                         ::testing::Values(MemoryCase{1, kPlenty, {{0x4040, 0}}, 0, 2},
                                           MemoryCase{1, 0, {{0x4040, 0}, {0x840, 0}}, 0, 3},
                                           MemoryCase{0x101, kPlenty, {{0x6040, 0}}, 0, 2},
                                           MemoryCase{0x101, 0, {{0x6040, 0}, {0x2840, 0}}, 0, 3},
                                           MemoryCase{2, kPlenty, {{0x4040, 0}}, 0, 2},
                                           MemoryCase{2, 0, {{0x4040, 0}}, 6, 0},
                                           MemoryCase{3, 0, {{0x840, 0}}, 0, 3},
                                           MemoryCase{0x103, kPlenty, {{0x2840, 0}}, 0, 3},
                                           MemoryCase{4, kPlenty, {{0x1000, 0}}, 0, 4},
                                           MemoryCase{0x104, kPlenty, {{0x1000, 0}}, 0, 4},
                                           MemoryCase{5, kPlenty, {{0x1000, 0x10}}, 0, 5},
                                           MemoryCase{9, kPlenty, {}, 6, 0}));

TEST_F(SurfaceTest, VideoMemoryFallbackIsDrivenByTheBudget) {
    // Room for one 96x100 picture in video memory beyond what the display uses.
    dd::SetVideoMemoryBudget(dd::VideoMemoryInUse() + 96 * 100 * 2);
    // Each takes 96 * 100 * 2 = 19200 bytes, exactly the room left, so the first fits in video
    // memory and the second has to fall back.
    NDX_Surface first, second;
    ASSERT_EQ(first.Create(screen.get(), 1, 96, 100), 0);
    ASSERT_EQ(second.Create(screen.get(), 1, 96, 100), 0);
    EXPECT_EQ(first.MemoryType, 2);
    EXPECT_EQ(second.MemoryType, 3);
    // Giving the first back makes room again.
    first.Release();
    ASSERT_EQ(first.Create(screen.get(), 1, 96, 100), 0);
    EXPECT_EQ(first.MemoryType, 2);
}

TEST_F(SurfaceTest, CreateRefusedTwiceIsNotCreatedAndLeavesTheListAlone) {
    NDX_Surface surface;
    // Two failures are needed because type 1 makes two attempts: the first uses up the video
    // memory request, the second the fallback.
    dd::FailNextCall(dd::Op::CreateSurface, DDERR_OUTOFVIDEOMEMORY);
    dd::FailNextCall(dd::Op::CreateSurface, DDERR_OUTOFMEMORY);
    EXPECT_EQ(surface.Create(screen.get(), 1, 8, 8), SurfaceResult::NotCreated);
    EXPECT_EQ(surface.DDSurface, nullptr);
    EXPECT_EQ(screen->Surfaces->Count, 2);
    // Nothing is called through the missing surface.
    dd::ClearCalls();
    EXPECT_EQ(surface.Lock(), SurfaceResult::LockFailed);
    EXPECT_EQ(surface.Fill(0), SurfaceResult::FillFailed);
    // Text on a missing surface counts as success although nothing is drawn, unlike Lock and Fill,
    // which return their failure codes.
    EXPECT_EQ(surface.DrawText("x", 0, 0, 0xFFFFFF), 0);
    EXPECT_NE(surface.Draw(screen->Back, 0, 0), DD_OK);
    EXPECT_TRUE(dd::Calls().empty());
}

// Creating again without a Release adds a second node for the same object, so the count is 2 + 2 =
// 4. Destruction must remove both, or the screen's list would keep a pointer to freed memory.
TEST_F(SurfaceTest, ReCreateListsTheSurfaceTwiceAndDestructionRemovesBoth) {
    auto* surface = new NDX_Surface;
    ASSERT_EQ(surface->Create(screen.get(), 3, 8, 8), 0);
    ASSERT_EQ(surface->Create(screen.get(), 3, 16, 16), 0);
    EXPECT_EQ(screen->Surfaces->Count, 4);
    delete surface;
    EXPECT_EQ(screen->Surfaces->Count, 2);
}

// Each operation meets a lost surface, restores it and repeats the call once; a second
// failure gives the operation's code.
struct RetryCase {
    const char* name;
    dd::Op op;
    // The second surface serves only as the target of the copy; the other operations ignore it.
    std::function<int(NDX_Surface&, NDX_Surface& other)> call;
    int failure;
};

class RestoreAndRetry : public DisplayTest, public ::testing::WithParamInterface<RetryCase> {};

// Runs two rounds. In the first a single armed failure is followed by a successful retry; in the
// second the retry fails too and the operation's own code must come back, still after two calls.
TEST_P(RestoreAndRetry, CallsTwiceThenReports) {
    Open();
    const RetryCase& c = GetParam();
    NDX_Surface surface, other;
    ASSERT_EQ(surface.Create(screen.get(), 1, 20, 20), 0);
    ASSERT_EQ(other.Create(screen.get(), 1, 20, 20), 0);
    // Unlock and ReleaseDC need something to give back, so the lock or the context is taken while
    // the surface is still healthy.
    if (c.op == dd::Op::Unlock) {
        ASSERT_EQ(surface.Lock(), 0);
    }
    if (c.op == dd::Op::ReleaseDC) {
        ASSERT_EQ(surface.GetDC(), 0);
    }
    // The armed failure makes the first call report a loss; losing the surface for real gives
    // Restore something to repair, which the IsLost check below confirms.
    dd::LoseSurface(surface.DDSurface);
    dd::ClearCalls();
    dd::FailNextCall(c.op, DDERR_SURFACELOST);
    EXPECT_EQ(c.call(surface, other), 0) << c.name;
    EXPECT_EQ(dd::CountCalls(c.op), 2) << c.name;
    EXPECT_EQ(dd::CountCalls(dd::Op::Restore), 1) << c.name;
    EXPECT_EQ(surface.DDSurface->IsLost(), DD_OK);

    // The first round gave back the lock or the context, so it has to be taken again.
    if (c.op == dd::Op::Unlock) {
        ASSERT_EQ(surface.Lock(), 0);
    }
    if (c.op == dd::Op::ReleaseDC) {
        ASSERT_EQ(surface.GetDC(), 0);
    }
    dd::ClearCalls();
    dd::FailNextCall(c.op, DDERR_SURFACELOST);
    dd::FailNextCall(c.op, DDERR_SURFACELOST);
    EXPECT_EQ(c.call(surface, other), c.failure) << c.name;
    EXPECT_EQ(dd::CountCalls(c.op), 2) << c.name;
}

// Fill and FillRect both go through Blt and share a code. The copy has no code of its own: its row
// calls Draw and expects the raw DirectDraw error.
INSTANTIATE_TEST_SUITE_P(
    Operations, RestoreAndRetry,
    ::testing::Values(
        RetryCase{"Lock", dd::Op::Lock, [](NDX_Surface& s, NDX_Surface&) { return s.Lock(); },
                  SurfaceResult::LockFailed},
        RetryCase{"Unlock", dd::Op::Unlock, [](NDX_Surface& s, NDX_Surface&) { return s.Unlock(); },
                  SurfaceResult::UnlockFailed},
        RetryCase{"GetDC", dd::Op::GetDC, [](NDX_Surface& s, NDX_Surface&) { return s.GetDC(); },
                  SurfaceResult::NoDeviceContext},
        RetryCase{"ReleaseDC", dd::Op::ReleaseDC,
                  [](NDX_Surface& s, NDX_Surface&) { return s.ReleaseDC(); },
                  SurfaceResult::DeviceContextNotReleased},
        RetryCase{"Fill", dd::Op::Blt, [](NDX_Surface& s, NDX_Surface&) { return s.Fill(5); },
                  SurfaceResult::FillFailed},
        RetryCase{"FillRect", dd::Op::Blt,
                  [](NDX_Surface& s, NDX_Surface&) { return s.FillRect(1, 1, 3, 3, 5); },
                  SurfaceResult::FillFailed},
        RetryCase{"DrawRect", dd::Op::BltFast,
                  [](NDX_Surface& s, NDX_Surface& o) { return int(s.Draw(&o, 0, 0)); },
                  int(DDERR_SURFACELOST)}));

TEST_F(SurfaceTest, RestoreCallsTheCallbackOnlyForALostSurface) {
    NDX_Surface surface;
    ASSERT_EQ(surface.Create(screen.get(), 1, 8, 8), 0);
    // Static so that the callback, a lambda without captures, can reach it. It therefore outlives
    // the test body and is cleared before use in case the test is repeated in one process.
    static std::vector<std::pair<NDX_Surface*, uint32_t>> seen;
    seen.clear();
    surface.RestoreCallback = [](NDX_Surface* s, uint32_t value) { seen.emplace_back(s, value); };
    surface.RestoreUserValue = 77;
    // The surface is not lost at this point, so an explicit Restore must not run the callback.
    surface.Restore();
    EXPECT_TRUE(seen.empty());
    dd::LoseAllSurfaces();
    // The first Fill meets the loss, restores, fills and reports the retried call.
    EXPECT_EQ(surface.Fill(0x0F0F), 0);
    ASSERT_EQ(seen.size(), 1u);
    // The callback receives the surface itself and the value stored in RestoreUserValue.
    EXPECT_EQ(seen[0], std::make_pair(&surface, 77u));
    EXPECT_EQ(PixelAt(surface, 7, 7), 0x0F0Fu);
}

// Release must give back whatever is still held before it lets the DirectDraw surface go. The lock
// and the device context are tried in turn on the same object, which also shows that it can be
// created again after a Release.
TEST_F(SurfaceTest, ReleaseGivesBackTheLockAndTheDeviceContext) {
    NDX_Surface surface;
    ASSERT_EQ(surface.Create(screen.get(), 1, 8, 8), 0);
    ASSERT_EQ(surface.Lock(), 0);
    dd::ClearCalls();
    surface.Release();
    EXPECT_EQ(dd::CountCalls(dd::Op::Unlock), 1);
    EXPECT_FALSE(surface.Locked);
    EXPECT_EQ(surface.DDSurface, nullptr);

    ASSERT_EQ(surface.Create(screen.get(), 1, 8, 8), 0);
    ASSERT_EQ(surface.GetDC(), 0);
    dd::ClearCalls();
    surface.Release();
    EXPECT_EQ(dd::CountCalls(dd::Op::ReleaseDC), 1);
    EXPECT_FALSE(surface.HasDC);
    EXPECT_EQ(surface.Screen, screen.get()) << "Release keeps the record";
}

TEST_F(SurfaceTest, PaletteIsRecordedAndHandedToDirectDrawOnlyOnEightBitDisplays) {
    NDX_Surface surface;
    ASSERT_EQ(surface.Create(screen.get(), 1, 8, 8), 0);
    // A null palette is reported as refused, yet it is recorded: the entry that Create took from
    // the screen is replaced by null.
    EXPECT_EQ(surface.SetPalette(nullptr), SurfaceResult::PaletteRefused);
    EXPECT_EQ(surface.Palette, nullptr);
    NDX_Palette palette;
    IDirectDrawPalette* dd_palette = nullptr;
    PALETTEENTRY entries[256] = {};
    ASSERT_EQ(screen->DirectDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries,
                                                &dd_palette, nullptr),
              DD_OK);
    palette.DDPalette = dd_palette;
    dd::ClearCalls();
    EXPECT_EQ(surface.SetPalette(&palette), 0);
    EXPECT_EQ(surface.Palette, &palette);
    // The display is 16-bit, so the palette is only remembered and DirectDraw hears nothing of it.
    EXPECT_EQ(dd::CountCalls(dd::Op::SetPalette), 0);
    surface.Release();

    // On an 8-bit display it is attached, with one restore and retry when lost.
    Open(64, 48, 8);
    NDX_Surface eight;
    ASSERT_EQ(eight.Create(screen.get(), 1, 8, 8), 0);
    // No failure is armed here. The real loss makes the first SetPalette fail, and the call after
    // the restore makes the second.
    dd::LoseSurface(eight.DDSurface);
    dd::ClearCalls();
    EXPECT_EQ(eight.SetPalette(&palette), 0);
    EXPECT_EQ(dd::CountCalls(dd::Op::SetPalette), 2);
    // An error other than a lost surface is reported as a refusal.
    dd::FailNextCall(dd::Op::SetPalette, DDERR_UNSUPPORTED);
    EXPECT_EQ(eight.SetPalette(&palette), SurfaceResult::PaletteRefused);
}

// Before Create there is nothing to set a key on, so the value is dropped and not kept for later:
// ColorKey stays 0. A caller must therefore set the key after creating the surface.
TEST_F(SurfaceTest, ColourKeyNeedsADirectDrawSurface) {
    NDX_Surface surface;
    surface.SetColorKey(0x1234);
    EXPECT_EQ(surface.ColorKey, 0u);
    ASSERT_EQ(surface.Create(screen.get(), 1, 8, 8), 0);
    dd::ClearCalls();
    surface.SetColorKey(0x1234);
    EXPECT_EQ(surface.ColorKey, 0x1234u);
    auto calls = CallsOf(dd::Op::SetColorKey);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].flags, DDCKEY_SRCBLT);
    EXPECT_EQ(calls[0].value, 0x1234u);
}

TEST_F(SurfaceTest, FillsPassTheirColourAndRefuseRectanglesBeyondTheSurface) {
    NDX_Surface surface;
    ASSERT_EQ(surface.Create(screen.get(), 1, 10, 10), 0);
    ASSERT_EQ(surface.Fill(0x00FF), 0);
    dd::ClearCalls();
    // The right edge, 11, is one past the 10-pixel width. FillRect does not trim it: the rectangle
    // goes to Blt as it is, the call fails, and pixel (6, 6) inside it keeps the old colour.
    EXPECT_EQ(surface.FillRect(5, 5, 11, 8, 0xAAAA), SurfaceResult::FillFailed);
    auto fills = CallsOf(dd::Op::Blt);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].flags, 0x01000400u);
    EXPECT_EQ(fills[0].value, 0xAAAAu);
    EXPECT_EQ(PixelAt(surface, 6, 6), 0x00FFu);
    // Covers x 2 to 3 and y 3 to 4, so (3, 4) is the last pixel filled and its right and lower
    // neighbours stay as they were.
    EXPECT_EQ(surface.FillRect(2, 3, 4, 5, 0xAAAA), 0);
    EXPECT_EQ(PixelAt(surface, 3, 4), 0xAAAAu);
    EXPECT_EQ(PixelAt(surface, 4, 4), 0x00FFu) << "right edge is exclusive";
    EXPECT_EQ(PixelAt(surface, 3, 5), 0x00FFu) << "bottom edge is exclusive";
}

// Covers both ways of drawing text: through a context the caller already holds, and through one
// that DrawText takes for itself. A context held by the caller must still be held afterwards.
TEST_F(SurfaceTest, TextUsesAHeldDeviceContextAndLeavesItHeld) {
    ASSERT_EQ(screen->Back->Fill(0), 0);
    ASSERT_EQ(screen->Back->GetDC(), 0);
    dd::ClearCalls();
    EXPECT_EQ(screen->Back->DrawText("\xC8\xE3\xF0\xE0", 4, 4, 0x0000FF), 0);
    // An empty log means that DrawText neither asked for a second context nor released the
    // caller's.
    EXPECT_TRUE(dd::Calls().empty());
    EXPECT_TRUE(screen->Back->HasDC);
    ASSERT_EQ(screen->Back->ReleaseDC(), 0);
    std::vector<uint32_t> pixels = AllPixels(*screen->Back);
    // The text colour 0x0000FF is a COLORREF with red in the low byte, which becomes 0xF800 in a
    // 16-bit 5-6-5 pixel.
    int red = int(std::count(pixels.begin(), pixels.end(), 0xF800u));
    EXPECT_GT(red, 20);
    // Red and black together account for every pixel, so the text is drawn without blended edge
    // colours.
    EXPECT_EQ(red + std::count(pixels.begin(), pixels.end(), 0u), long(pixels.size()));

    // Without a held context the text takes one and gives it back.
    dd::ClearCalls();
    EXPECT_EQ(screen->Back->DrawText("x", 4, 40, 0xFFFFFF), 0);
    EXPECT_EQ(dd::CountCalls(dd::Op::GetDC), 1);
    EXPECT_EQ(dd::CountCalls(dd::Op::ReleaseDC), 1);
    EXPECT_FALSE(screen->Back->HasDC);
}
