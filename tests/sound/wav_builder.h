#pragma once
// Builds WAV file images in memory, sound or damaged, for the sound tests.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wav {

inline void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

struct Chunk {
    Chunk(std::string chunk_id, std::vector<uint8_t> contents,
          std::optional<uint32_t> claimed_size = {}, bool fill_byte = true)
        : id(std::move(chunk_id)), body(std::move(contents)), claimed(claimed_size),
          pad(fill_byte) {}
    std::string id;
    std::vector<uint8_t> body;
    std::optional<uint32_t> claimed;  // the size written in the header, when not the body's
    bool pad = true;                  // the fill byte after an odd body
};

// "RIFF" size "WAVE" and the chunks; the RIFF size is the true one unless given.
inline std::vector<uint8_t> Riff(const std::vector<Chunk>& chunks,
                                 std::optional<uint32_t> riff_size = {}) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const Chunk& c : chunks) {
        out.insert(out.end(), c.id.begin(), c.id.end());
        Put(out, c.claimed.value_or(uint32_t(c.body.size())), 4);
        out.insert(out.end(), c.body.begin(), c.body.end());
        if (c.pad && c.body.size() % 2) out.push_back(0);
    }
    uint32_t size = riff_size.value_or(uint32_t(out.size() - 8));
    for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(size >> (8 * i));
    return out;
}

// A "fmt " body of `size` bytes (14, 16 or 18 are the usual ones).
inline std::vector<uint8_t> Fmt(uint16_t channels, uint32_t rate, uint16_t bits, size_t size = 16,
                                uint16_t tag = 1) {
    std::vector<uint8_t> out;
    uint16_t align = uint16_t(channels * bits / 8);
    Put(out, tag, 2);
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, rate * align, 4);
    Put(out, align, 2);
    Put(out, bits, 2);
    Put(out, 0, 2);
    out.resize(size, 0);
    return out;
}

// A square wave of the given amplitude (of full scale 32767), every channel alike.
inline std::vector<uint8_t> Square(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames,
                                   int amplitude = 12000) {
    std::vector<uint8_t> out;
    for (uint32_t f = 0; f < frames; ++f) {
        int value = (f / (rate / 400 + 1)) % 2 ? amplitude : -amplitude;
        for (int c = 0; c < channels; ++c) {
            if (bits == 8)
                out.push_back(uint8_t(128 + value / 256));
            else
                Put(out, uint16_t(int16_t(value)), 2);
        }
    }
    return out;
}

// A whole PCM file: fmt, then data.
inline std::vector<uint8_t> Pcm(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames,
                                int amplitude = 12000) {
    return Riff({{"fmt ", Fmt(channels, rate, bits)},
                 {"data", Square(channels, rate, bits, frames, amplitude)}});
}

inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

inline int PeakOf(const std::vector<int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < samples.size() && i < to; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

}  // namespace wav
