/*
 * Drives a mixer from a clock instead of from sound hardware: Update turns the time since the last
 * look into frames and mixes them at once. StartRecording and Recorded run it first, and so does
 * Follow once playback has started, so that time already past is mixed under the state that held
 * then. WriteWav works on what Recorded returns. DefaultCaptureAudio and OpenCaptureAudio hand out
 * the same device, so a test can inspect what the buffers played.
 */
#include "platform/dsound/capture_audio.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/win32/clock.h"

namespace platform {

namespace {
constexpr int64_t kNsPerSecond = 1000000000;

// The frame that is playing at a clock reading; split so that a real clock's large readings
// cannot overflow.
int64_t FrameAt(int64_t ns) {
    // 1.5 s gives 1 * 44100 + 500000000 * 44100 / 1000000000 = 66150.
    return (ns / kNsPerSecond) * kMixRate + (ns % kNsPerSecond) * kMixRate / kNsPerSecond;
}

void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}
}  // namespace

void CaptureAudio::Update() {
    int64_t now = FrameAt((follow_ ? *follow_ : CurrentClock()).Nanoseconds());
    if (!started_ || now < mixed_until_) {
        // First look, or another clock was put in: playback goes on from here.
        started_ = true;
        mixed_until_ = now;
        return;
    }
    size_t frames = size_t(now - mixed_until_);
    mixed_until_ = now;
    size_t kept = 0;
    if (recording_) {
        size_t at = recorded_.size();
        // Room is counted in frames, not samples: with a limit of 100 and 160 samples held, 80
        // frames are used and at most 20 more are kept.
        kept = std::min(frames, most_frames_ - at / kMixChannels);
        recorded_.resize(at + kept * kMixChannels);
        // The pointer is taken after the resize, which may move the samples.
        mixer_.Mix(recorded_.data() + at, kept);
        if (kept < frames) cut_ = true;
    }
    // Frames that are not kept still have to move the voices on, or sounds would not end on time;
    // with nothing playing there is nothing to move.
    if (kept < frames && mixer_.AnyPlaying()) mixer_.Mix(nullptr, frames - kept);
}

void CaptureAudio::Follow(Clock* clock) {
    if (started_) Update();
    follow_ = clock;
    // The next Update takes the new clock's reading as its starting point, so the gap between the
    // two timelines is never mixed.
    started_ = false;
}

void CaptureAudio::StartRecording(size_t most_frames) {
    // Moves the voices up to the present first, so that earlier time does not land in the new
    // recording.
    Update();
    recorded_.clear();
    recording_ = true;
    most_frames_ = most_frames;
    cut_ = false;
}

const std::vector<int16_t>& CaptureAudio::Recorded() {
    Update();
    return recorded_;
}

bool CaptureAudio::WriteWav(const char* path, std::string& error) {
    const std::vector<int16_t>& samples = Recorded();
    uint64_t data_bytes = uint64_t(samples.size()) * 2;
    // The RIFF size field is 32 bits and counts 36 header bytes besides the data; a longer
    // recording is refused before the file is created.
    if (data_bytes > 0xFFFFFFFFull - 36) {
        error = std::string(path) + ": the recording is too long for a WAV file";
        return false;
    }
    std::vector<uint8_t> header;
    header.insert(header.end(), {'R', 'I', 'F', 'F'});
    PutLE(header, uint32_t(36 + data_bytes), 4);
    header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(header, 16, 4);
    PutLE(header, WAVE_FORMAT_PCM, 2);
    PutLE(header, kMixChannels, 2);
    PutLE(header, kMixRate, 4);
    PutLE(header, kMixRate * kMixChannels * 2, 4);
    PutLE(header, kMixChannels * 2, 2);
    PutLE(header, 16, 2);
    header.insert(header.end(), {'d', 'a', 't', 'a'});
    PutLE(header, uint32_t(data_bytes), 4);

    std::vector<uint8_t> body(static_cast<size_t>(data_bytes));
    for (size_t i = 0; i < samples.size(); ++i) {
        // Low byte first on any machine: -2 is 0xFFFE and is stored as FE FF.
        body[2 * i] = uint8_t(uint16_t(samples[i]));
        body[2 * i + 1] = uint8_t(uint16_t(samples[i]) >> 8);
    }
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        error = std::string(path) + ": cannot be created: " + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
                   std::fwrite(body.data(), 1, body.size(), file) == body.size();
    // Closing flushes what is still buffered, so a failure here counts as a failed write too.
    bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = std::string(path) + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    return true;
}

namespace {
const std::shared_ptr<CaptureAudio>& SharedCapture() {
    // Never destroyed, so buffers that outlive main still find it.
    static auto* device = new std::shared_ptr<CaptureAudio>(std::make_shared<CaptureAudio>());
    return *device;
}
}  // namespace

CaptureAudio& DefaultCaptureAudio() { return *SharedCapture(); }

std::shared_ptr<AudioDevice> OpenCaptureAudio() { return SharedCapture(); }

}  // namespace platform
