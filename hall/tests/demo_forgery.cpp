/*
 * Makes altered demos for the tests by decoding a good one and encoding it again. `FreezeClock`
 * rewrites the records one by one and packs them into new chunks, while `WithProgram` changes the
 * header and copies the body as it is. Both go through `Parse`, which fails the running test if
 * the demo given isn't whole.
 */
#include "demo_forgery.h"

#include <gtest/gtest.h>

#include "platform/demo/demo_format.h"

using namespace platform::demo;

namespace {

// Records a chunk holds when written again: far under the chunk's 64 KiB.
constexpr size_t kRecordsPerChunk = 200;

struct Parsed {
    Header header;
    size_t body_at = 0;
    Body body;
};

Parsed Parse(const std::vector<uint8_t>& demo) {
    Parsed p;
    std::string error;
    EXPECT_TRUE(DecodeHeader(demo, p.header, p.body_at, error)) << error;
    p.body = DecodeBody(demo, p.body_at);
    EXPECT_EQ(p.body.ending, Ending::Whole);
    return p;
}

}  // namespace

std::vector<uint8_t> FreezeClock(const std::vector<uint8_t>& demo, int64_t from_ms) {
    Parsed p = Parse(demo);
    std::string text = EncodeHeader(p.header);
    std::vector<uint8_t> out(text.begin(), text.end());
    RecordWriter writer;
    std::vector<int64_t> state(p.header.state.size(), 0), last;
    size_t in_chunk = 0;
    int64_t recorded_ns = 0;
    bool first = true, frozen = false;
    for (const Record& r : p.body.records) {
        switch (r.kind) {
        case Kind::Nanoseconds:
            // The first reading is where the clock starts; the others are differences.
            if (!first) recorded_ns += ZigZagDecode(r.value) * kNsUnit;
            first = false;
            // Once set it stays set, and the reading that reaches the limit is the first to be
            // frozen. With `from_ms` 5000 that is the reading at 5,000,000,000 ns; from there a
            // difference of zero is written each time.
            frozen = frozen || recorded_ns >= from_ms * 1000000;
            writer.Put(r.kind, frozen ? ZigZag(0) : r.value);
            break;
        case Kind::Ticks: writer.Put(r.kind, frozen ? ZigZag(0) : r.value); break;
        case Kind::Event: writer.PutEvent(r.event); break;
        case Kind::Frame: {
            // `deltas` has entries for the set bits alone, so it needs its own index: value 0b101
            // adds deltas[0] to state[0] and deltas[1] to state[2]. The mask has 64 bits, and
            // shifting by 64 or more would be undefined.
            size_t d = 0;
            for (size_t i = 0; i < state.size() && i < 64; ++i)
                if (r.value >> i & 1) state[i] += r.deltas[d++];
            // `PutFrame` takes the full state, which is why the differences are summed up first.
            writer.PutFrame(state, last);
            break;
        }
        default: writer.Put(r.kind, r.value);
        }
        // 450 records give chunks of 200 and 200 here, and the last 50 are written after the loop.
        if (++in_chunk == kRecordsPerChunk) {
            std::vector<uint8_t> chunk = MakeChunk(writer.Bytes());
            out.insert(out.end(), chunk.begin(), chunk.end());
            writer.Bytes().clear();
            in_chunk = 0;
        }
    }
    std::vector<uint8_t> chunk = MakeChunk(writer.Bytes());
    out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

std::vector<uint8_t> WithProgram(const std::vector<uint8_t>& demo, const std::string& version) {
    Parsed p = Parse(demo);
    p.header.program = version;
    std::string text = EncodeHeader(p.header);
    std::vector<uint8_t> out(text.begin(), text.end());
    out.insert(out.end(), demo.begin() + ptrdiff_t(p.body_at), demo.end());
    return out;
}
