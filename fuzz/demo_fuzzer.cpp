// The demo reader on any bytes, as a demo is opened to be played: the header, every chunk's
// records and the clock readings they hold, read through once. Once as they are, and again
// with every chunk's length complement and check made to fit, so that the records themselves
// are read (a mutated chunk would otherwise fail its check before any record is looked at).
// Whatever the bytes, the demo is refused with one printable line, or opens within its limits.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/demo/demo_limits.h"
#include "platform/demo/demo_player.h"

namespace {

using namespace platform::demo;

void Open(std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return;  // a stream over no bytes cannot be made
    std::FILE* stream = ::fmemopen(bytes.data(), bytes.size(), "rb");
    if (!stream) return;
    Player player;
    std::string error;
    if (player.Open(stream, "fuzz.k3d", error)) {
        if (player.LengthMs() < 0 || player.LengthMs() > kLongestDemoMs) __builtin_trap();
        if (player.FramesHeld() < 0) __builtin_trap();
        return;
    }
    if (error.empty() || error.size() > 400) __builtin_trap();
    for (char c : error)
        if (static_cast<unsigned char>(c) < 0x20) __builtin_trap();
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
    Open(bytes);
    FitChecks(bytes);
    Open(bytes);
    return 0;
}
