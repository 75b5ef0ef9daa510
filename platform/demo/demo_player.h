#pragma once
// Plays a demo back: put over the clock, event source and host, it gives the game the recorded
// clock readings and events in their order and checks the game's state after each frame. The
// events go through the same PumpEvents, so the platform's focus rule applies as it did. The
// first difference (a state field, a clock read of another kind or in another place, the game
// ending early or going on) stops the playback and is named with its frame, and so does a
// clock that no real run could have read (clock_check.h). The file is read a chunk at a time,
// once through when it is opened (so that a damaged, too long or implausible demo is refused
// before it plays, and its length is known) and again as it plays. While it plays, the game's
// files are not written (platform/win32/files.h): watching or checking a demo leaves the
// watcher's score where it was.
#include <memory>
#include <string>
#include <vector>

#include "platform/demo/clock_check.h"
#include "platform/demo/demo_format.h"
#include "platform/demo/demo_reader.h"
#include "platform/demo/seam_cover.h"
#include "platform/events/events.h"
#include "platform/win32/clock.h"

namespace platform::demo {

enum class Outcome : uint8_t {
    Complete,  // the game did all the demo holds, and ended where it ended
    CutShort,  // the demo stops early (the recording was killed); played up to there
    Diverged,  // the game differs from the demo: message() names the frame and what
    Refused,   // the demo's clocks are implausible, or its file changed as it played
    Stopped,   // the viewer stopped it
};

class Player {
public:
    ~Player();
    // Reads the file through: its header and every chunk. False, with one line naming the
    // file, when it is no demo, is damaged, is longer than a demo may be, or its clock readings
    // are implausible.
    bool Open(const std::string& path, std::string& error);
    // The same over an open stream (the reader closes it), named `name` in messages.
    bool Open(std::FILE* stream, const std::string& name, std::string& error);
    const Header& header() const { return reader_.header(); }
    // What the demo holds, known once it is open: its frames and its recorded time, from the
    // first clock reading to the last.
    int64_t FramesHeld() const { return frames_held_; }
    int64_t LengthMs() const { return (last_ns_ - first_ns_) / 1000000; }

    // Puts the player over the current clock, event source and host. With `pace`, the game
    // sleeps in real time on that clock as long as it slept when recorded; with `watch`, that
    // source is polled too, and its Esc, F10 or close request stops the playback, Space pauses
    // and resumes it, Right and Left make it go twice as fast or slow (x1 to x8).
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
    // How fast the paced playback goes (1, 2, 4 or 8 times the recorded pace), and whether the
    // viewer paused it.
    int Speed() const { return speed_; }
    bool Paused() const { return paused_; }
    // Plays on unpaced, as fast as the game goes, until the frame whose recorded time reaches
    // `ms` (the frame the harness's --shot of that time shows); the pace, or the pause, takes
    // over from there. Skipping() holds until that frame is made.
    void SkipTo(int64_t ms) { skip_to_ns_ = first_ns_ + ms * 1000000; }
    bool Skipping() const { return skip_to_ns_ > now_ns_; }
    // Before Start: the playback waits paused after its first frame shown (the viewer's Space
    // goes on).
    void Pause() { paused_ = true; }
    // A clock that stands at the latest recorded reading without taking readings: for
    // whatever follows the game's time without being the game (the capture sound card).
    VirtualClock& Follower() { return follower_; }

private:
    class PlaybackClock;
    class PlaybackEvents;

    bool Scan(std::string& error);
    // The next record, when it is of this kind; otherwise the playback stops (diverged, or at
    // the demo's end) and this is null, as it is once the playback has stopped.
    const Record* Take(Kind kind);
    // The record after the last one taken, or null at the end of the chunks.
    const Record* Peek();
    void Stop(Outcome outcome, const std::string& what);
    void Diverge(const std::string& what);
    void Implausible(const std::string& why);
    void CheckFrame();
    // Sleeps on the pace clock until the recorded time, a slice at a time, so that the
    // viewer's stop is seen at once whatever the recorded pause.
    void Pace(int64_t recorded_ns);
    void Watch();
    // Paces on from the recorded time that is now, from the pace clock's present.
    void Rebase();

    std::string path_;
    DemoReader reader_;
    std::vector<Record> chunk_;
    size_t next_ = 0;
    int64_t frames_held_ = 0;
    int64_t last_ns_ = 0;
    ClockCheck clock_check_;
    Outcome outcome_ = Outcome::Complete;
    bool playing_ = false;
    bool close_sent_ = false;
    std::string message_;
    int64_t frame_ = 0;
    bool frame_from_demo_ = false;
    StateReader state_;
    std::vector<int64_t> expected_, actual_;
    int64_t first_ns_ = 0, now_ns_ = 0;
    uint32_t ticks_ = 0;
    int64_t ticks_ns_ = 0;
    uint32_t time_of_day_ = 0;
    VirtualClock follower_;
    Clock* pace_ = nullptr;
    int64_t pace_origin_ = 0;  // the pace clock's reading at recorded time pace_base_
    int64_t pace_base_ = 0;
    int64_t skip_to_ns_ = 0;  // recorded time the playback skips to, unpaced
    int speed_ = 1;
    bool paused_ = false;
    EventSource* watch_ = nullptr;
    SeamCover cover_;
};

}  // namespace platform::demo
