// The small checks every request passes: names, numbers, periods, escaping, the rate.
#include <gtest/gtest.h>

#include "hall/hall_time.h"
#include "hall/pages.h"
#include "hall/player_name.h"
#include "hall/query_numbers.h"
#include "hall/rate_limit.h"

namespace {

// Each row pairs a raw name with the form to be stored, or with `nullopt` where the name must be
// refused.
TEST(PlayerName, PrintableNamesOfOneToTwentyFourCharacters) {
    struct Case {
        std::string raw;
        std::optional<std::string> stored;
    };
    // Trimming comes before the length check: 24 letters with two spaces on either side are 28
    // characters, yet pass. The row of 24 NULs has an allowed length and is refused for its
    // characters alone.
    const Case cases[] = {
        {"Ann", "Ann"},
        {"  Ann  Lee ", "Ann  Lee"},  // trimmed around, kept inside
        {std::string(24, 'a'), std::string(24, 'a')},
        {std::string(25, 'a'), std::nullopt},
        {"  " + std::string(24, 'b') + "  ", std::string(24, 'b')},
        {"\u00c5sa \u00d8deg\u00e5rd", "\u00c5sa \u00d8deg\u00e5rd"},
        {std::string(24 * 1, '\0'), std::nullopt},
        {"\xe7\x8e\xa9\xe5\xae\xb6", "\xe7\x8e\xa9\xe5\xae\xb6"},  // 2 characters, 6 bytes
        {"\xf0\x9f\x8e\xae", "\xf0\x9f\x8e\xae"},                  // an emoji, 4 bytes
        {"<b>&amp;</b>", "<b>&amp;</b>"},  // stored as given, escaped where shown
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"a\tb", std::nullopt},
        {"a\nb", std::nullopt},
        {"a\x7f", std::nullopt},
        {"a\xc2\x85", std::nullopt},          // NEL, a C1 control
        {"a\xe2\x80\xae", std::nullopt},      // right-to-left override
        {"a\xe2\x80\x8f", std::nullopt},      // right-to-left mark
        {"a\xe2\x81\xa6", std::nullopt},      // left-to-right isolate
        {"a\xe2\x80\x8b", std::nullopt},      // zero-width space
        {"a\xef\xbb\xbf", std::nullopt},      // byte order mark
        {"a\xee\x80\x80", std::nullopt},      // private use
        {"a\xef\xbf\xbf", std::nullopt},      // a non-character
        {"a\xff", std::nullopt},              // not UTF-8
        {"a\xc0\xbc", std::nullopt},          // an overlong '<'
        {"a\xed\xa0\x80", std::nullopt},      // a surrogate
        {"a\xf4\x90\x80\x80", std::nullopt},  // past U+10FFFF
        {"a\xe2\x82", std::nullopt},          // cut short
    };
    // EXPECT goes on after a failure, so one run reports all the wrong rows, each with its raw
    // name.
    for (const Case& c : cases) EXPECT_EQ(hall::CheckPlayerName(c.raw), c.stored) << c.raw;
}

TEST(QueryNumbers, DigitsWithinTheirRangeOnly) {
    struct Case {
        std::string text;
        std::optional<int64_t> value;
    };
    // Both ends of 0 to 100 are allowed, and leading zeros are harmless. The last row is 2^64 + 1,
    // which would wrap round to 1 in 64 bits and fall inside the range, so overflow has to be
    // noticed while the digits are read.
    const Case cases[] = {
        {"0", 0},
        {"100", 100},
        {"007", 7},
        {"101", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1e2", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999999999", std::nullopt},
        {"18446744073709551617", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(hall::ParseNumber(c.text, 0, 100), c.value) << c.text;
}

TEST(HallTime, PeriodsStartAtMidnightAndMondayUtc) {
    // 2024-05-15 is a Wednesday.
    const int64_t wednesday_noon = 1715774400000;  // 2024-05-15T12:00:00Z
    EXPECT_EQ(hall::IsoTime(wednesday_noon), "2024-05-15T12:00:00Z");
    EXPECT_EQ(hall::IsoTime(hall::PeriodStartMs(hall::Period::Day, wednesday_noon)),
              "2024-05-15T00:00:00Z");
    // Wednesday the 15th goes back two days to Monday the 13th.
    EXPECT_EQ(hall::IsoTime(hall::PeriodStartMs(hall::Period::Week, wednesday_noon)),
              "2024-05-13T00:00:00Z");
    // A Monday starts its own week; a Sunday belongs to the week before.
    EXPECT_EQ(hall::IsoTime(hall::PeriodStartMs(hall::Period::Week, 1715558400000)),
              "2024-05-13T00:00:00Z");
    // One second before that Monday is Sunday the 12th, 23:59:59, whose week began on the 6th.
    EXPECT_EQ(hall::IsoTime(hall::PeriodStartMs(hall::Period::Week, 1715558399000)),
              "2024-05-06T00:00:00Z");
    // 0 is also what `SqliteStore::Top` takes to mean no time limit.
    EXPECT_EQ(hall::PeriodStartMs(hall::Period::All, wednesday_noon), 0);
    // 90210 ms is 90 whole seconds, thus 1:30; the fraction is dropped, and seconds below ten get
    // a leading zero.
    EXPECT_EQ(hall::GameLength(90210), "1:30");
    EXPECT_EQ(hall::GameLength(5000), "0:05");
    for (const char* name : {"all", "week", "day"})
        EXPECT_STREQ(hall::PeriodName(*hall::ParsePeriod(name)), name);
    // Period names are matched with their case.
    EXPECT_FALSE(hall::ParsePeriod("Week"));
}

TEST(EscapeHtml, EveryCharacterThatEndsTextOrAnAttribute) {
    // The lone `&` at the end becomes `&amp;`, while those that begin the other entities must not
    // be escaped a second time.
    EXPECT_EQ(hall::EscapeHtml("<img src=x onerror=\"alert('1')\">&"),
              "&lt;img src=x onerror=&quot;alert(&#39;1&#39;)&quot;&gt;&amp;");
    EXPECT_EQ(hall::EscapeHtml("\u00c5sa"), "\u00c5sa");
}

// `Take` returns 0 when the request may go on, otherwise the seconds to wait. The time is passed
// in, so the test needs no sleeping.
TEST(RateLimit, ABucketPerAddressRefilledEvenly) {
    // Three a minute: a full bucket allows three at once, then gains one every 60 / 3 = 20
    // seconds.
    hall::RateLimit rate(3);
    auto t = hall::RateLimit::Clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rate.Take("10.0.0.1", t), 0);
    EXPECT_EQ(rate.Take("10.0.0.1", t), 20);  // one more every 20 s
    EXPECT_EQ(rate.Take("10.0.0.2", t), 0);   // another address
    EXPECT_EQ(rate.Take("10.0.0.1", t + std::chrono::seconds(10)), 10);
    // The refused tries at 0 and 10 seconds cost nothing: the one refilled by second 20 is still
    // there, and taking it leaves the bucket empty again.
    EXPECT_EQ(rate.Take("10.0.0.1", t + std::chrono::seconds(20)), 0);
    EXPECT_EQ(rate.Take("10.0.0.1", t + std::chrono::seconds(20)), 20);
    // IPv6 addresses count by their /64.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rate.Take("2001:db8::" + std::to_string(i + 1), t), 0);
    // This shares its first 64 bits with ::1, ::2 and ::3, which used up the bucket; the next
    // address differs in its fourth group and has a bucket of its own.
    EXPECT_GT(rate.Take("2001:db8::ffff:1", t), 0);
    EXPECT_EQ(rate.Take("2001:db8:0:1::1", t), 0);
    // A rate of 0 means no limit.
    hall::RateLimit unlimited(0);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(unlimited.Take("10.0.0.1", t), 0);
}

}  // namespace
