#include "platform/pcm/pcm_convert.h"

#include <SDL.h>

#include <cstring>

namespace platform {

bool ConvertPcm(const PcmFormat& from, const uint8_t* bytes, size_t size, int to_rate,
                int to_channels, std::vector<int16_t>& out) {
    if (from.bits != 8 && from.bits != 16) return false;
    SDL_AudioFormat source = from.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    size_t frame_bytes = size_t(from.channels) * (from.bits / 8);
    if (frame_bytes == 0) return false;
    size_t frames = size / frame_bytes;
    out.clear();
    if (frames == 0) return true;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, source, Uint8(from.channels), from.rate, AUDIO_S16SYS,
                          Uint8(to_channels), to_rate) < 0)
        return false;
    // SDL converts in place with int lengths.
    if (frames * frame_bytes > size_t(INT32_MAX) / size_t(cvt.len_mult)) return false;
    cvt.len = int(frames * frame_bytes);
    std::vector<Uint8> work(size_t(cvt.len) * size_t(cvt.len_mult));
    std::memcpy(work.data(), bytes, size_t(cvt.len));
    cvt.buf = work.data();
    if (SDL_ConvertAudio(&cvt) != 0) return false;
    out.resize(size_t(cvt.len_cvt) / sizeof(int16_t));
    // A few frames at a high rate can resample to none: then there is nothing to copy.
    if (!out.empty()) std::memcpy(out.data(), work.data(), out.size() * sizeof(int16_t));
    return true;
}

}  // namespace platform
