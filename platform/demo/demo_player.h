#pragma once
// Plays a demo back: put over the clock, event source and host, it gives the game the recorded
// clock readings and events in their order and checks the game's state after each frame. The
// events go through the same PumpEvents, so the platform's focus rule applies as it did. The
// first difference (a state field, a clock read of another kind or in another place, the game
// ending early or going on) stops the playback and is named with its frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/demo/demo_format.h"
#include "platform/demo/seam_cover.h"
#include "platform/events/events.h"
#include "platform/win32/clock.h"

namespace platform::demo {

enum class Outcome : uint8_t {
    Complete,  // the game did all the demo holds, and ended where it ended
    CutShort,  // the demo stops early (the recording was killed); played up to there
    Diverged,  // the game differs from the demo: message() names the frame and what
    Stopped,   // the viewer stopped it
};

class Player {
public:
    ~Player();
    // Reads the file: its header and every whole chunk. False, with a reason naming the file,
    // when it is no demo, or is damaged.
    bool Open(const std::string& path, std::string& error);
    const Header& header() const { return header_; }

    // Puts the player over the current clock, event source and host. With `pace`, the game
    // sleeps in real time on that clock as long as it slept when recorded; with `watch`, that
    // source is polled too, and its Esc, F10 or close request stops the playback.
    void Start(StateReader state, Clock* pace = nullptr, EventSource* watch = nullptr);
    // Puts them back and settles the outcome (a game that ended early diverged).
    void Finish();

    Outcome outcome() const { return outcome_; }
    // One line for the outcome: the divergence, or where a cut-short demo ends; empty when
    // complete.
    const std::string& message() const { return message_; }
    // Frames the demo holds that were played (the frame being made, while it plays).
    int64_t frame() const { return frame_; }
    // Whether the frame presented last was one of the demo's.
    bool FrameFromDemo() const { return frame_from_demo_; }
    // Recorded time, in milliseconds since the first reading.
    int64_t Milliseconds() const { return (now_ns_ - first_ns_) / 1000000; }
    // A clock that stands at the latest recorded reading without taking readings: for
    // whatever follows the game's time without being the game (the capture sound card).
    VirtualClock& Follower() { return follower_; }

private:
    class PlaybackClock;
    class PlaybackEvents;

    // The next record, when it is of this kind; otherwise the playback stops (diverged, or at
    // the demo's end) and this is null, as it is once the playback has stopped.
    const Record* Take(Kind kind);
    void Diverge(const std::string& what);
    void CheckFrame();
    void Pace(int64_t recorded_ns);

    std::string path_;
    Header header_;
    Body body_;
    size_t next_ = 0;
    Outcome outcome_ = Outcome::Complete;
    bool playing_ = false;
    bool close_sent_ = false;
    std::string message_;
    int64_t frame_ = 0;
    bool frame_from_demo_ = false;
    StateReader state_;
    std::vector<int64_t> expected_, actual_;
    int64_t first_ns_ = 0, now_ns_ = 0, decoded_ns_ = 0;
    uint32_t ticks_ = 0;
    int64_t ticks_ns_ = 0;
    uint32_t time_of_day_ = 0;
    VirtualClock follower_;
    Clock* pace_ = nullptr;
    int64_t pace_origin_ = 0;
    EventSource* watch_ = nullptr;
    SeamCover cover_;
};

}  // namespace platform::demo
