/*
 * Replays a demo by standing in for the game's clock, its event source and the end of each frame.
 * While playing_ holds, each such call takes the next record through Take(), and a record of
 * another kind stops the playback. Recorded readings move now_ns_, against which the pacing, the
 * skip and the viewer's keys are measured. Once playing_ is false the same objects go on answering
 * from the game's own sleeps, and the next poll asks the game to close. Open must succeed before
 * Start, and Finish takes the cover off again.
 */
#include "platform/demo/demo_player.h"

#include <algorithm>
#include <cstdio>

#include "platform/demo/demo_limits.h"
#include "platform/dinput/dinput.h"
#include "platform/host/host.h"
#include "platform/win32/files.h"

namespace platform::demo {

namespace {
// The longest the viewer sleeps before it looks at its window again.
constexpr int64_t kWatchSliceNs = 20 * 1000000;

// Gives the verb phrase for both halves of a divergence message, as in "the game sleeps where the
// demo ends a frame".
const char* Doing(Kind kind) {
    switch (kind) {
    case Kind::Nanoseconds: return "reads the clock";
    case Kind::Ticks: return "reads the tick counter";
    case Kind::TimeOfDay: return "reads the time of day";
    case Kind::Sleep: return "sleeps";
    case Kind::Poll: return "polls its input";
    case Kind::Event: return "has an event";
    case Kind::Frame: return "ends a frame";
    case Kind::End: return "ends";
    }
    return "?";
}
}  // namespace

// Each kind of reading keeps its last value in the player, so a call that takes no record still
// has an answer.
class Player::PlaybackClock final : public Clock {
public:
    explicit PlaybackClock(Player& p) : p_(p) {}
    int64_t Nanoseconds() override {
        if (Taken(Kind::Nanoseconds)) {
            p_.now_ns_ = p_.clock_check_.ReadingNs();
            p_.follower_.SleepUntil(p_.now_ns_);
        }
        return p_.now_ns_;
    }
    uint32_t MillisecondsOfDayUtc() override {
        if (Taken(Kind::TimeOfDay)) p_.time_of_day_ = p_.clock_check_.TimeOfDayRead();
        return p_.time_of_day_;
    }
    uint32_t Ticks() override {
        if (Taken(Kind::Ticks)) {
            p_.ticks_ = p_.clock_check_.TicksRead();
            p_.ticks_ns_ = p_.now_ns_;
        }
        // After the demo the counter goes on by the milliseconds now_ns_ has moved since the last
        // tick reading: 5000 read at 2,000 ms gives 5030 at 2,030 ms. The unsigned sum wraps as a
        // 32-bit counter does.
        if (!p_.playing_)
            return p_.ticks_ + uint32_t(uint64_t((p_.now_ns_ - p_.ticks_ns_) / 1000000));
        return p_.ticks_;
    }
    void Sleep(uint32_t ms) override {
        // A plain sleep is recorded as ms + 1, which leaves 0 to mean SleepUntil: Sleep(15) must
        // meet a 16, and Sleep(0) a 1.
        Until(p_.now_ns_ + int64_t(ms) * 1000000, uint64_t(ms) + 1);
    }
    void SleepUntil(int64_t ns) override { Until(ns, 0); }

private:
    // Whether the next record is a reading of this kind that a real clock could have given.
    bool Taken(Kind kind) {
        const Record* r = p_.Take(kind);
        if (!r) return false;
        std::string why = p_.clock_check_.Take(*r);
        if (why.empty()) return true;
        p_.Implausible(why);
        return false;
    }

    void Until(int64_t ns, uint64_t value) {
        if (const Record* r = p_.Take(Kind::Sleep)) {
            if (r->value != value) {
                p_.Diverge("the game sleeps in another way than the demo");
                return;
            }
            // now_ns_ stays where it is: during the demo only a recorded reading moves it, so a
            // sleep that overran when recorded overruns by the same amount now.
            p_.clock_check_.SleptUntil(ns);
            p_.Pace(ns);
            return;
        }
        // After the demo: the game's own time, until it has closed.
        if (ns > p_.now_ns_) p_.now_ns_ = ns;
        // This is reached too when Take stopped the playback just now, so a game that loops until
        // its clock reaches a time still gets there.
        p_.follower_.SleepUntil(p_.now_ns_);
    }
    Player& p_;
};

class Player::PlaybackEvents final : public EventSource {
public:
    explicit PlaybackEvents(Player& p) : p_(p) {}
    void Poll(std::vector<Event>& out) override {
        // The viewer's keys come first: a stop seen here makes the Take below return null, and the
        // close request goes out in this same poll.
        p_.Watch();
        if (const Record* r = p_.Take(Kind::Poll)) {
            // The events may go on in the next chunks, which take the place of this one.
            const uint64_t events = r->value;
            for (uint64_t i = 0; i < events; ++i) {
                const Record* e = p_.Take(Kind::Event);
                // The playback has stopped inside the poll; the events already delivered stay in
                // `out`, and the close request follows them.
                if (!e) break;
                out.push_back(e->event);
            }
        }
        if (p_.playing_ || p_.close_sent_) return;
        // The demo is over: the game closes as its window would be closed.
        Event close;
        close.kind = EventKind::CloseRequest;
        out.push_back(close);
        p_.close_sent_ = true;
    }

private:
    Player& p_;
};

Player::~Player() { Finish(); }

bool Player::Open(const std::string& path, std::string& error) {
    path_ = path;
    return reader_.Open(path, error) && Scan(error);
}

bool Player::Open(std::FILE* stream, const std::string& name, std::string& error) {
    path_ = name;
    return reader_.Open(stream, name, error) && Scan(error);
}

// Reads every chunk once: the demo's frames and length, and the clock checks that need no
// game (the sleeps are checked as it plays, against what the game asks).
bool Player::Scan(std::string& error) {
    // A check of its own, apart from clock_check_, because the playback starts over from the first
    // record and must not inherit this pass's readings.
    ClockCheck check;
    int64_t frames = 0;
    bool any_reading = false;
    auto implausible = [&](const std::string& why) {
        error = path_ + ": frame " + std::to_string(frames) + ": implausible clock: " + why;
        return false;
    };
    while (reader_.NextChunk(chunk_)) {
        for (const Record& r : chunk_) {
            if (r.kind == Kind::Frame) ++frames;
            if (std::string why = check.Take(r); !why.empty()) return implausible(why);
            if (r.kind != Kind::Nanoseconds) continue;
            if (!any_reading) first_ns_ = check.ReadingNs();
            any_reading = true;
            // The limit is on the span from the first reading, not on the clock's value: a demo
            // whose first reading is 50 s may run to 7,250 s.
            if (check.ReadingNs() - first_ns_ > kLongestDemoMs * 1000000) {
                error = path_ + " is longer than a demo may be (" +
                        std::to_string(kLongestDemoMs / 3600000) + " hours of recorded time)";
                return false;
            }
        }
    }
    // Only damage refuses the demo here. One that is cut short opens, and plays up to where it
    // stops.
    if (reader_.ending() == Ending::Damaged) {
        error = reader_.Problem();
        return false;
    }
    frames_held_ = frames;
    last_ns_ = check.ReadingNs();
    if (!reader_.Rewind()) {
        error = reader_.Problem();
        return false;
    }
    chunk_.clear();
    next_ = 0;
    return true;
}

void Player::Start(StateReader state, Clock* pace, EventSource* watch) {
    state_ = std::move(state);
    // Frame records hold differences, so each field's total starts from zero and the first frame's
    // differences are its full values.
    expected_.assign(header().state.size(), 0);
    now_ns_ = first_ns_;
    follower_.SleepUntil(first_ns_);
    pace_ = pace;
    Rebase();
    watch_ = watch;
    playing_ = true;
    // The discard is on before the cover is laid and goes off only after it is lifted, so it also
    // spans the game's last moments after the demo has stopped.
    DiscardFileWrites(true);
    cover_.Lay(std::make_unique<PlaybackClock>(*this), std::make_unique<PlaybackEvents>(*this),
               [this] { CheckFrame(); });
}

void Player::Finish() {
    if (!cover_.Laid()) return;
    if (playing_) {
        // Peek leaves the record in place to decide the outcome: an End keeps the default
        // Complete. If Peek itself refuses a changed file, the Take below finds playing_ false and
        // the outcome stays Refused.
        const Record* r = Peek();
        if (r && r->kind == Kind::End)
            playing_ = false;
        else if (r)
            Diverge(std::string("the game ends where the demo ") + Doing(r->kind));
        else
            Take(Kind::End);  // settles a demo without its end as cut short
    }
    cover_.Lift();
    DiscardFileWrites(false);
}

// The pointer leads into chunk_, so it holds only until a later call loads the next chunk; a
// caller copies what it needs before it takes again.
const Record* Player::Peek() {
    if (next_ < chunk_.size()) return &chunk_[next_];
    next_ = 0;
    while (reader_.NextChunk(chunk_))
        if (!chunk_.empty()) return &chunk_[0];
    // The file read through whole when it was opened, but not now: it changed meanwhile.
    if (reader_.ending() == Ending::Damaged) Stop(Outcome::Refused, reader_.Problem());
    return nullptr;
}

const Record* Player::Take(Kind kind) {
    if (!playing_) return nullptr;
    const Record* r = Peek();
    // Peek may have stopped the playback over a damaged file; without this second look its outcome
    // would be overwritten as CutShort.
    if (!playing_) return nullptr;
    if (!r) {
        Stop(Outcome::CutShort, path_ + " ends at frame " + std::to_string(frame_) +
                                    " without its end (the recording was cut short); played up "
                                    "to there");
        return nullptr;
    }
    if (r->kind != kind) {
        Diverge(std::string("the game ") + Doing(kind) + " where the demo " + Doing(r->kind));
        return nullptr;
    }
    ++next_;
    return r;
}

// Overwrites whatever outcome was there, so it must be reached only while playing_ is still set;
// that way the first cause is the one reported.
void Player::Stop(Outcome outcome, const std::string& what) {
    playing_ = false;
    outcome_ = outcome;
    message_ = what;
}

void Player::Diverge(const std::string& what) {
    Stop(Outcome::Diverged, path_ + ": frame " + std::to_string(frame_) + " differs: " + what);
}

void Player::Implausible(const std::string& why) {
    Stop(Outcome::Refused,
         path_ + ": frame " + std::to_string(frame_) + ": implausible clock: " + why);
}

void Player::Watch() {
    if (!watch_) return;
    std::vector<Event> seen;
    watch_->Poll(seen);
    for (const Event& e : seen) {
        bool key = e.kind == EventKind::KeyDown;
        if (e.kind == EventKind::CloseRequest ||
            (key && (e.key == DIK_ESCAPE || e.key == DIK_F10))) {
            // A close after the playback has stopped changes nothing, so an earlier divergence
            // keeps its message.
            if (playing_)
                Stop(Outcome::Stopped, path_ + ": stopped at frame " + std::to_string(frame_));
        } else if (key && e.key == DIK_SPACE) {
            paused_ = !paused_;
            // Without a new origin the time spent paused would count as played, and the game would
            // rush to catch up.
            Rebase();
        } else if (key && (e.key == DIK_RIGHT || e.key == DIK_LEFT)) {
            // Halving 1 gives 0, which the clamp lifts back to 1, so Pace can always divide by
            // speed_.
            speed_ = std::clamp(e.key == DIK_RIGHT ? speed_ * 2 : speed_ / 2, 1, 8);
            // The new speed counts from here on. Otherwise, 8 s into a x1 playback, x2 would put
            // the due time 4 s in the past and the game would run unpaced until it caught up.
            Rebase();
        }
    }
}

void Player::Rebase() {
    if (!pace_) return;
    pace_origin_ = pace_->Nanoseconds();
    pace_base_ = now_ns_;
}

void Player::CheckFrame() {
    frame_from_demo_ = false;
    const Record* r = Take(Kind::Frame);
    if (!r) return;
    frame_from_demo_ = true;
    size_t d = 0;
    // Bit i says that field i changed, and the deltas hold one difference for each set bit, lowest
    // first. A value of 5 with deltas {3, -1} adds 3 to field 0, takes 1 from field 2 and leaves
    // field 1 alone. The bound of 64 is tested first because a shift by 64 is undefined.
    for (size_t i = 0; i < 64 && (r->value >> i); ++i) {
        if (!(r->value >> i & 1)) continue;
        if (i >= expected_.size() || d >= r->deltas.size()) {
            Diverge("the demo checks more state than the game has");
            return;
        }
        // Added as unsigned, where the sum wraps, since a signed overflow would be undefined.
        expected_[i] = int64_t(uint64_t(expected_[i]) + uint64_t(r->deltas[d++]));
    }
    actual_.clear();
    state_(actual_);
    std::string differs;
    for (size_t i = 0; i < expected_.size() && i < actual_.size(); ++i) {
        if (actual_[i] == expected_[i]) continue;
        if (!differs.empty()) differs += ", ";
        differs += header().state[i] + " is " + std::to_string(actual_[i]) +
                   " where the demo has " + std::to_string(expected_[i]);
    }
    if (!differs.empty()) {
        Diverge(differs);
        return;
    }
    // Raised only once the state has matched, so a divergence in the first frame is reported as
    // frame 0.
    ++frame_;
}

void Player::Pace(int64_t recorded_ns) {
    if (!pace_) return;
    if (skip_to_ns_) {
        if (Skipping()) {
            // The pace clock is still read: a page's clock hands its thread back meanwhile.
            pace_->Nanoseconds();
            return;
        }
        skip_to_ns_ = 0;
        // Without this the pace clock would be far behind, and the recorded time just skipped
        // would be slept through.
        Rebase();
    }
    while (playing_) {
        // With a base of 2,000 ms, a sleep until 2,600 ms at speed 4 is due 150 ms after the
        // origin. It is worked out anew each round, since Watch may change the speed, the origin
        // or the pause.
        const int64_t due = pace_origin_ + (recorded_ns - pace_base_) / speed_;
        int64_t now = pace_->Nanoseconds();
        if (!paused_ && now >= due) return;
        pace_->SleepUntil(paused_ ? now + kWatchSliceNs : std::min(due, now + kWatchSliceNs));
        Watch();
    }
}

}  // namespace platform::demo
