/*
 * Wraps the current clock and event source, and records what they give the game along with its
 * state after each frame. Records gather in writer_ and go to the file as a chunk every few
 * frames, or sooner when they reach their share. file_ is also the recording switch: once it is
 * null the wrappers still pass calls on, but nothing more is kept.
 */
#include "platform/demo/demo_recorder.h"

#include <cerrno>
#include <cstring>

#include "platform/demo/demo_limits.h"
#include "platform/host/host.h"

namespace platform::demo {

namespace {
// A chunk every few frames: a killed recording loses at most these, a tenth of a second.
constexpr int kFramesPerChunk = 8;
// A chunk is closed once its records pass this, half of what its length can say: a record
// is at most a few dozen bytes, so it always fits.
constexpr size_t kChunkShare = kLargestChunkBytes / 2;
}  // namespace

class Recorder::RecordingClock final : public Clock {
public:
    RecordingClock(Recorder& r, Clock& inner) : r_(r), inner_(inner) {}
    int64_t Nanoseconds() override {
        int64_t ns = inner_.Nanoseconds();
        // Playback does not run this source, so a record of its own clock reads would meet no
        // matching call.
        if (r_.source_polling_ || !r_.file_) return ns;
        // The game gets the rounded value as well, because playback can give back only whole units
        // and both runs must work from the same time.
        ns -= ns % kNsUnit;
        if (r_.first_ns_ < 0) r_.first_ns_ = ns;
        if (ns - r_.first_ns_ > kLongestDemoMs * 1000000) {
            r_.StopRecording("it holds " + std::to_string(kLongestDemoMs / 3600000) +
                             " hours, the longest a demo may be");
            return ns;
        }
        // Both readings are whole units, so the division loses nothing. The first difference is
        // taken from 0 and carries the full reading.
        r_.Put(Kind::Nanoseconds, ZigZag((ns - r_.last_ns_) / kNsUnit));
        r_.last_ns_ = ns;
        return ns;
    }
    uint32_t MillisecondsOfDayUtc() override {
        uint32_t ms = inner_.MillisecondsOfDayUtc();
        if (!r_.source_polling_) r_.Put(Kind::TimeOfDay, ms);
        return ms;
    }
    uint32_t Ticks() override {
        uint32_t ticks = inner_.Ticks();
        if (r_.source_polling_) return ticks;
        // The subtraction wraps in 32 bits and is then read as signed, so a counter that rolls
        // over from 4294967295 to 4 is recorded as a step of 5.
        r_.Put(Kind::Ticks, ZigZag(int32_t(ticks - r_.last_ticks_)));
        r_.last_ticks_ = ticks;
        return ticks;
    }
    void Sleep(uint32_t ms) override {
        // Widened before the 1 is added, so the longest sleep cannot wrap to 0, the value
        // SleepUntil records.
        r_.Put(Kind::Sleep, uint64_t(ms) + 1);
        inner_.Sleep(ms);
    }
    void SleepUntil(int64_t ns) override {
        // The target time is not kept; playback takes it from the game's own call.
        r_.Put(Kind::Sleep, 0);
        inner_.SleepUntil(ns);
    }

private:
    Recorder& r_;
    Clock& inner_;
};

class Recorder::RecordingEvents final : public EventSource {
public:
    RecordingEvents(Recorder& r, EventSource& inner) : r_(r), inner_(inner) {}
    void Poll(std::vector<Event>& out) override {
        size_t first = out.size();
        r_.source_polling_ = true;
        inner_.Poll(out);
        r_.source_polling_ = false;
        // The count goes ahead of the events, since playback reads it to know how many belong to
        // this poll. Events already in `out` before the poll are left out of it.
        r_.Put(Kind::Poll, out.size() - first);
        for (size_t i = first; i < out.size(); ++i) r_.PutEvent(out[i]);
    }

private:
    Recorder& r_;
    EventSource& inner_;
};

Recorder::~Recorder() { Finish(); }

bool Recorder::Start(const std::string& path, const Header& header, StateReader state,
                     std::string& error) {
    path_ = path;
    file_ = std::fopen(path.c_str(), "wb");
    std::string text = EncodeHeader(header);
    bytes_written_ = text.size();
    if (!file_ || std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
        std::fflush(file_) != 0) {
        error = "cannot write the demo " + path + ": " + std::strerror(errno);
        if (file_) std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    state_ = std::move(state);
    // The clock and source current now become the inner ones before the cover replaces them;
    // fetched afterwards, the wrappers would call themselves.
    cover_.Lay(std::make_unique<RecordingClock>(*this, CurrentClock()),
               std::make_unique<RecordingEvents>(*this, CurrentEventSource()),
               [this] { EndFrame(); });
    return true;
}

void Recorder::Finish() {
    if (!cover_.Laid()) return;
    Put(Kind::End, 0);
    Flush();
    cover_.Lift();
    // The Flush above may have stopped the recording and closed the file already, so file_ is
    // tested again.
    if (file_ && std::fclose(file_) != 0)
        std::fprintf(stderr, "kvim3: the demo %s was not written whole: %s\n", path_.c_str(),
                     std::strerror(errno));
    file_ = nullptr;
}

void Recorder::Put(Kind kind, uint64_t value) {
    if (!file_) return;
    writer_.Put(kind, value);
    ChunkFilled();
}

void Recorder::PutEvent(const Event& e) {
    if (!file_) return;
    writer_.PutEvent(e);
    ChunkFilled();
}

void Recorder::ChunkFilled() {
    if (writer_.Bytes().size() >= kChunkShare) Flush();
}

void Recorder::EndFrame() {
    if (!file_) return;
    values_.clear();
    state_(values_);
    writer_.PutFrame(values_, last_);
    if (++frames_pending_ >= kFramesPerChunk) Flush();
    ChunkFilled();
}

void Recorder::Flush() {
    std::vector<uint8_t>& records = writer_.Bytes();
    frames_pending_ = 0;
    if (records.empty() || !file_) return;
    std::vector<uint8_t> chunk = MakeChunk(records);
    records.clear();
    // Tested before the write, so the file still ends on a whole chunk and within the limit.
    if (bytes_written_ + chunk.size() > kLargestDemoBytes) {
        StopRecording("it holds " + std::to_string(kLargestDemoBytes >> 20) +
                      " MiB, the largest a demo may be");
        return;
    }
    if (std::fwrite(chunk.data(), 1, chunk.size(), file_) != chunk.size() ||
        std::fflush(file_) != 0) {
        StopRecording(std::strerror(errno));
        return;
    }
    bytes_written_ += chunk.size();
}

void Recorder::StopRecording(const std::string& why) {
    if (!file_) return;
    // With file_ null, later records, frames and flushes return at once; the local copy is kept
    // for closing. Records not yet in the file are dropped.
    std::FILE* file = file_;
    file_ = nullptr;
    writer_.Bytes().clear();
    // The demo keeps what was written before: it plays as cut short there.
    std::fprintf(stderr, "kvim3: the demo %s stops here (%s); the game goes on unrecorded\n",
                 path_.c_str(), why.c_str());
    std::fclose(file);
}

}  // namespace platform::demo
