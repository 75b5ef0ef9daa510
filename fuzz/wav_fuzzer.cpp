// The WAV loader on any bytes: loaded on the headless sound device with two buffers, played
// through both, mixed for a while, lost and restored from the sample's own copy, and loaded
// a second time over the first load.
#include <cstdint>
#include <vector>

#include "engine/sound/ndx_sample.h"
#include "engine/sound/ndx_sound.h"
#include "platform/dsound/sound_faults.h"
#include "platform/win32/clock.h"

namespace {

HWND Window() { return reinterpret_cast<HWND>(uintptr_t(0x1234)); }

NDX_Sound& Device() {
    static NDX_Sound* sound = [] {
        auto* s = new NDX_Sound;
        if (s->Create(Window()) != 0) __builtin_trap();
        return s;
    }();
    return *sound;
}

void Advance(int64_t ms) { platform::DefaultVirtualClock().Advance(ms * 1000000); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT32_MAX) return 0;
    NDX_Sound& sound = Device();
    NDX_Sample sample;
    EngineResult loaded = sample.LoadWaveFromMemory(&sound, data, 2, int32_t(size));
    // The sample keeps its own copy: the caller's bytes may go at once.
    std::vector<uint8_t> copy(data, data + size);
    EngineResult first = sample.Play(0);
    sample.Play(-600);
    if (loaded == 0 && first != 0) __builtin_trap();
    Advance(20);
    platform::LoseSoundBuffers();
    sample.Play(0);  // restores and refills
    sample.Play(0);
    Advance(20);

    sample.LoadWaveFromMemory(&sound, copy.data(), 1, int32_t(copy.size()));
    copy.assign(copy.size(), 0xCD);
    sample.Play(0);
    Advance(20);
    return 0;
}
