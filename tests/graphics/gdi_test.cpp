// GDI on surface device contexts: text in the default font with transparent and opaque
// backgrounds, colour conversion per surface format, clipping, and 24-bit StretchDIBits.
#include <gtest/gtest.h>

#include <set>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"

namespace {

// Draws through GDI calls into plain memory and inspects the pixels that result. Canvas owns the
// memory and the device context over it, with filler bytes around the rows so that writes outside
// the surface can be detected. InkOf reduces a canvas to the bounding box and pixel count of one
// colour, which lets the text tests check placement and coverage without fixing glyph shapes. The
// picture tests instead compare exact pixel values and the number of lines copied. A canvas has to
// be cleared before drawing, since its pixels start out as filler.
struct Canvas {
    // A row gets 8 spare bytes and the block gets 32 at either end. A 16-bit canvas of 200 x 40
    // has a pitch of 408 and takes 40 * 408 + 64 = 16384 bytes.
    Canvas(int w, int h, uint32_t bits, uint32_t r, uint32_t g, uint32_t b)
        : width(w), height(h), pitch(w * int(bits / 8) + 8), bytes(size_t(pitch) * h + 64, 0xAB) {
        // The context draws straight into the vector's storage, so the vector must not be resized
        // while the context exists.
        dc = platform::gdi::CreateSurfaceDC(
            {bytes.data() + 32, pitch, w, h, bits, r, g, b, nullptr});
        this->bits = bits;
    }
    ~Canvas() { platform::gdi::DeleteSurfaceDC(dc); }
    void Clear(uint32_t value) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) dc->Put(x, y, value);
    }
    uint32_t At(int x, int y) const {
        // Finds the pixel from the raw bytes and not through the context, so a read does not
        // depend on the code being tested.
        const uint8_t* row = bytes.data() + 32 + size_t(y) * pitch;
        if (bits == 8) return row[x];
        if (bits == 16) return reinterpret_cast<const uint16_t*>(row)[x];
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    // The bytes around the rows and past each row's end keep their fill.
    bool MarginsUntouched() const {
        for (int i = 0; i < 32; ++i)
            if (bytes[size_t(i)] != 0xAB || bytes[bytes.size() - 1 - size_t(i)] != 0xAB)
                return false;
        // A write just past the right edge lands in the same row's spare bytes, and one just left
        // of column 0 lands in those of the row above.
        for (int y = 0; y < height; ++y)
            for (int i = width * int(bits / 8); i < pitch; ++i)
                if (bytes[32 + size_t(y) * pitch + size_t(i)] != 0xAB) return false;
        return true;
    }
    // Members are initialised in this order, and the size of bytes is computed from pitch, so
    // pitch has to stay declared before it.
    int width, height, pitch;
    uint32_t bits;
    std::vector<uint8_t> bytes;
    HDC dc;
};

// The canvas is built directly in the caller's variable. Keep it that way: a copied Canvas would
// hold the same context and delete it a second time.
Canvas Rgb565Canvas(int w, int h) { return Canvas(w, h, 16, 0xF800, 0x07E0, 0x001F); }

// The box the ink of a text covers, and the distinct values on the canvas.
struct Ink {
    // The start values lose to the first matching pixel. Right and bottom are exclusive, so right
    // - left is a width; with no match the count is 0 and the box means nothing.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

Ink InkOf(const Canvas& c, uint32_t ink) {
    Ink out;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.At(x, y) == ink) {
                out.left = std::min(out.left, x);
                out.top = std::min(out.top, y);
                out.right = std::max(out.right, x + 1);
                out.bottom = std::max(out.bottom, y + 1);
                ++out.count;
            }
    return out;
}

const char kRussian[] = "\xCD\xE0\xF7\xE0\xF2\xFC \xE8\xE3\xF0\xF3";  // "Начать игру"

}  // namespace

TEST(TextOut, DrawsCrispCyrillicInTheTextColourWithinALineOf16Pixels) {
    Canvas c = Rgb565Canvas(200, 40);
    c.Clear(0);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, 0x00FFFFFF);
    // The size of the array includes the terminating zero, so one is taken off to pass the 11
    // characters.
    ASSERT_NE(TextOutA(c.dc, 10, 12, kRussian, int(sizeof(kRussian) - 1)), 0);
    Ink ink = InkOf(c, 0xFFFF);
    EXPECT_GT(ink.count, 150);
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 12);
    EXPECT_LE(ink.bottom, 12 + 16);
    EXPECT_GE(ink.bottom - ink.top, 9) << "capitals about 10 pixels high";
    EXPECT_GT(ink.right - ink.left, 60);
    EXPECT_LT(ink.right - ink.left, 130);
    // Not antialiased: only ink and untouched background.
    std::set<uint32_t> values;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) values.insert(c.At(x, y));
    EXPECT_EQ(values, (std::set<uint32_t>{0, 0xFFFF}));

    // Cyrillic letters have glyphs of their own: not the same picture as question marks.
    Canvas q = Rgb565Canvas(200, 40);
    q.Clear(0);
    SetBkMode(q.dc, TRANSPARENT);
    SetTextColor(q.dc, 0x00FFFFFF);
    // The same length, with the space in the same place. If the font fell back to question marks
    // for Cyrillic, both canvases would have equal ink counts.
    TextOutA(q.dc, 10, 12, "?????? ????", 11);
    EXPECT_NE(InkOf(q, 0xFFFF).count, ink.count);
}

TEST(TextOut, OpaqueBackgroundFillsTheTextBoxTransparentLeavesIt) {
    Canvas c = Rgb565Canvas(120, 40);
    // A value that is neither text nor background colour, so pixels the call did not touch remain
    // recognisable.
    c.Clear(0x1111);
    SetBkMode(c.dc, OPAQUE);
    SetTextColor(c.dc, 0x0000FF);  // red, as 0x00BBGGRR
    SetBkColor(c.dc, 0xFF0000);    // blue
    TextOutA(c.dc, 5, 5, "FPS=60", 6);
    Ink box = InkOf(c, 0x001F);
    Ink text = InkOf(c, 0xF800);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.bottom, 5 + 16);
    EXPECT_GT(text.count, 30);
    // Background and text pixels together must fill the box exactly, 16 rows high, leaving no gap
    // where the old canvas shows through.
    EXPECT_EQ(box.count + text.count, (box.right - box.left) * 16);
    EXPECT_EQ(c.At(4, 5), 0x1111u);
    EXPECT_EQ(c.At(5, 4), 0x1111u);

    // The background colour is still blue, so one blue pixel would betray a painted box. The
    // unchanged text count shows that the mode does not affect the glyphs.
    SetBkMode(c.dc, TRANSPARENT);
    c.Clear(0x1111);
    TextOutA(c.dc, 5, 5, "FPS=60", 6);
    EXPECT_EQ(InkOf(c, 0x001F).count, 0);
    EXPECT_EQ(InkOf(c, 0xF800).count, text.count);
}

TEST(TextOut, ColourIsConvertedToEachSurfaceFormat) {
    struct Case {
        uint32_t bits, r, g, b;
        COLORREF colour;
        uint32_t expected;
    } cases[] = {{16, 0xF800, 0x07E0, 0x001F, 0x0000FF, 0xF800},
                 {16, 0xF800, 0x07E0, 0x001F, 0x080408, 0x0821},
                 {16, 0x7C00, 0x03E0, 0x001F, 0x00FF00, 0x03E0},
                 {32, 0xFF0000, 0xFF00, 0xFF, 0x563412, 0x123456},
                 {8, 0, 0, 0, 0x0000FF, 0xE0}};
    // A COLORREF keeps red in its low byte, so 0x563412 means red 0x12, green 0x34, blue 0x56 and
    // becomes 0x123456 on the 32-bit canvas. The canvas is cleared to 0 and the expected values
    // are not 0, so only text is counted.
    for (const Case& k : cases) {
        Canvas c(60, 20, k.bits, k.r, k.g, k.b);
        c.Clear(0);
        SetBkMode(c.dc, TRANSPARENT);
        SetTextColor(c.dc, k.colour);
        TextOutA(c.dc, 0, 0, "W", 1);
        EXPECT_GT(InkOf(c, k.expected).count, 10) << k.bits << " " << std::hex << k.colour;
    }
}

TEST(TextOut, IsClippedToTheSurface) {
    Canvas c = Rgb565Canvas(30, 10);
    c.Clear(0);
    SetBkMode(c.dc, OPAQUE);
    // The positions cross the top left corner, cross the bottom right one, lie wholly to the left,
    // lie wholly above (-20 + 16 is still negative), and leave just the last row visible. Opaque
    // mode puts the background box through the same clipping as the glyphs.
    for (auto [x, y] : {std::pair{-7, -5}, {20, 4}, {-1000, 0}, {25, -20}, {0, 9}})
        TextOutA(c.dc, x, y, "\xC6\xC6\xC6 WWW", 7);
    EXPECT_TRUE(c.MarginsUntouched());
    EXPECT_EQ(SelectObject(c.dc, reinterpret_cast<HGDIOBJ>(uintptr_t(8))), nullptr)
        << "no font was ever made here";
}

TEST(StretchDIBits, CopiesBottomUpPaddedRowsInEachFormat) {
    // 3 x 2 picture, bottom row first, blue green red, rows padded from 9 to 12 bytes.
    const uint8_t bits[] = {0, 0, 255, 0,   255, 0,   255, 0, 0, 0x77, 0x77, 0x77,
                            8, 4, 8,   255, 255, 255, 0,   0, 0, 0x77, 0x77, 0x77};
    // The positive height of 2 marks the rows as stored bottom up.
    BITMAPINFO info{{40, 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, {{0, 0, 0, 0}}};
    struct Case {
        uint32_t bits, r, g, b;
        std::vector<uint32_t> expected;  // top row first
    } cases[] = {
        {16, 0xF800, 0x07E0, 0x001F, {0x0821, 0xFFFF, 0, 0xF800, 0x07E0, 0x001F}},
        {16, 0x7C00, 0x03E0, 0x001F, {0x0401, 0x7FFF, 0, 0x7C00, 0x03E0, 0x001F}},
        {32, 0xFF0000, 0xFF00, 0xFF, {0x080408, 0xFFFFFF, 0, 0xFF0000, 0x00FF00, 0x0000FF}},
        {8, 0, 0, 0, {0x00, 0xFF, 0, 0xE0, 0x1C, 0x03}},
    };
    for (const Case& k : cases) {
        // Two pixels wider and higher than the picture, which is drawn at (1, 1), so a one-pixel
        // frame of the clear value remains to be checked.
        Canvas c(5, 4, k.bits, k.r, k.g, k.b);
        c.Clear(0x55);
        EXPECT_EQ(StretchDIBits(c.dc, 1, 1, 3, 2, 0, 0, 3, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY),
                  2);
        std::vector<uint32_t> got;
        for (int y = 1; y < 3; ++y)
            for (int x = 1; x < 4; ++x) got.push_back(c.At(x, y));
        EXPECT_EQ(got, k.expected) << k.bits;
        EXPECT_EQ(c.At(0, 1), 0x55u);
        EXPECT_EQ(c.At(4, 2), 0x55u);
        EXPECT_TRUE(c.MarginsUntouched());
    }
}

TEST(StretchDIBits, ClipsToTheSurfaceAndRefusesWhatItCannotDo) {
    const uint8_t bits[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
    BITMAPINFO info{{40, 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, {{0, 0, 0, 0}}};
    Canvas c = Rgb565Canvas(4, 4);
    // The result counts only lines that land on the surface: rows 3 and 4 are asked for and the
    // canvas ends at 3. The next call loses its upper row above the top edge in the same way.
    EXPECT_EQ(StretchDIBits(c.dc, -2, 3, 3, 2, 0, 0, 3, 2, bits, &info, 0, SRCCOPY), 1);
    EXPECT_EQ(StretchDIBits(c.dc, 3, -1, 3, 2, 0, 0, 3, 2, bits, &info, 0, SRCCOPY), 1);
    EXPECT_TRUE(c.MarginsUntouched());
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 6, 4, 0, 0, 3, 2, bits, &info, 0, SRCCOPY), 0)
        << "stretching";
    // Starting at column 1, three columns would reach column 4 of a picture 3 wide.
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 3, 2, 1, 0, 3, 2, bits, &info, 0, SRCCOPY), 0)
        << "source rectangle outside the picture";
    // Only the compression differs from the header accepted above, so the 0 must come from that
    // field.
    BITMAPINFO rle = info;
    rle.bmiHeader.biCompression = BI_RLE8;
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 3, 2, 0, 0, 3, 2, bits, &rle, 0, SRCCOPY), 0);
}
