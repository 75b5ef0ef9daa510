#include "engine/sound/ndx_sample.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/file_size.h"
#include "engine/sound/parse_wave.h"
#include "platform/win32/files.h"

namespace {
bool HasDevice(const NDX_Sound* sound) { return sound && sound->DSound; }

// The format record for the device: the chunk's bytes, never more than one WAVEFORMATEX and
// never past the chunk. A 14-byte record has no bits-per-sample field; PCM's follows from
// the block alignment.
WAVEFORMATEX DeviceFormat(const uint8_t* chunk, uint32_t chunk_size) {
    WAVEFORMATEX format{};
    std::memcpy(&format, chunk, std::min<size_t>(chunk_size, sizeof(format)));
    if (chunk_size < offsetof(WAVEFORMATEX, cbSize) && format.nChannels != 0)
        format.wBitsPerSample = uint16_t(8 * format.nBlockAlign / format.nChannels);
    return format;
}
}  // namespace

NDX_Sample::NDX_Sample()
    : BufferCount(0), DataSize(0), Data(nullptr), Image(nullptr), Format(nullptr), Buffers(nullptr),
      Sound(nullptr) {}

NDX_Sample::~NDX_Sample() {
    for (int32_t i = 0; i < BufferCount; ++i)
        if (Buffers[i]) Buffers[i]->Release();
    std::free(Buffers);
    Buffers = nullptr;
    std::free(Image);
    Image = nullptr;
}

EngineResult NDX_Sample::LoadWave(NDX_Sound* sound, const char* file_name, int32_t count) {
    Sound = sound;
    if (!HasDevice(sound)) return SampleResult::NoSoundDevice;
    std::FILE* stream = platform::OpenStream(file_name);
    if (!stream) return LoadResult::FileNotOpened;
    // Unbuffered: the file is read whole, so one read() brings it straight in.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    int32_t size = FileSize(stream);
    EngineResult result = LoadWaveFromStream(sound, stream, count, size);
    std::fclose(stream);
    return result;
}

EngineResult NDX_Sample::LoadWaveFromStream(NDX_Sound* sound, std::FILE* stream, int32_t count,
                                            int32_t size) {
    Sound = sound;
    if (!HasDevice(sound)) return SampleResult::NoSoundDevice;
    size_t wanted = size > 0 ? size_t(size) : 0;
    // Read straight into the sample's own image: the file is never held twice.
    uint8_t* image = static_cast<uint8_t*>(std::malloc(std::max<size_t>(wanted, 1)));
    if (!image) return LoadResult::OutOfMemory;
    // Only the bytes really read are parsed: a file that shrank leaves the rest unset.
    size_t got = std::fread(image, 1, wanted, stream);
    return Load(image, uint32_t(got), count);
}

EngineResult NDX_Sample::LoadWaveFromMemory(NDX_Sound* sound, const void* bytes, int32_t count,
                                            int32_t size) {
    Sound = sound;
    if (!HasDevice(sound)) return SampleResult::NoSoundDevice;
    TakeImage(nullptr);
    uint32_t image_size = bytes && size > 0 ? uint32_t(size) : 0;
    uint8_t* image = static_cast<uint8_t*>(std::malloc(std::max<size_t>(image_size, 1)));
    if (!image) return LoadResult::OutOfMemory;
    if (image_size) std::memcpy(image, bytes, image_size);
    return Load(image, image_size, count);
}

void NDX_Sample::TakeImage(uint8_t* image) {
    std::free(Image);
    Image = image;
    Format = nullptr;
    Data = nullptr;
    DataSize = 0;
}

EngineResult NDX_Sample::Load(uint8_t* image, uint32_t image_size, int32_t count) {
    TakeImage(image);

    for (int32_t i = 0; i < BufferCount; ++i)
        if (Buffers[i]) Buffers[i]->Release();
    std::free(Buffers);
    Buffers = nullptr;
    BufferCount = 0;

    int32_t buffers = std::max(count, int32_t(1));
    Buffers = static_cast<IDirectSoundBuffer**>(std::calloc(size_t(buffers), sizeof(*Buffers)));
    if (!Buffers) return LoadResult::OutOfMemory;
    BufferCount = buffers;

    uint32_t format_size = 0;
    if (!ParseWave(Image, image_size, &Format, &Data, &DataSize, &format_size))
        return SampleResult::NotAWave;

    WAVEFORMATEX format{};
    if (Format) format = DeviceFormat(Format, format_size);
    DSBUFFERDESC description;
    std::memset(&description, 0, sizeof(description));
    description.dwSize = sizeof(description);
    // Volume control too, so that Play's volume is heard.
    description.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME;
    description.dwBufferBytes = DataSize;
    description.lpwfxFormat = Format ? &format : nullptr;
    if (Sound->DSound->CreateSoundBuffer(&description, &Buffers[0], nullptr) != DS_OK) {
        Buffers[0] = nullptr;
        return SampleResult::BufferNotCreated;
    }
    if (!FillBuffer(Buffers[0])) {
        Buffers[0]->Release();
        Buffers[0] = nullptr;
        return SampleResult::BufferNotFilled;
    }
    // Duplicates share the data of the first buffer, so only that one is filled.
    for (int32_t j = 1; j < BufferCount; ++j) {
        if (Sound->DSound->DuplicateSoundBuffer(Buffers[0], &Buffers[j]) != DS_OK) {
            Buffers[j] = nullptr;
            return SampleResult::BufferNotCreated;
        }
    }
    return 0;
}

EngineResult NDX_Sample::Play(int32_t volume, int32_t* index) {
    if (!HasDevice(Sound)) return SampleResult::NoSoundDevice;
    int32_t i = FindFreeBuffer();
    if (i < 0) return SampleResult::NoIdleBuffer;
    Buffers[i]->SetVolume(volume);
    if (Buffers[i]->Play(0, 0, 0) != DS_OK) return SampleResult::PlayRefused;
    if (index) *index = i;
    return 0;
}

int32_t NDX_Sample::FindFreeBuffer() {
    for (int32_t i = 0; i < BufferCount; ++i) {
        IDirectSoundBuffer* buffer = Buffers[i];
        if (!buffer) continue;
        DWORD status = 0;
        // A buffer whose status cannot be read may be sounding: leave it alone.
        if (buffer->GetStatus(&status) != DS_OK) continue;
        if (status == DSBSTATUS_BUFFERLOST) {
            // Taken by a later Play: the status read above still says lost.
            buffer->Restore();
            FillBuffer(buffer);
            continue;
        }
        if (status == 0) return i;
    }
    return -1;
}

bool NDX_Sample::FillBuffer(IDirectSoundBuffer* buffer) {
    if (!buffer || !Data || DataSize == 0) return false;
    void* region1 = nullptr;
    void* region2 = nullptr;
    DWORD size1 = 0;
    DWORD size2 = 0;
    if (buffer->Lock(0, DataSize, &region1, &size1, &region2, &size2, 0) != DS_OK) return false;
    // Never more than the sample holds, whatever sizes the device hands out.
    DWORD first = std::min(size1, DataSize);
    std::memcpy(region1, Data, first);
    if (size2 != 0 && region2)
        std::memcpy(region2, Data + first, std::min(size2, DataSize - first));
    buffer->Unlock(region1, size1, region2, size2);
    return true;
}
