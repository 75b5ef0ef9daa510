// Copies and fills through DirectDraw surfaces, checked pixel by pixel over the whole
// destination against the plain rule: a keyed copy writes where the source differs from the
// key, an unkeyed copy and a fill write the whole rectangle, and nothing outside it changes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics_fixture.h"

namespace {

using gfxtest::AllPixels;
using gfxtest::DisplayTest;

// Random surfaces go through the real copy and fill calls, and the result is compared with one
// worked out in plain loops. A test snapshots the destination with AllPixels, lets Expected apply
// the copy to that snapshot, makes the DirectDraw call and compares the two lists. The snapshot
// has to come before the call, since the call changes the destination in place.
class BlitFastPathTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        Open();
    }

    // A system-memory surface of random pixels, about 30% of them `key`.
    std::unique_ptr<NDX_Surface> Random(uint16_t width, uint16_t height, uint16_t key) {
        auto surface = std::make_unique<NDX_Surface>();
        EXPECT_EQ(surface->Create(screen.get(), MemorySystem, width, height), 0);
        std::uniform_int_distribution<int> value(0, 0xFFFF);
        std::bernoulli_distribution keyed(0.3);
        EXPECT_EQ(surface->Lock(), 0);
        for (int y = 0; y < height; ++y) {
            // Rows are reached through Pitch, not width, because a row may take more memory than
            // its pixels.
            auto* row = reinterpret_cast<uint16_t*>(surface->Pixels + y * surface->Pitch);
            for (int x = 0; x < width; ++x)
                row[x] = keyed(random_) ? key : uint16_t(value(random_));
        }
        EXPECT_EQ(surface->Unlock(), 0);
        // This sets the key colour; the tests switch its use on and off with SetTransparent.
        surface->SetColorKey(key);
        return surface;
    }

    // What the destination must hold after copying `r` of the source to (x, y).
    static std::vector<uint32_t> Expected(const std::vector<uint32_t>& dest, int dest_width,
                                          const std::vector<uint32_t>& source, int source_width,
                                          RECT r, int x, int y, bool keyed, uint32_t key) {
        // Starting from the old destination makes a skipped key pixel, or a write outside the
        // rectangle, show up as a difference. Nothing is clipped here, so the rectangle must fit
        // both pictures.
        std::vector<uint32_t> out = dest;
        for (int j = 0; j < r.bottom - r.top; ++j)
            for (int i = 0; i < r.right - r.left; ++i) {
                uint32_t s = source[size_t(r.top + j) * source_width + r.left + i];
                if (!keyed || s != key) out[size_t(y + j) * dest_width + x + i] = s;
            }
        return out;
    }

    // The fixed seed makes a failure repeatable, and each test starts the sequence anew with its
    // own fixture object.
    std::mt19937 random_{77};
};

TEST_F(BlitFastPathTest, CopiesOfEveryWidthAndAlignmentMatchThePerPixelRule) {
    const uint16_t key = 0xF81F;
    auto dest = Random(101, 13, key);
    auto source = Random(83, 11, key);
    RECT whole{0, 0, 101, 13};
    // The clip rectangle is set on the source but has the destination's size, 101 x 13, to match
    // Expected, which does not clip.
    source->SetClipRect(&whole);
    for (bool keyed : {true, false}) {
        source->SetTransparent(keyed);
        for (int width : {1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 47, 64, 83}) {
            for (int left : {0, 1, 2, 5, 7, 8, 15}) {
                // Width 83 fits from column 0 alone; the other widths fit from all the listed
                // columns, as 64 + 15 = 79.
                if (left + width > 83) continue;
                // Eighteen neighbouring start columns cover every position within a group of 16
                // pixels.
                for (int x = 0; x + width <= 101 && x < 18; ++x) {
                    RECT r{left, 2, left + width, 2 + 7};
                    // The destination keeps the results of earlier rounds, so it is read afresh
                    // for each copy.
                    auto before = AllPixels(*dest);
                    auto expected =
                        Expected(before, 101, AllPixels(*source), 83, r, x, 3, keyed, key);
                    ASSERT_EQ(source->DrawRect(dest.get(), x, 3, r), DD_OK);
                    ASSERT_EQ(AllPixels(*dest), expected)
                        << (keyed ? "keyed" : "unkeyed") << " width " << width << " from column "
                        << left << " to column " << x;
                }
            }
        }
    }
}

TEST_F(BlitFastPathTest, KeyedCopyWithinOneRowOfOneSurfaceReadsTheSourceAsItWas) {
    const uint16_t key = 0;
    // All shifts are smaller than the 50 copied columns, so source and target overlap. With shift
    // 3, a plain left-to-right copy would write column 20 to 23 before reading 23, and carry the
    // wrong pixel on to 26.
    for (int shift : {-9, -1, 1, 3, 8, 17}) {
        auto surface = Random(96, 4, key);
        surface->SetTransparent(true);
        RECT whole{0, 0, 96, 4};
        surface->SetClipRect(&whole);
        auto before = AllPixels(*surface);
        RECT r{20, 1, 70, 3};
        auto expected = Expected(before, 96, before, 96, r, 20 + shift, 1, true, key);
        ASSERT_EQ(surface->DrawRect(surface.get(), 20 + shift, 1, r), DD_OK);
        EXPECT_EQ(AllPixels(*surface), expected) << "shift " << shift;
    }
}

TEST_F(BlitFastPathTest, WholeSurfaceCopiesAndFillsWithAndWithoutRowPadding) {
    // 64 pixels make rows without padding (one span); 61 leave padding after each row.
    for (uint16_t width : {uint16_t(64), uint16_t(61)}) {
        auto dest = Random(width, 9, 1);
        auto source = Random(width, 9, 1);
        RECT whole{0, 0, width, 9};
        source->SetClipRect(&whole);
        // A transparent source keeps its key even where the copy could be one span.
        source->SetTransparent(true);
        auto expected =
            Expected(AllPixels(*dest), width, AllPixels(*source), width, whole, 0, 0, true, 1);
        ASSERT_EQ(source->Draw(dest.get(), 0, 0), DD_OK);
        EXPECT_EQ(AllPixels(*dest), expected) << "keyed, width " << width;

        // Without the key, the pixels that the copy above skipped must be overwritten too, so the
        // destination has to equal the source exactly.
        source->SetTransparent(false);
        ASSERT_EQ(source->Draw(dest.get(), 0, 0), DD_OK);
        EXPECT_EQ(AllPixels(*dest), AllPixels(*source)) << "width " << width;

        ASSERT_EQ(dest->Fill(0x5A3C), 0);
        EXPECT_EQ(AllPixels(*dest), std::vector<uint32_t>(size_t(width) * 9, 0x5A3C));

        auto before = AllPixels(*dest);
        // The arguments are left, top, right and bottom, the last two exclusive: at width 64 this
        // fills columns 3 to 58 and rows 2 to 6.
        ASSERT_EQ(dest->FillRect(3, 2, width - 5, 7, 0x0841), 0);
        auto after = AllPixels(*dest);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < width; ++x) {
                bool inside = x >= 3 && x < width - 5 && y >= 2 && y < 7;
                ASSERT_EQ(after[size_t(y) * width + x],
                          inside ? 0x0841u : before[size_t(y) * width + x])
                    << "width " << width << " at " << x << "," << y;
            }
    }
}

}  // namespace
