#include "wav_writer.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> EncodeWav(const PcmFormat& format, const std::vector<float>& samples) {
    const uint32_t block = static_cast<uint32_t>(format.channels * format.bits / 8);
    const uint32_t data_size = static_cast<uint32_t>(samples.size()) * (format.bits / 8);
    std::vector<uint8_t> out;
    out.reserve(44 + data_size + 1);
    PutTag(out, "RIFF");
    Put(out, 4 + 8 + 16 + 8 + data_size + (data_size & 1), 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, static_cast<uint32_t>(format.channels), 2);
    Put(out, static_cast<uint32_t>(format.rate), 4);
    Put(out, static_cast<uint32_t>(format.rate) * block, 4);
    Put(out, block, 2);
    Put(out, static_cast<uint32_t>(format.bits), 2);
    PutTag(out, "data");
    Put(out, data_size, 4);
    // The samples are written in place, not appended byte by byte: music is millions of them.
    const size_t header = out.size();
    out.resize(header + data_size);
    uint8_t* at = out.data() + header;
    for (float s : samples) {
        // Rounded half away from zero, as lround would, without a library call per sample.
        const float v = std::clamp(s, -1.0f, 1.0f);
        if (format.bits == 8) {
            *at++ = static_cast<uint8_t>(128.0f + v * 127.0f + 0.5f);
        } else {
            const auto level =
                static_cast<uint16_t>(static_cast<int16_t>(v * 32767.0f + std::copysign(0.5f, v)));
            *at++ = static_cast<uint8_t>(level);
            *at++ = static_cast<uint8_t>(level >> 8);
        }
    }
    if (data_size & 1) out.push_back(0);  // chunks are even-sized
    return out;
}

}  // namespace assetgen
