// The DirectSound stand-in on the capture device.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/dsound/capture_audio.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/sound_faults.h"
#include "platform/win32/clock.h"
#include "tests/sound/wav_builder.h"

namespace {

// Moves the virtual clock by milliseconds, which Advance takes as nanoseconds. Sounds play on in
// this time only, so no test really waits.
void Advance(int64_t ms) { platform::DefaultVirtualClock().Advance(ms * 1000000); }

WAVEFORMATEX Format(uint16_t channels, uint32_t rate, uint16_t bits) {
    // Bytes per frame over all channels: 2 channels of 16 bits give 4, and at 44100 Hz that makes
    // 176400 bytes per second.
    uint16_t align = uint16_t(channels * bits / 8);
    return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

// Gives each test a fresh DirectSound object and releases what it made. Buffers put in `buffers`
// belong to TearDown, so a test must not release them itself.
class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
        ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    }
    void TearDown() override {
        for (IDirectSoundBuffer* b : buffers) b->Release();
        if (ds) ds->Release();
    }

    // A buffer holding the bytes, written through one Lock.
    IDirectSoundBuffer* Make(const WAVEFORMATEX& format, const std::vector<uint8_t>& bytes,
                             DWORD flags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME) {
        // The description wants a pointer to a format that is not const, hence the copy.
        WAVEFORMATEX f = format;
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = flags;
        desc.dwBufferBytes = DWORD(bytes.size());
        desc.lpwfxFormat = &f;
        IDirectSoundBuffer* buffer = nullptr;
        // An ASSERT cannot be used in a function that returns a value, so failure comes back as
        // null and the callers check for it.
        EXPECT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        if (!buffer) return nullptr;
        buffers.push_back(buffer);
        Write(buffer, bytes);
        return buffer;
    }
    static void Write(IDirectSoundBuffer* buffer, const std::vector<uint8_t>& bytes) {
        void *p1, *p2;
        DWORD n1, n2;
        ASSERT_EQ(buffer->Lock(0, DWORD(bytes.size()), &p1, &n1, &p2, &n2, 0), DS_OK);
        // A lock from offset 0 cannot wrap, so the first region has to hold all the bytes.
        ASSERT_EQ(n1, bytes.size());
        std::memcpy(p1, bytes.data(), n1);
        ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
    }
    static DWORD Status(IDirectSoundBuffer* buffer) {
        // Starts at a value no test expects, so a GetStatus that wrote nothing would not pass for
        // a stopped buffer, which is 0.
        DWORD status = 0xFF;
        EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
        return status;
    }

    IDirectSound* ds = nullptr;
    std::vector<IDirectSoundBuffer*> buffers;
};

TEST_F(DirectSoundTest, LockHandsOutTheWrappedPartAsASecondRegion) {
    IDirectSoundBuffer* b = Make(Format(1, 8000, 8), std::vector<uint8_t>(100, 0x80));
    ASSERT_NE(b, nullptr);
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // 90 + 30 runs 20 past the end of the 100 bytes: 10 bytes are left at the end and 20 follow
    // from the start. The first region therefore begins 90 bytes after the second.
    ASSERT_EQ(b->Lock(90, 30, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 10u);
    EXPECT_EQ(n2, 20u);
    EXPECT_EQ(static_cast<uint8_t*>(p1) - static_cast<uint8_t*>(p2), 90);
    EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    ASSERT_EQ(b->Lock(10, 20, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 20u);
    EXPECT_EQ(n2, 0u);
    EXPECT_EQ(p2, nullptr);
    EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);

    struct Case {
        DWORD offset, bytes, flags;
    };
    // In turn: no bytes at all, one byte more than the buffer holds, an offset just past the last
    // byte, and a flag that is not accepted.
    for (Case c : {Case{0, 0, 0}, Case{0, 101, 0}, Case{100, 1, 0}, Case{0, 10, 1}}) {
        SCOPED_TRACE(testing::Message() << c.offset << "+" << c.bytes << " flags " << c.flags);
        EXPECT_EQ(b->Lock(c.offset, c.bytes, &p1, &n1, &p2, &n2, c.flags), DSERR_INVALIDPARAM);
    }
    // Memory that never came from Lock is refused.
    uint8_t outside[4];
    EXPECT_EQ(b->Unlock(outside, 4, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, PlaysOncePausesOnStopAndLoopsWhenAsked) {
    // 0.1 s at 8000 Hz.
    IDirectSoundBuffer* b = Make(Format(1, 8000, 8), wav::Square(1, 8000, 8, 800));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Status(b), 0u);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    Advance(40);
    EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);
    ASSERT_EQ(b->Stop(), DS_OK);
    EXPECT_EQ(Status(b), 0u);
    // Time that passes while the buffer is stopped must not move its position.
    Advance(1000);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);  // goes on from 40 ms
    // 40 + 59 is 99 of the 100 ms, so the sound is still on; the next millisecond ends it.
    Advance(59);
    EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);
    Advance(1);
    EXPECT_EQ(Status(b), 0u);

    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Ten and a half passes of the 100 ms sound, so it must have wrapped many times and still
    // report both flags.
    Advance(1050);
    EXPECT_EQ(Status(b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    ASSERT_EQ(b->Stop(), DS_OK);
    EXPECT_EQ(Status(b), 0u);

    EXPECT_EQ(b->Play(1, 0, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Play(0, 0, 0x10), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, DuplicatesShareTheDataButPlayOnTheirOwn) {
    // 8820 bytes are 4410 frames of 16 bits, 0.1 s at this rate. They start as zeros, so any peak
    // has to come from the later write.
    IDirectSoundBuffer* original = Make(Format(1, 44100, 16), std::vector<uint8_t>(8820, 0));
    ASSERT_NE(original, nullptr);
    IDirectSoundBuffer* copy = nullptr;
    ASSERT_EQ(ds->DuplicateSoundBuffer(original, &copy), DS_OK);
    buffers.push_back(copy);
    Write(original, wav::Square(1, 44100, 16, 4410, 9000));  // after the duplicate was made

    auto& capture = platform::DefaultCaptureAudio();
    capture.StartRecording();
    ASSERT_EQ(copy->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(Status(original), 0u);
    Advance(100);
    // The copy can reach 9000 only by reading the data written through the original. The status
    // check above shows that playing it did not start the original.
    EXPECT_EQ(wav::PeakOf(capture.Recorded()), 9000);
}

TEST_F(DirectSoundTest, VolumeNeedsItsCapabilityAndStaysInRange) {
    IDirectSoundBuffer* plain =
        Make(Format(1, 8000, 8), std::vector<uint8_t>(8, 0x80), DSBCAPS_STATIC);
    IDirectSoundBuffer* with = Make(Format(1, 8000, 8), std::vector<uint8_t>(8, 0x80));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(with, nullptr);
    // Without DSBCAPS_CTRLVOLUME even the neutral volume 0 is refused.
    EXPECT_EQ(plain->SetVolume(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(with->SetVolume(-10000), DS_OK);
    EXPECT_EQ(with->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(with->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(platform::GainForVolume(0), platform::kUnityGain);
    // Volume counts hundredths of a decibel, so -2000 is a factor of 0.1; 65536 * 0.1 is 6553.6,
    // rounded to 6554.
    EXPECT_EQ(platform::GainForVolume(-2000), 6554);  // -20 dB: a tenth
}

TEST_F(DirectSoundTest, RefusesFormatsAndDescriptionsItCannotPlay) {
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        HRESULT result;
    };
    WAVEFORMATEX float32 = Format(1, 44100, 32);
    // Format tag 3 is floating-point PCM.
    float32.wFormatTag = 3;
    WAVEFORMATEX wrong_align = Format(2, 44100, 16);
    // Two channels of 16 bits need 4 bytes per frame, so 2 contradicts the other fields.
    wrong_align.nBlockAlign = 2;
    const Case cases[] = {
        {"float", float32, DSERR_BADFORMAT},
        {"24-bit", Format(2, 44100, 24), DSERR_BADFORMAT},
        {"3 channels", Format(3, 44100, 16), DSERR_BADFORMAT},
        {"0 channels", Format(0, 44100, 16), DSERR_BADFORMAT},
        {"block alignment 0", WAVEFORMATEX{1, 1, 8000, 8000, 0, 8, 0}, DSERR_BADFORMAT},
        {"block alignment contradicts", wrong_align, DSERR_BADFORMAT},
        {"rate 0", Format(1, 0, 16), DSERR_BADFORMAT},
        {"rate 1 MHz", Format(1, 1000000, 16), DSERR_BADFORMAT},
        {"8-bit stereo 8000", Format(2, 8000, 8), DS_OK},
        {"16-bit mono 96000", Format(1, 96000, 16), DS_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WAVEFORMATEX f = c.format;
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_STATIC, 64, 0, &f, {}};
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), c.result);
        // A refused call must leave the pointer null, and an accepted one must set it.
        EXPECT_EQ(b != nullptr, c.result == DS_OK);
        // These buffers are not in `buffers`, so they are released here.
        if (b) b->Release();
    }
    WAVEFORMATEX f = Format(1, 8000, 8);
    // Three descriptions wrong in one way each: flag 0x1 asks for the primary buffer, 3 bytes are
    // too few, and a dwSize of 36 differs from the sizeof the others pass.
    DSBUFFERDESC primary{sizeof(DSBUFFERDESC), 0x1, 0, 0, nullptr, {}};
    DSBUFFERDESC tiny{sizeof(DSBUFFERDESC), DSBCAPS_STATIC, 3, 0, &f, {}};
    DSBUFFERDESC old_size{36, DSBCAPS_STATIC, 64, 0, &f, {}};
    IDirectSoundBuffer* b = nullptr;
    for (const DSBUFFERDESC* d : {&primary, &tiny, &old_size})
        EXPECT_EQ(ds->CreateSoundBuffer(d, &b, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, EachFormatPlaysForItsOwnLengthAtTheMixRate) {
    // 0.1 s in each format lasts 4410 frames once mixed.
    struct Case {
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
    };
    for (Case c : {Case{1, 11025, 8}, Case{2, 22050, 8}, Case{1, 44100, 16}, Case{2, 8000, 16}}) {
        SCOPED_TRACE(testing::Message() << c.channels << "ch " << c.rate << " Hz " << c.bits);
        // A tenth of the rate in frames is 0.1 s. For 11025 Hz the division gives 1102 frames,
        // 99.95 ms, which still lies between the two checks at 99 and 100 ms.
        IDirectSoundBuffer* b = Make(Format(c.channels, c.rate, c.bits),
                                     wav::Square(c.channels, c.rate, c.bits, c.rate / 10));
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
        Advance(99);
        EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);
        Advance(1);
        EXPECT_EQ(Status(b), 0u);
    }
}

// Little-endian 16-bit samples as buffer bytes.
std::vector<uint8_t> S16(std::initializer_list<int> samples) {
    std::vector<uint8_t> out;
    // The casts keep the two's complement bits: -2000 becomes 0xF830 and is stored as 30 F8.
    for (int s : samples) wav::Put(out, uint16_t(int16_t(s)), 2);
    return out;
}

// Interleaved left/right mixed frames.
using Frames = std::vector<std::pair<int, int>>;
// A mono sound is expected alike on both sides, so each sample is doubled.
Frames Mono(std::initializer_list<int> samples) {
    Frames out;
    for (int s : samples) out.push_back({s, s});
    return out;
}

TEST_F(DirectSoundTest, MixesEveryFormatAndRateIntoTheDeviceFormat) {
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        std::vector<uint8_t> bytes;
        bool looping;
        LONG volume;
        Frames expected;  // the first mixed frames; a one-pass sound is silent after them
    };
    // An 8-bit sample becomes (value - 128) * 256, so 0xFF gives 32512 and 0x00 gives -32768.
    // Other rates step through the source by rate / 44100 and interpolate between neighbours. At
    // 33075 Hz the step is 0.75: over the looped frames 0 and 4000 the positions 0, 0.75, 1.5,
    // 2.25 and 3 give 0, 3000, 2000, 1000 and 4000. Position 2.25 is 0.25 after the wrap; dropping
    // that fraction would give 0 there.
    const Case cases[] = {
        {"16-bit mono at the mix rate", Format(1, 44100, 16), S16({1000, -2000, 3000}), false, 0,
         Mono({1000, -2000, 3000})},
        {"16-bit stereo at the mix rate",
         Format(2, 44100, 16),
         S16({100, -100, -32768, 32767}),
         false,
         0,
         {{100, -100}, {-32768, 32767}}},
        {"8-bit mono: unsigned, 128 is silence",
         Format(1, 44100, 8),
         {0x80, 0xFF, 0x00, 0x81},
         false,
         0,
         Mono({0, 32512, -32768, 256})},
        {"8-bit stereo",
         Format(2, 44100, 8),
         {0x00, 0xFF, 0x40, 0xC0},
         false,
         0,
         {{-32768, 32512}, {-16384, 16384}}},
        {"half rate: every other frame between two, the last towards silence", Format(1, 22050, 16),
         S16({0, 1000, 2000}), false, 0, Mono({0, 500, 1000, 1500, 2000, 1000})},
        {"quarter rate, 8-bit",
         Format(1, 11025, 8),
         {0x80, 0x90, 0x80, 0x70},
         false,
         0,
         Mono({0, 1024, 2048, 3072, 4096, 3072, 2048, 1024, 0, -1024, -2048, -3072, -4096, -3072,
               -2048, -1024})},
        {"stereo at half rate keeps its channels apart",
         Format(2, 22050, 16),
         S16({0, 2000, 1000, -2000}),
         false,
         0,
         {{0, 2000}, {500, 0}, {1000, -2000}, {500, -1000}}},
        {"double rate takes every other frame", Format(1, 88200, 16), S16({0, 10, 20, 30, 40, 50}),
         false, 0, Mono({0, 20, 40})},
        {"looping at half rate runs from the last frame into the first", Format(1, 22050, 16),
         S16({0, 1000}), true, 0, Mono({0, 500, 1000, 500, 0, 500, 1000, 500, 0})},
        {"looping whose first frame is not silence runs from the last frame into it",
         Format(1, 22050, 16), S16({3000, -1000}), true, 0,
         Mono({3000, 1000, -1000, 1000, 3000, 1000, -1000, 1000, 3000})},
        {"looping at 3/4 rate keeps the step's fraction across the wrap", Format(1, 33075, 16),
         S16({0, 4000}), true, 0, Mono({0, 3000, 2000, 1000, 4000, 1000, 2000, 3000, 0})},
        {"looping 8-bit stereo at the mix rate",
         Format(2, 44100, 8),
         {0x80, 0x90, 0xA0, 0xB0},
         true,
         0,
         {{0, 4096}, {8192, 12288}, {0, 4096}, {8192, 12288}}},
        {"-20 dB is a tenth", Format(1, 44100, 16), S16({10000, -10000}), false, -2000,
         Mono({1000, -1001})},
    };
    auto& capture = platform::DefaultCaptureAudio();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirectSoundBuffer* b = Make(c.format, c.bytes);
        ASSERT_NE(b, nullptr);
        // In the -20 dB case the gain is 6554 / 65536, so 10000 comes to 1000.06 and -10000 to
        // -1000.06. Rounding down gives 1000 and -1001, hence the uneven pair.
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        // Recording starts anew before Play, so the first recorded frame is the first of this
        // sound.
        capture.StartRecording();
        ASSERT_EQ(b->Play(0, 0, c.looping ? DSBPLAY_LOOPING : 0), DS_OK);
        Advance(1);  // 44 or 45 frames
        const std::vector<int16_t>& mix = capture.Recorded();
        // Two samples per frame. The longest expected list has 16 frames, so 44 are enough for the
        // copy into `head`.
        ASSERT_GE(mix.size(), 44u * 2);
        Frames got;
        for (size_t i = 0; i < mix.size(); i += 2) got.push_back({mix[i], mix[i + 1]});
        Frames head(got.begin(), got.begin() + c.expected.size());
        EXPECT_EQ(head, c.expected);
        if (!c.looping) {
            EXPECT_EQ(Status(b), 0u);
            // The second argument skips the samples already compared; the rest must be silent.
            EXPECT_EQ(wav::PeakOf(mix, c.expected.size() * 2), 0);
        }
        // A looping buffer lives on until TearDown and would otherwise be mixed into the next
        // case.
        ASSERT_EQ(b->Stop(), DS_OK);
    }
}

TEST_F(DirectSoundTest, ABufferIsSilentUntilWrittenAndAPartialFirstWriteLeavesTheRestSilent) {
    WAVEFORMATEX f = Format(1, 44100, 8);
    // Made without Make, which would write to the buffer at once.
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_STATIC, 8, 0, &f, {}};
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    buffers.push_back(b);
    auto& capture = platform::DefaultCaptureAudio();
    capture.StartRecording();
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // Eight frames last under 0.2 ms, so 1 ms plays them all.
    Advance(1);
    EXPECT_EQ(Status(b), 0u);
    // Silence in 8 bits is 0x80. A buffer of zero bytes would play as -32768 and show up as a
    // peak.
    EXPECT_EQ(wav::PeakOf(capture.Recorded()), 0);

    // Bytes 6, 7 and, wrapped round, 0, 1.
    void *p1, *p2;
    DWORD n1, n2;
    ASSERT_EQ(b->Lock(6, 4, &p1, &n1, &p2, &n2, 0), DS_OK);
    ASSERT_EQ(n1, 2u);
    ASSERT_EQ(n2, 2u);
    // The first region is bytes 6 and 7, the second is bytes 0 and 1.
    std::memset(p1, 0xFF, n1);
    std::memset(p2, 0x00, n2);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    capture.StartRecording();
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    Advance(1);
    std::vector<int16_t> left;
    // Steps by two to take the left sample of each of the 8 frames.
    for (size_t i = 0; i < 8 * 2; i += 2) left.push_back(capture.Recorded()[i]);
    // In playing order: 0x00 in bytes 0 and 1, the untouched bytes 2 to 5 as silence, then 0xFF in
    // bytes 6 and 7.
    EXPECT_EQ(left, (std::vector<int16_t>{-32768, -32768, 0, 0, 0, 0, 32512, 32512}));
}

TEST_F(DirectSoundTest, LostBuffersRefuseWorkUntilRestoredAndComeBackSilent) {
    IDirectSoundBuffer* b = Make(Format(1, 44100, 16), wav::Square(1, 44100, 16, 4410));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    platform::LoseSoundBuffers();
    // The loss also ends playback: neither the playing nor the looping flag is left.
    EXPECT_EQ(Status(b), DSBSTATUS_BUFFERLOST);
    EXPECT_EQ(b->Play(0, 0, 0), DSERR_BUFFERLOST);
    void *p1, *p2;
    DWORD n1, n2;
    EXPECT_EQ(b->Lock(0, 4, &p1, &n1, &p2, &n2, 0), DSERR_BUFFERLOST);
    ASSERT_EQ(b->Restore(), DS_OK);
    // Restore brings back the memory but does not resume the loop that was running.
    EXPECT_EQ(Status(b), 0u);

    auto& capture = platform::DefaultCaptureAudio();
    capture.StartRecording();
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    Advance(100);
    // 100 ms covers all 4410 frames, and nothing of the square wave is left. After a Restore the
    // data has to be written again.
    EXPECT_EQ(wav::PeakOf(capture.Recorded()), 0);
}

TEST(DirectSoundCreate, OnlyTheDefaultDeviceWithoutAggregation) {
    // A pointer that is not null, so the check below proves that a failed call clears it.
    IDirectSound* ds = reinterpret_cast<IDirectSound*>(1);
    GUID other{1, 2, 3, {4}};
    EXPECT_EQ(DirectSoundCreate(&other, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
    // The address of `other` serves only as an outer object that is not null.
    EXPECT_EQ(DirectSoundCreate(nullptr, &ds, reinterpret_cast<IUnknown*>(&other)),
              DSERR_NOAGGREGATION);
    // The fault is used up by one call: the next create fails, the one after it succeeds.
    platform::FailNextSoundCall(platform::SoundCall::DirectSoundCreate, DSERR_NODRIVER);
    EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DSERR_NODRIVER);
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    EXPECT_EQ(ds->SetCooperativeLevel(nullptr, 2), DSERR_INVALIDPARAM);
    // Release returns the references left, so 0 means this was the last one.
    EXPECT_EQ(ds->Release(), 0u);
}

}  // namespace
