/*
 * Builds WAV images in memory and checks what ParseWave finds in them: where the format and the
 * sound data start, how long they are, and whether the image is accepted. Most tests go through
 * Parse, which copies the image, calls ParseWave and turns the returned pointers into offsets, so
 * that a case can state its expected position as a plain number. Those offsets follow from the
 * layout: 12 bytes of RIFF header, then 8 bytes of header before the contents of a chunk, so a
 * first chunk's contents are at 20. The last test calls ParseWave directly, because it leaves
 * outputs out.
 */
#include "engine/sound/parse_wave.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/sound/wav_builder.h"

namespace {

struct Parsed {
    bool ok = false;
    // An offset rather than a pointer, because the heap copy is freed when Parse returns.
    long format_at = -1;  // offset of the fmt contents in the image, -1 when none
    uint32_t format_size = 0;
    long data_at = -1;
    uint32_t data_size = 0;
};

// Parses a heap copy of exactly the image's size, so a read past it is an address error
// under the sanitizers, and checks that the outputs stay inside the image.
Parsed Parse(const std::vector<uint8_t>& bytes) {
    // An empty image still gets one byte of storage, but the size passed to ParseWave stays 0.
    auto image = std::make_unique<uint8_t[]>(bytes.size() ? bytes.size() : 1);
    std::copy(bytes.begin(), bytes.end(), image.get());
    uint8_t* format = nullptr;
    uint8_t* data = nullptr;
    Parsed p;
    p.ok = ParseWave(image.get(), uint32_t(bytes.size()), &format, &data, &p.data_size,
                     &p.format_size);
    if (format) {
        p.format_at = format - image.get();
        // The sum is made in 64 bits: in 32 bits an offset of 44 with a size of 0xFFFFFFFF would
        // wrap to 43 and pass the check.
        EXPECT_LE(uint64_t(p.format_at) + p.format_size, bytes.size());
    }
    if (data) {
        p.data_at = data - image.get();
        EXPECT_LE(uint64_t(p.data_at) + p.data_size, bytes.size());
    }
    return p;
}

using wav::Chunk;
using wav::Fmt;
using wav::Riff;

// An even length, so no fill byte follows it: with the data chunk first, the next header is at 20
// + 100 = 120 and its contents at 128.
const std::vector<uint8_t> kSamples(100, 0x55);

TEST(ParseWave, FindsFormatAndDataInEitherOrderPastOtherChunks) {
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        long format_at, data_at;
    };
    const Case cases[] = {
        {"fmt then data", Riff({{"fmt ", Fmt(1, 22050, 16)}, {"data", kSamples}}), 20, 44},
        {"data then fmt", Riff({{"data", kSamples}, {"fmt ", Fmt(1, 22050, 16)}}), 128, 20},
        {"LIST between",
         Riff({{"fmt ", Fmt(1, 22050, 16)}, {"LIST", {1, 2, 3, 4}}, {"data", kSamples}}), 20, 56},
        // 3 bytes + fill byte: the data header starts at 36 + 8 + 4.
        {"odd chunk padded",
         Riff({{"fmt ", Fmt(1, 22050, 16)}, {"LIST", {1, 2, 3}}, {"data", kSamples}}), 20, 56},
        // 36: the empty chunk's header; the walk goes on to the one with sound in it.
        {"fmt, empty data, then data",
         Riff({{"fmt ", Fmt(1, 22050, 16)}, {"data", {}}, {"data", kSamples}}), 20, 52},
        {"empty data replaced by later one",
         Riff({{"data", {}}, {"fmt ", Fmt(1, 22050, 16)}, {"JUNK", {0}}, {"data", kSamples}}), 28,
         62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed p = Parse(c.image);
        EXPECT_TRUE(p.ok);
        EXPECT_EQ(p.format_at, c.format_at);
        EXPECT_EQ(p.format_size, 16u);
        EXPECT_EQ(p.data_at, c.data_at);
        EXPECT_EQ(p.data_size, kSamples.size());
    }
}

// Fourteen bytes is the shortest format accepted, and it is the bytes really present that count,
// not the claimed size. An image with a good header and no chunks is accepted too, so success
// alone does not mean that a format or sound data was found.
TEST(ParseWave, RejectsWhatIsNotRiffWaveOrHasAShortFormat) {
    std::vector<uint8_t> good = Riff({{"fmt ", Fmt(1, 22050, 16)}, {"data", kSamples}});
    std::vector<uint8_t> rifx = good, avi = good;
    // Byte 3 is the last letter of "RIFF" and byte 8 the first of "WAVE"; changing one of them
    // leaves the rest of the image valid.
    rifx[3] = 'X';
    avi[8] = 'A';
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        bool ok;
    };
    const Case cases[] = {
        {"RIFX", rifx, false},
        {"RIFF AVI", avi, false},
        {"empty", {}, false},
        {"11 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 11), false},
        {"fmt of 13 bytes", Riff({{"fmt ", Fmt(1, 22050, 16, 13)}, {"data", kSamples}}), false},
        {"fmt of 14 bytes", Riff({{"fmt ", Fmt(1, 22050, 16, 14)}, {"data", kSamples}}), true},
        // Claims 16 bytes but the image ends 10 bytes into it: only 10 are there.
        {"fmt cut by the end", std::vector<uint8_t>(good.begin(), good.begin() + 30), false},
        {"only a header", std::vector<uint8_t>(good.begin(), good.begin() + 12), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.image).ok, c.ok);
    }
}

// Sizes in the file are claims, and the image's real end overrides them. Parsing succeeds in all
// these cases since the format at 20 is intact; what varies is whether the data is found and how
// much of it. A RIFF size smaller than the file is obeyed: 28 ends the walk at 8 + 28 = 36, just
// where the data header begins.
TEST(ParseWave, StaysInsideTheImageWhateverTheSizesClaim) {
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        long data_at;
        uint32_t data_size;
    };
    // The image ends at 44 + 3 = 47, where a fill byte would be. The huge RIFF size leaves the
    // image's end as the only limit, so stepping over the fill byte must not go past it.
    std::vector<uint8_t> odd_last =
        Riff({{"fmt ", Fmt(1, 8000, 8)}, {"data", {1, 2, 3}, {}, /*pad=*/false}}, 0xFFFFFFFF);
    const Case cases[] = {
        {"RIFF size past the file", Riff({{"fmt ", Fmt(1, 22050, 16)}, {"data", kSamples}}, 100000),
         44, 100},
        {"RIFF size 0xFFFFFFFF",
         Riff({{"fmt ", Fmt(1, 22050, 16)}, {"JUNK", {1, 2}}, {"data", kSamples}}, 0xFFFFFFFF), 54,
         100},
        {"RIFF size 0xFFFFFFF8 (8 + size wraps to 0 in 32 bits)",
         Riff({{"fmt ", Fmt(1, 22050, 16)}, {"JUNK", {1, 2}}, {"data", kSamples}}, 0xFFFFFFF8), 54,
         100},
        {"data chunk past the end is cut short",
         Riff({{"fmt ", Fmt(1, 22050, 16)}, {"data", kSamples, 17640}}), 44, 100},
        {"data claims 0xFFFFFFFF",
         Riff({{"fmt ", Fmt(1, 22050, 16)}, {"data", kSamples, 0xFFFFFFFF}}), 44, 100},
        // 44 + 0xFFFFFFF7 + 1 is 36 in 32 bits: the walk would come back to this chunk forever.
        {"chunk size that wraps the offset",
         Riff({{"fmt ", Fmt(1, 22050, 16)}, {"JUNK", {}, 0xFFFFFFF7}, {"data", kSamples}}), -1, 0},
        {"odd last chunk without its fill byte", odd_last, 44, 3},
        {"RIFF size ends before data", Riff({{"fmt ", Fmt(1, 22050, 16)}, {"data", kSamples}}, 28),
         -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed p = Parse(c.image);
        EXPECT_TRUE(p.ok);
        EXPECT_EQ(p.format_at, 20);
        EXPECT_EQ(p.data_at, c.data_at);
        EXPECT_EQ(p.data_size, c.data_size);
    }
}

// The checks are the bounds in Parse and the exact-size copy; the result is ignored, since short
// prefixes may be refused. Odd chunks before and after the sound make some cuts fall right at a
// fill byte, others inside headers and contents.
TEST(ParseWave, EveryPrefixOfAFileParsesInsideItsBytes) {
    std::vector<uint8_t> file = Riff(
        {{"LIST", {1, 2, 3}}, {"fmt ", Fmt(2, 44100, 16, 18)}, {"data", kSamples}, {"JUNK", {9}}});
    for (size_t n = 0; n <= file.size(); ++n) {
        SCOPED_TRACE(n);
        Parse(std::vector<uint8_t>(file.begin(), file.begin() + n));
    }
}

TEST(ParseWave, TheFormatAndTheDataMustComeWithinTheFirst1024Chunks) {
    // With 1022 chunks in front, the format is chunk 1023 and the data chunk 1024, the last one
    // looked at. With 1023 the data is chunk 1025: running into the limit fails the parse even
    // though the format was found, unlike reaching the end of the image.
    for (size_t before : {1022, 1023}) {
        SCOPED_TRACE(before);
        std::vector<Chunk> chunks(before, Chunk("JUNK", {}));
        chunks.push_back({"fmt ", Fmt(1, 8000, 8)});
        chunks.push_back({"data", kSamples});
        Parsed p = Parse(Riff(chunks));
        EXPECT_EQ(p.ok, before == 1022);
        EXPECT_EQ(p.data_size, before == 1022 ? kSamples.size() : 0u);
    }
}

TEST(ParseWave, OmittedOutputsCountAsFound) {
    // The data comes first, so its contents are at 20 and the walk can stop before it reaches the
    // format.
    std::vector<uint8_t> file = Riff({{"data", kSamples}, {"fmt ", Fmt(1, 8000, 8)}});
    uint8_t* data = nullptr;
    uint32_t size = 0;
    // Without the format output, the first data chunk ends the walk.
    EXPECT_TRUE(ParseWave(file.data(), uint32_t(file.size()), nullptr, &data, &size));
    EXPECT_EQ(data, file.data() + 20);
    EXPECT_EQ(size, kSamples.size());
    // A short fmt chunk is not looked at when the format is not asked for.
    std::vector<uint8_t> short_fmt = Riff({{"fmt ", Fmt(1, 8000, 8, 4)}, {"data", kSamples}});
    EXPECT_TRUE(ParseWave(short_fmt.data(), uint32_t(short_fmt.size()), nullptr, &data, &size));
}

}  // namespace
