// The copy and fill row kernels, every version this processor runs, against the plain
// per-pixel rule: random pixels, every width up to a few vectors, every alignment of source
// and destination, and the pixels just outside the row left alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/ddraw/pixel_rows.h"

namespace {

using platform::ddraw::AvailableRowKernels;
using platform::ddraw::RowKernels;

constexpr size_t kGuard = 24;      // pixels checked on each side of the row
constexpr size_t kMaxOffset = 16;  // one AVX2 vector of pixels: every alignment

std::vector<size_t> Widths() {
    std::vector<size_t> widths;
    for (size_t w = 0; w <= 70; ++w) widths.push_back(w);
    for (size_t w : {95, 127, 128, 129, 333, 640}) widths.push_back(w);
    return widths;
}

std::vector<uint16_t> RandomPixels(std::mt19937& random, size_t count, uint16_t key) {
    std::vector<uint16_t> out(count);
    std::uniform_int_distribution<int> value(0, 0xFFFF);
    std::bernoulli_distribution keyed(0.3);
    for (uint16_t& p : out) p = keyed(random) ? key : uint16_t(value(random));
    return out;
}

// Every kernel set, by name, so a failure says which one.
class RowKernelTest : public ::testing::TestWithParam<size_t> {
protected:
    const RowKernels& Kernels() const { return AvailableRowKernels()[GetParam()]; }
};

TEST(RowKernels, PortableFirstAndTheBestIsOneOfThem) {
    auto kernels = AvailableRowKernels();
    ASSERT_FALSE(kernels.empty());
    EXPECT_STREQ(kernels.front().name, "portable");
    EXPECT_EQ(&platform::ddraw::BestRowKernels(), &kernels.back());
#if defined(__x86_64__)
    // SSE2 is part of x86-64: the portable loop is never the one in use there.
    EXPECT_STRNE(platform::ddraw::BestRowKernels().name, "portable");
#endif
}

TEST_P(RowKernelTest, KeyedCopyFollowsThePerPixelRule) {
    std::mt19937 random(1234);
    for (uint16_t key : {uint16_t(0), uint16_t(0xF81F), uint16_t(0x8000)}) {
        for (size_t width : Widths()) {
            for (size_t from = 0; from < kMaxOffset; ++from) {
                for (size_t to = 0; to < kMaxOffset; to += (width > 70 ? 5 : 1)) {
                    auto source = RandomPixels(random, width + kMaxOffset, key);
                    auto dest = RandomPixels(random, width + kMaxOffset + 2 * kGuard, key);
                    auto expected = dest;
                    for (size_t i = 0; i < width; ++i)
                        if (source[from + i] != key) expected[kGuard + to + i] = source[from + i];
                    Kernels().copy_keyed(dest.data() + kGuard + to, source.data() + from, width,
                                         key);
                    ASSERT_EQ(dest, expected)
                        << Kernels().name << " width " << width << " source offset " << from
                        << " dest offset " << to << " key " << key;
                }
            }
        }
    }
}

TEST_P(RowKernelTest, FillStoresTheValueAndNothingElse) {
    std::mt19937 random(99);
    for (uint16_t value : {uint16_t(0), uint16_t(0x5A3C), uint16_t(0xFFFF), uint16_t(0x0101)}) {
        for (size_t width : Widths()) {
            for (size_t to = 0; to < kMaxOffset; ++to) {
                auto dest = RandomPixels(random, width + kMaxOffset + 2 * kGuard, 1);
                auto expected = dest;
                for (size_t i = 0; i < width; ++i) expected[kGuard + to + i] = value;
                Kernels().fill(dest.data() + kGuard + to, width, value);
                ASSERT_EQ(dest, expected) << Kernels().name << " width " << width << " offset "
                                          << to << " value " << value;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKernel, RowKernelTest,
                         ::testing::Range(size_t(0), AvailableRowKernels().size()),
                         [](const auto& info) {
                             return std::string(AvailableRowKernels()[info.param].name);
                         });

}  // namespace
