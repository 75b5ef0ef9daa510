// Real WAV files: made by sox here, and the shared corpus of files from other projects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/sound/ndx_sample.h"
#include "engine/sound/ndx_sound.h"
#include "platform/dsound/capture_audio.h"
#include "platform/win32/clock.h"
#include "tests/sound/wav_builder.h"

namespace {

// A non-null handle with no window behind it, only to be passed to Create.
HWND Window() { return reinterpret_cast<HWND>(uintptr_t(0x1000)); }

// The virtual clock counts a million units to the millisecond, so sounds run their length without
// real waiting.
void Advance(int64_t ms) { platform::DefaultVirtualClock().Advance(ms * 1000000); }

// Plays the file once on the capture device and returns the whole mix, up to `ms` after Play.
std::vector<int16_t> PlayAndRecord(NDX_Sample& sample, int64_t ms) {
    auto& capture = platform::DefaultCaptureAudio();
    // Recording starts before Play with no time passing between them, so frame 0 of the mix is the
    // first frame of the sound. LastLoudFrame's result can then be compared with a length in
    // frames.
    capture.StartRecording();
    EXPECT_EQ(sample.Play(0), 0);
    Advance(ms);
    return capture.Recorded();
}

// Index of the last frame louder than the threshold, or -1.
long LastLoudFrame(const std::vector<int16_t>& mix, int threshold) {
    // The test comes before the decrement, so the unsigned index stops at 0 without wrapping. The
    // mix holds left and right in turn, so value 7 belongs to frame 3.
    for (size_t i = mix.size(); i-- > 0;)
        if (std::abs(mix[i]) > threshold) return long(i / 2);
    return -1;
}

std::string ScratchDir() {
    std::string dir = std::string(KVIM_BINARY_DIR) + "/sound_test_files";
    // With an error code the call does not throw; a directory left by an earlier run is no error,
    // and a failure comes back as an empty name that the tests assert against.
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return error ? "" : dir;
}

// The file with a LIST chunk of odd size (and its fill byte) put in before "data".
std::vector<uint8_t> WithListChunk(const std::vector<uint8_t>& file) {
    // Starts behind the 12-byte RIFF header and goes from chunk header to chunk header. The step
    // uses the low two bytes of the size and adds no fill byte, so the chunks before "data" have
    // to be of even size and under 64 KB.
    size_t data_at = 12;
    while (data_at + 8 <= file.size() &&
           std::string(file.begin() + data_at, file.begin() + data_at + 4) != "data")
        data_at += 8 + (file[data_at + 4] | file[data_at + 5] << 8);
    // The 13 bytes are "INFO", "ICMT", a 4-byte size and the single byte 'k'; the last 0 is the
    // fill byte outside that count. The data chunk moves by 8 + 13 + 1 = 22 bytes.
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 13,  0, 0, 0, 'I', 'N', 'F',
                                 'O', 'I', 'C', 'M', 'T', 1, 0, 0, 0,   'k', 0};
    std::vector<uint8_t> out(file.begin(), file.begin() + data_at);
    out.insert(out.end(), list.begin(), list.end());
    out.insert(out.end(), file.begin() + data_at, file.end());
    // The RIFF size counts all but the first 8 bytes. Left as it was, it would stop 22 bytes
    // before the new end; it is written lowest byte first.
    uint32_t riff = uint32_t(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(riff >> (8 * i));
    return out;
}

// Needs the sox program on the path: a failing command fails the test instead of skipping it. The
// sox files are made anew on each run.
TEST(SoxFiles, LoadAndSoundForTheirWholeLength) {
    std::string dir = ScratchDir();
    ASSERT_FALSE(dir.empty());
    struct Case {
        const char* name;
        const char* sox_format;  // sox options for the output file
        double seconds;
        int rate;
        bool with_list;
    };
    const Case cases[] = {
        {"u8-mono-11025", "-r 11025 -c 1 -b 8 -e unsigned-integer", 0.25, 11025, false},
        {"s16-stereo-44100", "-r 44100 -c 2 -b 16 -e signed-integer", 0.2, 44100, false},
        {"s16-mono-22050-list", "-r 22050 -c 1 -b 16 -e signed-integer", 0.1, 22050, true},
    };
    NDX_Sound sound;
    ASSERT_EQ(sound.Create(Window()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The path is put in quotes in the command, so a build directory with spaces stays one
        // argument.
        std::string path = dir + "/" + c.name + ".wav";
        std::ostringstream command;
        command << "sox -n " << c.sox_format << " '" << path << "' synth " << c.seconds
                << " sine 440 vol 0.5";
        ASSERT_EQ(std::system(command.str().c_str()), 0) << command.str();
        if (c.with_list) {
            std::vector<uint8_t> file = WithListChunk(wav::ReadFile(path));
            ASSERT_TRUE(wav::WriteFile(path, file));
        }
        NDX_Sample sample;
        ASSERT_EQ(sample.LoadWave(&sound, path.c_str(), 1), 0);
        // Rounded because the length need not be a whole number of frames: 0.25 s at 11025 Hz is
        // 2756.25, so 2756 frames are expected.
        long frames = std::lround(c.seconds * c.rate);
        EXPECT_EQ(sample.DataSize, uint32_t(frames * sample.Format[12]));  // block alignment

        // At a mix rate of 44100 Hz the 2756 frames become 2756 * 44100 / 11025 = 11024.
        long expected = frames * platform::kMixRate / c.rate;  // frames once mixed
        int64_t ms = std::lround(c.seconds * 1000);
        // The 50 ms after the sound let the test see where it stops; without them a sound running
        // on too long would go unnoticed.
        std::vector<int16_t> mix = PlayAndRecord(sample, ms + 50);
        ASSERT_EQ(mix.size(), size_t((ms + 50) * platform::kMixRate / 1000 * 2));
        EXPECT_GT(wav::PeakOf(mix), 12000);  // half of full scale, less the resampler's ripple
        long last = LastLoudFrame(mix, 1000);
        EXPECT_LE(last, expected);
        // A sine passes through zero, so its last loud frame can be a little before the end. A
        // period of 440 Hz is about 100 mixed frames, and the 220 frames allowed here hold two of
        // them.
        EXPECT_GE(last, expected - platform::kMixRate / 200);  // reaches its last 5 ms
    }
}

// Writes the mix to a file and loads it back with the engine's own loader, so both must agree on
// the layout.
TEST(SoxFiles, WholeRunIsWrittenAsAWavFile) {
    std::string dir = ScratchDir();
    ASSERT_FALSE(dir.empty());
    NDX_Sound sound;
    ASSERT_EQ(sound.Create(Window()), 0);
    NDX_Sample sample;
    std::vector<uint8_t> tone = wav::Pcm(1, 11025, 8, 1103);
    ASSERT_EQ(sample.LoadWaveFromMemory(&sound, tone.data(), 1, int32_t(tone.size())), 0);
    auto& capture = platform::DefaultCaptureAudio();
    capture.StartRecording();
    // Time passes with nothing playing, and the recording has to grow by a second of silence all
    // the same.
    Advance(1000);
    ASSERT_EQ(sample.Play(0), 0);
    Advance(1000);
    std::string path = dir + "/run.wav";
    std::string error;
    ASSERT_TRUE(capture.WriteWav(path.c_str(), error)) << error;

    std::vector<uint8_t> file = wav::ReadFile(path);
    // A 44-byte header and two seconds of 4-byte frames: 352844 bytes.
    ASSERT_EQ(file.size(), 44u + 2 * 44100 * 4);
    NDX_Sample written;
    ASSERT_EQ(written.LoadWaveFromMemory(&sound, file.data(), 1, int32_t(file.size())), 0);
    const auto* format = reinterpret_cast<const WAVEFORMATEX*>(written.Format);
    EXPECT_EQ(format->nChannels, 2);
    EXPECT_EQ(format->nSamplesPerSec, 44100u);
    EXPECT_EQ(format->wBitsPerSample, 16);
    // Silence for the first second, the tone in the next.
    std::vector<int16_t> mix(written.DataSize / 2);
    std::memcpy(mix.data(), written.Data, written.DataSize);
    // One second is 44100 frames of two values, so the tone starts at value 88200.
    EXPECT_EQ(wav::PeakOf(mix, 0, 44100 * 2), 0);
    EXPECT_GT(wav::PeakOf(mix, 44100 * 2), 10000);

    // A file that cannot be created gives false and a message that names the path.
    EXPECT_FALSE(capture.WriteWav((dir + "/no/such/dir/run.wav").c_str(), error));
    EXPECT_NE(error.find("no/such/dir/run.wav"), std::string::npos) << error;
}

struct CorpusFile {
    std::string path;
    std::string verdict;
};

// Gives an empty list when the manifest cannot be opened, which the test takes as a reason to
// skip.
std::vector<CorpusFile> WavCorpus(const std::string& root) {
    std::vector<CorpusFile> files;
    std::ifstream manifest(root + "/MANIFEST.tsv");
    std::string line;
    while (std::getline(manifest, line)) {
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        if (line.rfind("wav/", 0) != 0) continue;
        std::istringstream fields(line);
        CorpusFile f;
        std::getline(fields, f.path, '\t');
        // Columns after the second are ignored. A line without a verdict leaves it empty, and such
        // a file is then held to the looser rules for files not called "good".
        std::getline(fields, f.verdict, '\t');
        f.path = root + "/" + f.path;
        files.push_back(f);
    }
    return files;
}

// The largest deviation from silence in the data chunk's samples.
int SourcePeak(const NDX_Sample& sample) {
    const auto* format = reinterpret_cast<const WAVEFORMATEX*>(sample.Format);
    int peak = 0;
    // 8-bit samples are unsigned with silence at 128, 16-bit ones signed with silence at 0.
    if (format->wBitsPerSample == 8) {
        for (uint32_t i = 0; i < sample.DataSize; ++i)
            peak = std::max(peak, std::abs(sample.Data[i] - 128));
    } else {
        // Stops before a lone odd byte at the end. The two bytes become int16_t for their sign and
        // then int, so that -32768 has a magnitude of 32768.
        for (uint32_t i = 0; i + 1 < sample.DataSize; i += 2)
            peak = std::max(peak, std::abs(int(int16_t(sample.Data[i] | sample.Data[i + 1] << 8))));
    }
    return peak;
}

TEST(WavCorpus, GoodFilesLoadAndSoundOthersLoadOrFailCleanly) {
    std::string root = std::string(KVIM_SOURCE_DIR) + "/../shared/corpora";
    std::vector<CorpusFile> files = WavCorpus(root);
    if (files.empty()) GTEST_SKIP() << "no WAV corpus at " << root;
    NDX_Sound sound;
    ASSERT_EQ(sound.Create(Window()), 0);
    int good = 0;
    for (const CorpusFile& f : files) {
        SCOPED_TRACE(f.path + " (" + f.verdict + ")");
        std::vector<uint8_t> bytes = wav::ReadFile(f.path);
        ASSERT_FALSE(bytes.empty());
        // An exact-size heap copy: a read past it is an address error under the sanitizers.
        auto image = std::make_unique<uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), image.get());
        NDX_Sample sample;
        EngineResult result =
            sample.LoadWaveFromMemory(&sound, image.get(), 2, int32_t(bytes.size()));
        // The caller's bytes are gone before anything is played, so the sample has to manage with
        // its own copy.
        image.reset();
        if (f.verdict == "good") {
            ++good;
            ASSERT_EQ(result, 0);
            // Only the first 20 ms are recorded, so a good file that is not silent must be heard
            // within them.
            std::vector<int16_t> mix = PlayAndRecord(sample, 20);
            if (SourcePeak(sample) > 0) {
                EXPECT_GT(wav::PeakOf(mix), 0);
            }
        } else {
            // Other files may load or be refused, but only with one of these codes, and Play must
            // then agree with the result.
            EXPECT_TRUE(result == 0 || result == SampleResult::NotAWave ||
                        result == SampleResult::BufferNotCreated ||
                        result == SampleResult::BufferNotFilled)
                << result;
            if (result == 0) {
                EXPECT_EQ(sample.Play(0), 0);
            } else {
                EXPECT_EQ(sample.Play(0), SampleResult::NoIdleBuffer);
            }
        }
        Advance(5000);  // every sound over before the next file
    }
    // Keeps the test from passing when the manifest names no good file and the stricter checks
    // never ran.
    EXPECT_GT(good, 0);
}

}  // namespace
