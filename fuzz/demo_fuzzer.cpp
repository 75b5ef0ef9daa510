// The demo reader on any bytes: the header and the chunks decoded as they are, and again with
// every chunk's length complement and check made to fit, so that the records themselves are
// read (a mutated chunk would otherwise fail its check before any record is looked at).
#include <cstdint>
#include <vector>

#include "platform/demo/demo_format.h"

namespace {

using namespace platform::demo;

void Decode(const std::vector<uint8_t>& bytes) {
    Header header;
    size_t body = 0;
    std::string error;
    if (!DecodeHeader(bytes, header, body, error)) return;
    Body decoded = DecodeBody(bytes, body);
    if (decoded.damage_at > bytes.size() || body > bytes.size()) __builtin_trap();
    for (const Record& r : decoded.records) {
        size_t bits = 0;
        for (uint64_t mask = r.value; mask; mask &= mask - 1) ++bits;
        if (r.kind == Kind::Frame && r.deltas.size() != bits) __builtin_trap();
    }
}

// Makes every chunk's complement and CRC agree with its length and records.
void FitChecks(std::vector<uint8_t>& bytes) {
    Header header;
    size_t at = 0;
    std::string error;
    if (!DecodeHeader(bytes, header, at, error)) return;
    while (bytes.size() - at >= 4) {
        size_t n = bytes[at] | bytes[at + 1] << 8;
        if (bytes.size() - at < 8 + n) return;
        std::vector<uint8_t> records(bytes.begin() + at + 4, bytes.begin() + at + 4 + n);
        std::vector<uint8_t> chunk = MakeChunk(records);
        std::copy(chunk.begin(), chunk.end(), bytes.begin() + at);
        at += chunk.size();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    Decode(bytes);
    FitChecks(bytes);
    Decode(bytes);
    return 0;
}
