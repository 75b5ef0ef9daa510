/*
 * Turns a WAV file into DirectSound buffers that can sound at the same time. The public loaders
 * wrap a stream or a block of memory in a ReadAt and pass it to Load, which finds the chunks,
 * copies format and sound into an image the sample owns, fills a first buffer and duplicates it.
 * Format and Data point into that image and go when it goes. Play takes its buffer from
 * FindFreeBuffer, which refills lost ones from the image.
 */
#include "engine/sound/ndx_sample.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <string>
#include <utility>

#include "engine/file_size.h"
#include "engine/load_fault.h"
#include "engine/load_limits.h"
#include "engine/sound/parse_wave.h"
#include "platform/win32/files.h"

namespace {
// A sample that has not been loaded has a null Sound and counts as having no device.
bool HasDevice(const NDX_Sound* sound) { return sound && sound->DSound; }

// The format record for the device: the chunk's bytes, never more than one WAVEFORMATEX and
// never past the chunk. A 14-byte record has no bits-per-sample field; PCM's follows from
// the block alignment.
WAVEFORMATEX DeviceFormat(const uint8_t* chunk, uint32_t chunk_size) {
    // Zeroed first, so that fields a short chunk does not reach, such as cbSize after a 16-byte
    // record, read as 0.
    WAVEFORMATEX format{};
    std::memcpy(&format, chunk, std::min<size_t>(chunk_size, sizeof(format)));
    // With 2 channels and a block alignment of 4 this gives 8 * 4 / 2 = 16 bits. The channel test
    // prevents a division by zero.
    if (chunk_size < offsetof(WAVEFORMATEX, cbSize) && format.nChannels != 0)
        format.wBitsPerSample = uint16_t(8 * format.nBlockAlign / format.nChannels);
    return format;
}

// Stores the reason and hands the code back, so a failing path does both in one return.
EngineResult Fault(EngineResult result, std::string fault) {
    SetLoadFault(std::move(fault));
    return result;
}

// Writes the four id characters, then the size with its low byte first, as RIFF has it: 0x1234
// becomes 34 12 00 00.
void PutHeader(uint8_t* at, const char* id, uint32_t size) {
    std::memcpy(at, id, 4);
    for (int i = 0; i < 4; ++i) at[4 + i] = uint8_t(size >> (8 * i));
}

// "PCM, 2 channels, 44100 Hz, 16 bits" and the like.
std::string FormatText(const WAVEFORMATEX& f) {
    std::string tag =
        f.wFormatTag == WAVE_FORMAT_PCM ? "PCM" : "format tag " + std::to_string(f.wFormatTag);
    return tag + ", " + std::to_string(f.nChannels) + " channels, " +
           std::to_string(f.nSamplesPerSec) + " Hz, " + std::to_string(f.wBitsPerSample) + " bits";
}
}  // namespace

NDX_Sample::NDX_Sample()
    : BufferCount(0), DataSize(0), Data(nullptr), Image(nullptr), Format(nullptr), Buffers(nullptr),
      Sound(nullptr) {}

NDX_Sample::~NDX_Sample() {
    // Entries may be null where a load stopped part-way.
    for (int32_t i = 0; i < BufferCount; ++i)
        if (Buffers[i]) Buffers[i]->Release();
    std::free(Buffers);
    Buffers = nullptr;
    std::free(Image);
    Image = nullptr;
}

EngineResult NDX_Sample::LoadWave(NDX_Sound* sound, const char* file_name, int32_t count) {
    Sound = sound;
    if (!HasDevice(sound)) return Fault(SampleResult::NoSoundDevice, "no sound device");
    std::FILE* stream = platform::OpenStream(file_name);
    if (!stream) return Fault(LoadResult::FileNotOpened, "the file cannot be opened");
    EngineResult result = LoadWaveFromStream(sound, stream, count, FileSize(stream));
    std::fclose(stream);
    return result;
}

EngineResult NDX_Sample::LoadWaveFromStream(NDX_Sound* sound, std::FILE* stream, int32_t count,
                                            int64_t size) {
    Sound = sound;
    if (!HasDevice(sound)) return Fault(SampleResult::NoSoundDevice, "no sound device");
    // A null stream is refused like one whose position cannot be told. File offsets count from
    // start, so the WAV may begin in the middle of a stream.
    int64_t start = stream ? ftello(stream) : -1;
    if (start < 0 || size < 0) return Fault(LoadResult::FileNotOpened, "the file cannot be read");
    // The chunks are found by their headers alone; only the format and the sound are read.
    ReadAt read = [stream, start](uint64_t offset, uint8_t* out, size_t n) {
        return ReadStreamAt(stream, start, offset, out, n);
    };
    return Load(read, uint64_t(size), count);
}

EngineResult NDX_Sample::LoadWaveFromMemory(NDX_Sound* sound, const void* bytes, int32_t count,
                                            int64_t size) {
    Sound = sound;
    if (!HasDevice(sound)) return Fault(SampleResult::NoSoundDevice, "no sound device");
    const uint8_t* image = static_cast<const uint8_t*>(bytes);
    ReadAt read = [image](uint64_t offset, uint8_t* out, size_t n) {
        std::memcpy(out, image + offset, n);
        return true;
    };
    // A null image or a size below 1 becomes size 0, which the walk refuses before reading. The
    // lambda checks no range itself: it relies on Load and FindWaveChunks asking only for bytes
    // within this size.
    return Load(read, image && size > 0 ? uint64_t(size) : 0, count);
}

void NDX_Sample::TakeImage(uint8_t* image) {
    std::free(Image);
    Image = image;
    Format = nullptr;
    Data = nullptr;
    DataSize = 0;
}

EngineResult NDX_Sample::Refuse(EngineResult result, std::string fault) {
    // Without a buffer the image has nothing left to refill.
    bool buffer_made = false;
    // When only a duplicate failed, the filled first buffer is still there, so the image stays and
    // Play can use what was made.
    for (int32_t i = 0; i < BufferCount; ++i) buffer_made = buffer_made || Buffers[i];
    if (!buffer_made) TakeImage(nullptr);
    return Fault(result, std::move(fault));
}

EngineResult NDX_Sample::Load(const ReadAt& read, uint64_t file_size, int32_t count) {
    // The old image and buffers go before the new file is looked at, so a failed load does not
    // bring the previous sound back.
    TakeImage(nullptr);

    for (int32_t i = 0; i < BufferCount; ++i)
        if (Buffers[i]) Buffers[i]->Release();
    std::free(Buffers);
    Buffers = nullptr;
    // With the count at 0, Refuse and the destructor touch no entry if the allocation below fails.
    BufferCount = 0;

    int32_t buffers = std::max(count, int32_t(1));
    // Zeroed because a null entry means a buffer not made, which every loop over Buffers tests
    // for.
    Buffers = static_cast<IDirectSoundBuffer**>(std::calloc(size_t(buffers), sizeof(*Buffers)));
    if (!Buffers) return Refuse(LoadResult::OutOfMemory, "out of memory");
    BufferCount = buffers;

    WaveChunks chunks;
    switch (FindWaveChunks(read, file_size, true, true, chunks)) {
    case WaveFault::NotRiffWave: return Refuse(SampleResult::NotAWave, "not a RIFF WAVE file");
    case WaveFault::ShortFormat:
        return Refuse(SampleResult::NotAWave,
                      "its format chunk is too short for a sound format (under 14 bytes)");
    case WaveFault::TooManyChunks:
        return Refuse(LoadResult::FileTooLarge,
                      "its format and sound data are not within its first " +
                          std::to_string(kMostWaveChunks) + " chunks, as far as the game looks");
    case WaveFault::None: break;
    }
    if (!chunks.HasData || chunks.DataDeclared == 0)
        return Refuse(SampleResult::BufferNotFilled, "the file holds no sound data");
    // Sound was declared but the file ends right after the chunk header. A chunk that lost only
    // its tail passes, and is loaded as far as it goes.
    if (chunks.DataSize == 0)
        return Refuse(LoadResult::FileCut, "the file is cut short: it ends where its " +
                                               std::to_string(chunks.DataDeclared) +
                                               " bytes of sound data should start");
    if (!chunks.HasFormat)
        return Refuse(SampleResult::NotAWave, "a WAVE file without a format chunk");
    if (chunks.DataSize > kLargestSoundBytes)
        return Refuse(
            LoadResult::FileTooLarge,
            "its " + std::to_string(chunks.DataSize) +
                " bytes of sound data are too large for the game (a sound may hold at most " +
                std::to_string(kLargestSoundBytes >> 20) + " MiB)");

    // The sample keeps a WAV image of its own holding what it uses: the format record (never
    // more than the device reads of it) and the sound.
    const uint32_t format_size =
        uint32_t(std::min<uint64_t>(chunks.FormatSize, sizeof(WAVEFORMATEX)));
    // Chunks start at even offsets, so an odd size takes a pad byte: 17 bytes need 8 + 17 + 1 =
    // 26, 16 bytes need 24.
    const uint32_t format_chunk = 8 + format_size + (format_size & 1);
    const uint32_t data_size = uint32_t(chunks.DataSize);
    // RIFF header, format chunk, data header, sound: a 16-byte format and 1000 bytes of sound make
    // 12 + 24 + 8 + 1000 = 1044, with the sound at offset 44.
    const size_t image_size = 12 + format_chunk + 8 + size_t(data_size);
    uint8_t* image = static_cast<uint8_t*>(std::calloc(image_size, 1));
    if (!image) return Refuse(LoadResult::OutOfMemory, "out of memory for its sound data");
    // The sample owns the image from here on, so the refusals below need not free it themselves.
    TakeImage(image);
    uint8_t* format = image + 20;
    uint8_t* data = image + 12 + format_chunk + 8;
    PutHeader(image, "RIFF", uint32_t(image_size - 8));
    std::memcpy(image + 8, "WAVE", 4);
    PutHeader(image + 12, "fmt ", format_size);
    PutHeader(data - 8, "data", data_size);
    // Both sizes were already held to the file's size, so a failure here means the source gave
    // less than that size promised.
    if (!read(chunks.FormatAt, format, format_size) || !read(chunks.DataAt, data, data_size))
        return Refuse(LoadResult::FileCut, "the file is cut short: it ended while it was read");
    // Set only after both reads succeeded, so Format and Data never point at a half-read image.
    Format = format;
    Data = data;
    DataSize = data_size;

    // A full-size copy, because the record in the image may be shorter than the structure the
    // device reads.
    WAVEFORMATEX device_format = DeviceFormat(Format, format_size);
    DSBUFFERDESC description;
    std::memset(&description, 0, sizeof(description));
    description.dwSize = sizeof(description);
    // Volume control too, so that Play's volume is heard.
    description.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME;
    description.dwBufferBytes = DataSize;
    description.lpwfxFormat = &device_format;
    if (Sound->DSound->CreateSoundBuffer(&description, &Buffers[0], nullptr) != DS_OK) {
        Buffers[0] = nullptr;
        return Refuse(
            SampleResult::BufferNotCreated,
            "the sound device refused the sound's format (" + FormatText(device_format) + ")");
    }
    if (!FillBuffer(Buffers[0])) {
        // Released before Refuse looks for buffers, so that none counts as made and the image is
        // freed too.
        Buffers[0]->Release();
        Buffers[0] = nullptr;
        return Refuse(SampleResult::BufferNotFilled, "the sound's buffer could not be filled");
    }
    // Duplicates share the data of the first buffer, so only that one is filled.
    for (int32_t j = 1; j < BufferCount; ++j) {
        if (Sound->DSound->DuplicateSoundBuffer(Buffers[0], &Buffers[j]) != DS_OK) {
            Buffers[j] = nullptr;
            return Refuse(SampleResult::BufferNotCreated,
                          "the sound device made no second buffer for the sound");
        }
    }
    SetLoadFault("");
    return 0;
}

EngineResult NDX_Sample::Play(int32_t volume, int32_t* index) {
    if (!HasDevice(Sound)) return SampleResult::NoSoundDevice;
    int32_t i = FindFreeBuffer();
    if (i < 0) return SampleResult::NoIdleBuffer;
    // Set before the start, since the buffer keeps the volume of its last use. DirectSound counts
    // in hundredths of a decibel, from -10000 up to 0 for full volume.
    Buffers[i]->SetVolume(volume);
    if (Buffers[i]->Play(0, 0, 0) != DS_OK) return SampleResult::PlayRefused;
    // Written only on success; a failed Play leaves the caller's value alone.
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
        // Neither playing nor lost, so it can be started; a playing buffer has a status bit set
        // and is passed over.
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
    // The device may hand the range out in two pieces, the second being where it wraps round to
    // the buffer's start.
    if (buffer->Lock(0, DataSize, &region1, &size1, &region2, &size2, 0) != DS_OK) return false;
    // Never more than the sample holds, whatever sizes the device hands out.
    DWORD first = std::min(size1, DataSize);
    // If 1000 bytes come as pieces of 600 and 400, first is 600 and the second copy takes the 400
    // bytes from Data + 600.
    std::memcpy(region1, Data, first);
    if (size2 != 0 && region2)
        std::memcpy(region2, Data + first, std::min(size2, DataSize - first));
    // Unlock is given the pointers and sizes as Lock returned them, not the counts copied.
    buffer->Unlock(region1, size1, region2, size2);
    return true;
}
