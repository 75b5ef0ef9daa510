/*
 * Holds one pending result per operation, so arming a call again before it is taken keeps only the
 * later result.
 */
#include "platform/dsound/sound_faults.h"

#include <array>

#include "platform/dsound/audio_device.h"

namespace platform {

namespace {
// Restore must stay the last enumerator: one added after it would index past the table.
constexpr size_t kCalls = size_t(SoundCall::Restore) + 1;
std::array<HRESULT, kCalls> g_armed{};
}  // namespace

void FailNextSoundCall(SoundCall call, HRESULT result) { g_armed[size_t(call)] = result; }

HRESULT TakeSoundFault(SoundCall call) {
    HRESULT result = g_armed[size_t(call)];
    g_armed[size_t(call)] = 0;
    return result;
}

void LoseSoundBuffers() {
    AudioDevice::ForEach([](AudioDevice& device) { device.GetMixer().LoseAll(); });
}

}  // namespace platform
