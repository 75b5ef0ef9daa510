#pragma once
// The capture sound card of tests and tools: nothing is heard; playback follows the current
// clock (platform::CurrentClock), mixed lazily up to "now" whenever a buffer is looked at, so
// a 0.5 s sound played at t is idle from t + 0.5 s. The mix can be recorded and written out
// as a WAV file (16-bit stereo at kMixRate).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dsound/audio_device.h"
#include "platform/win32/clock.h"

namespace platform {

class CaptureAudio final : public AudioDevice {
public:
    // Mixes from the last update up to the clock's present.
    void Update() override;

    // Starts recording the mix from the clock's present, keeping at most `most_frames` frames;
    // an earlier recording is dropped. Until it is started the mix is not kept, and playback
    // goes on as it does when it is (the buffers' status follows the clock either way).
    void StartRecording(size_t most_frames = SIZE_MAX);
    // Whether the mix went on past the frames the recording keeps.
    bool RecordingCut() const { return cut_; }
    // The mix recorded so far, up to the present: interleaved left/right samples.
    const std::vector<int16_t>& Recorded();
    // Writes Recorded() as a WAV file; on failure error names the file and the cause.
    bool WriteWav(const char* path, std::string& error);
    // Mixes up to the present of the clock it follows, then along this clock instead (null:
    // the current one again), from its present on: a demo's playback gives the game recorded
    // readings, which the mix must not take.
    void Follow(Clock* clock);

private:
    Clock* follow_ = nullptr;
    bool started_ = false;
    int64_t mixed_until_ = 0;  // frame index on the clock's timeline
    bool recording_ = false;
    size_t most_frames_ = SIZE_MAX;
    bool cut_ = false;
    std::vector<int16_t> recorded_;
};

// The process's one capture device (created on first use, kept for the whole run).
CaptureAudio& DefaultCaptureAudio();
std::shared_ptr<AudioDevice> OpenCaptureAudio();

}  // namespace platform
