#pragma once
// One sound loaded from a WAV file, playable as many times at once as it has buffers.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/engine_result.h"
#include "engine/sound/ndx_sound.h"
#include "engine/sound/parse_wave.h"
#include "platform/dsound/dsound.h"

// What NDX_Sample's operations return besides 0, with LoadResult's codes from the loaders.
namespace SampleResult {
inline constexpr EngineResult NotAWave = 18;          // not RIFF WAVE, or no usable format chunk
inline constexpr EngineResult BufferNotCreated = 19;  // refused its format, or no duplicate
inline constexpr EngineResult NoIdleBuffer = 20;      // all playing, lost or never made
inline constexpr EngineResult PlayRefused = 22;
inline constexpr EngineResult BufferNotFilled = 23;  // no sound data, or the buffer would not lock
inline constexpr EngineResult NoSoundDevice = 51;    // its NDX_Sound has no device, or none given
}  // namespace SampleResult

class NDX_Sample {
public:
    int32_t BufferCount;
    uint32_t DataSize;
    uint8_t* Data;    // into Image
    uint8_t* Image;   // a WAV image of the format and the sound alone, kept to refill lost buffers
    uint8_t* Format;  // into Image: the "fmt " chunk's contents
    IDirectSoundBuffer** Buffers;
    NDX_Sound* Sound;  // not owned; must outlive the sample

    NDX_Sample();
    virtual ~NDX_Sample();
    NDX_Sample(const NDX_Sample&) = delete;
    NDX_Sample& operator=(const NDX_Sample&) = delete;

    // Every load returns 0, a LoadResult or a SampleResult, and says why it failed in
    // LastLoadFault(). A count below 1 loads one buffer. Of the file only the chunk headers,
    // the format record and the sound data are read; a sound of more than kLargestSoundBytes
    // is refused. A refused sound keeps no image.
    EngineResult LoadWave(NDX_Sound* sound, const char* file_name, int32_t count);
    // The file of size bytes from the stream's position.
    EngineResult LoadWaveFromStream(NDX_Sound* sound, std::FILE* stream, int32_t count,
                                    int64_t size);
    // The file of size bytes at bytes, which may be freed afterwards.
    EngineResult LoadWaveFromMemory(NDX_Sound* sound, const void* bytes, int32_t count,
                                    int64_t size);
    // Starts the first idle buffer once; index receives the buffer used. 0, NoIdleBuffer,
    // PlayRefused or NoSoundDevice.
    EngineResult Play(int32_t volume, int32_t* index = nullptr);
    // The first idle buffer, or -1. Restores and refills lost buffers on the way.
    int32_t FindFreeBuffer();
    // Writes the sample data into the buffer.
    bool FillBuffer(IDirectSoundBuffer* buffer);

private:
    // Frees the image held and holds image (malloc'd, may be null) instead, with nothing
    // found in it yet.
    void TakeImage(uint8_t* image);
    // Reads the file of file_size bytes through read into an image of its own and makes its
    // buffers from it.
    EngineResult Load(const ReadAt& read, uint64_t file_size, int32_t count);
    // Gives up a load: the image goes unless a buffer was made; fault says why.
    EngineResult Refuse(EngineResult result, std::string fault);
};
