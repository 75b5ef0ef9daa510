/*
 * Checks that a sound's format fields agree with each other, then has ConvertPcm bring the bytes
 * to the mixer's rate and channels.
 */
#include "platform/dsound/mix_format.h"

#include "platform/dsound/mixer.h"
#include "platform/pcm/pcm_convert.h"

namespace platform {

bool ConvertToMixFormat(const WAVEFORMATEX& format, const uint8_t* bytes, size_t size,
                        std::vector<int16_t>& out) {
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return false;
    size_t frame_bytes = size_t(format.nChannels) * (format.wBitsPerSample / 8);
    // Zero channels would give zero-byte frames, which are refused even when nBlockAlign is 0 as
    // well.
    if (frame_bytes == 0 || frame_bytes != format.nBlockAlign) return false;
    PcmFormat from{int(format.nSamplesPerSec), format.nChannels, format.wBitsPerSample};
    return ConvertPcm(from, bytes, size, kMixRate, kMixChannels, out);
}

}  // namespace platform
