#include "platform/demo/demo_player.h"

#include <cstdio>

#include "platform/dinput/dinput.h"
#include "platform/host/host.h"

namespace platform::demo {

namespace {
bool ReadWhole(const std::string& path, std::vector<uint8_t>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buffer[1 << 15];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        out.insert(out.end(), buffer, buffer + n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed;
}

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

class Player::PlaybackClock final : public Clock {
public:
    explicit PlaybackClock(Player& p) : p_(p) {}
    int64_t Nanoseconds() override {
        if (const Record* r = p_.Take(Kind::Nanoseconds)) {
            p_.decoded_ns_ += ZigZagDecode(r->value) * kNsUnit;
            p_.now_ns_ = p_.decoded_ns_;
            p_.follower_.SleepUntil(p_.now_ns_);
        }
        return p_.now_ns_;
    }
    uint32_t MillisecondsOfDayUtc() override {
        if (const Record* r = p_.Take(Kind::TimeOfDay)) p_.time_of_day_ = uint32_t(r->value);
        return p_.time_of_day_;
    }
    uint32_t Ticks() override {
        if (const Record* r = p_.Take(Kind::Ticks)) {
            p_.ticks_ += uint32_t(ZigZagDecode(r->value));
            p_.ticks_ns_ = p_.now_ns_;
        }
        if (!p_.playing_) return p_.ticks_ + uint32_t((p_.now_ns_ - p_.ticks_ns_) / 1000000);
        return p_.ticks_;
    }
    void Sleep(uint32_t ms) override { Until(p_.now_ns_ + int64_t(ms) * 1000000, ms + 1); }
    void SleepUntil(int64_t ns) override { Until(ns, 0); }

private:
    void Until(int64_t ns, uint64_t value) {
        if (const Record* r = p_.Take(Kind::Sleep)) {
            if (r->value != value) {
                p_.Diverge("the game sleeps in another way than the demo");
                return;
            }
            p_.Pace(ns);
            return;
        }
        // After the demo: the game's own time, until it has closed.
        if (ns > p_.now_ns_) p_.now_ns_ = ns;
        p_.follower_.SleepUntil(p_.now_ns_);
    }
    Player& p_;
};

class Player::PlaybackEvents final : public EventSource {
public:
    explicit PlaybackEvents(Player& p) : p_(p) {}
    void Poll(std::vector<Event>& out) override {
        if (p_.watch_) Watch();
        if (const Record* r = p_.Take(Kind::Poll)) {
            for (uint64_t i = 0; i < r->value; ++i) {
                const Record* e = p_.Take(Kind::Event);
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
    void Watch() {
        std::vector<Event> seen;
        p_.watch_->Poll(seen);
        for (const Event& e : seen) {
            bool stop = e.kind == EventKind::CloseRequest ||
                        (e.kind == EventKind::KeyDown && (e.key == DIK_ESCAPE || e.key == DIK_F10));
            if (stop && p_.playing_) {
                p_.playing_ = false;
                p_.outcome_ = Outcome::Stopped;
                p_.message_ = p_.path_ + ": stopped at frame " + std::to_string(p_.frame_);
            }
        }
    }
    Player& p_;
};

Player::~Player() { Finish(); }

bool Player::Open(const std::string& path, std::string& error) {
    path_ = path;
    std::vector<uint8_t> bytes;
    if (!ReadWhole(path, bytes)) {
        error = "cannot read the demo " + path;
        return false;
    }
    size_t body = 0;
    if (!DecodeHeader(bytes, header_, body, error)) {
        error = path + " " + error;
        return false;
    }
    body_ = DecodeBody(bytes, body);
    if (body_.ending == Ending::Damaged) {
        error = path + " is damaged at byte " + std::to_string(body_.damage_at) +
                " (a chunk fails its check)";
        return false;
    }
    return true;
}

void Player::Start(StateReader state, Clock* pace, EventSource* watch) {
    state_ = std::move(state);
    expected_.assign(header_.state.size(), 0);
    for (const Record& r : body_.records) {
        if (r.kind != Kind::Nanoseconds) continue;
        first_ns_ = now_ns_ = ZigZagDecode(r.value) * kNsUnit;
        break;
    }
    follower_.SleepUntil(first_ns_);
    pace_ = pace;
    if (pace_) pace_origin_ = pace_->Nanoseconds();
    watch_ = watch;
    playing_ = true;
    cover_.Lay(std::make_unique<PlaybackClock>(*this), std::make_unique<PlaybackEvents>(*this),
               [this] { CheckFrame(); });
}

void Player::Finish() {
    if (!cover_.Laid()) return;
    if (playing_) {
        if (next_ < body_.records.size() && body_.records[next_].kind == Kind::End) {
            playing_ = false;
        } else if (next_ < body_.records.size()) {
            Diverge(std::string("the game ends where the demo ") +
                    Doing(body_.records[next_].kind));
        } else {
            Take(Kind::End);  // settles a demo without its end as cut short
        }
    }
    cover_.Lift();
}

const Record* Player::Take(Kind kind) {
    if (!playing_) return nullptr;
    if (next_ == body_.records.size()) {
        playing_ = false;
        outcome_ = Outcome::CutShort;
        message_ = path_ + " ends at frame " + std::to_string(frame_) +
                   " without its end (the recording was cut short); played up to there";
        return nullptr;
    }
    const Record& r = body_.records[next_];
    if (r.kind != kind) {
        Diverge(std::string("the game ") + Doing(kind) + " where the demo " + Doing(r.kind));
        return nullptr;
    }
    ++next_;
    return &r;
}

void Player::Diverge(const std::string& what) {
    playing_ = false;
    outcome_ = Outcome::Diverged;
    message_ = path_ + ": frame " + std::to_string(frame_) + " differs: " + what;
}

void Player::CheckFrame() {
    frame_from_demo_ = false;
    const Record* r = Take(Kind::Frame);
    if (!r) return;
    frame_from_demo_ = true;
    size_t d = 0;
    for (size_t i = 0; i < 64 && (r->value >> i); ++i) {
        if (!(r->value >> i & 1)) continue;
        if (i >= expected_.size()) {
            Diverge("the demo checks more state than the game has");
            return;
        }
        expected_[i] = int64_t(uint64_t(expected_[i]) + uint64_t(r->deltas[d++]));
    }
    actual_.clear();
    state_(actual_);
    std::string differs;
    for (size_t i = 0; i < expected_.size() && i < actual_.size(); ++i) {
        if (actual_[i] == expected_[i]) continue;
        if (!differs.empty()) differs += ", ";
        differs += header_.state[i] + " is " + std::to_string(actual_[i]) + " where the demo has " +
                   std::to_string(expected_[i]);
    }
    if (!differs.empty()) {
        Diverge(differs);
        return;
    }
    ++frame_;
}

void Player::Pace(int64_t recorded_ns) {
    if (pace_) pace_->SleepUntil(pace_origin_ + (recorded_ns - first_ns_));
}

}  // namespace platform::demo
