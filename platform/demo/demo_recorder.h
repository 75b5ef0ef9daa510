#pragma once
// Records a session as a demo: put over the program's clock, event source and host, it writes
// every clock reading the game takes, every event the source delivers (before the platform's
// focus rule, which playback applies again), and the game's state after each frame. Chunks
// go to the file as the game goes, so a killed process keeps what was played up to then.
// Recording stops, with one line on stderr, where the demo would pass what a reader takes
// (demo_limits.h) or the file cannot be written; the game goes on unrecorded, and the demo
// keeps what was written, readable as cut short there.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/demo/demo_format.h"
#include "platform/demo/seam_cover.h"
#include "platform/events/events.h"
#include "platform/win32/clock.h"

namespace platform::demo {

class Recorder {
public:
    ~Recorder();
    // Creates the file, writes the header and puts the recorder over the current clock, event
    // source and host. False, with a one-line reason naming the file, when it cannot be written.
    bool Start(const std::string& path, const Header& header, StateReader state,
               std::string& error);
    // Writes the end mark and puts the clock, event source and host back.
    void Finish();
    // Writes what is recorded so far: the file then holds the session up to the last frame
    // (a demo cut short there, until the session ends).
    void Flush();

private:
    class RecordingClock;
    class RecordingEvents;

    void Put(Kind kind, uint64_t value);
    void PutEvent(const Event& e);
    // Starts a new chunk when this one has grown to its share.
    void ChunkFilled();
    void EndFrame();
    // Writes what is pending and closes the file for good, saying why on stderr.
    void StopRecording(const std::string& why);

    std::string path_;
    std::FILE* file_ = nullptr;
    StateReader state_;
    RecordWriter writer_;
    std::vector<int64_t> values_, last_;
    int frames_pending_ = 0;
    SeamCover cover_;
    bool source_polling_ = false;  // the source's own clock reads are not the game's
    int64_t last_ns_ = 0;
    int64_t first_ns_ = -1;  // the first reading recorded
    uint32_t last_ticks_ = 0;
    uint64_t bytes_written_ = 0;
};

}  // namespace platform::demo
