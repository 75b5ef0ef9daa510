#include "platform/demo/demo_recorder.h"

#include <cerrno>
#include <cstring>

#include "platform/host/host.h"

namespace platform::demo {

namespace {
// A chunk every few frames: a killed recording loses at most these, a tenth of a second.
constexpr int kFramesPerChunk = 8;
constexpr size_t kLargestChunk = 32 * 1024;
}  // namespace

class Recorder::RecordingClock final : public Clock {
public:
    RecordingClock(Recorder& r, Clock& inner) : r_(r), inner_(inner) {}
    int64_t Nanoseconds() override {
        int64_t ns = inner_.Nanoseconds();
        if (r_.source_polling_) return ns;
        ns -= ns % kNsUnit;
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
        r_.Put(Kind::Ticks, ZigZag(int32_t(ticks - r_.last_ticks_)));
        r_.last_ticks_ = ticks;
        return ticks;
    }
    void Sleep(uint32_t ms) override {
        r_.Put(Kind::Sleep, uint64_t(ms) + 1);
        inner_.Sleep(ms);
    }
    void SleepUntil(int64_t ns) override {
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
        r_.Put(Kind::Poll, out.size() - first);
        for (size_t i = first; i < out.size(); ++i) r_.writer_.PutEvent(out[i]);
        if (r_.writer_.Bytes().size() >= kLargestChunk) r_.Flush();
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
    if (!file_ || std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
        std::fflush(file_) != 0) {
        error = "cannot write the demo " + path + ": " + std::strerror(errno);
        if (file_) std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    state_ = std::move(state);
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
    if (file_ && std::fclose(file_) != 0)
        std::fprintf(stderr, "kvim3: the demo %s was not written whole: %s\n", path_.c_str(),
                     std::strerror(errno));
    file_ = nullptr;
}

void Recorder::Put(Kind kind, uint64_t value) {
    writer_.Put(kind, value);
    if (writer_.Bytes().size() >= kLargestChunk) Flush();
}

void Recorder::EndFrame() {
    values_.clear();
    state_(values_);
    writer_.PutFrame(values_, last_);
    if (++frames_pending_ >= kFramesPerChunk || writer_.Bytes().size() >= kLargestChunk) Flush();
}

void Recorder::Flush() {
    std::vector<uint8_t>& records = writer_.Bytes();
    frames_pending_ = 0;
    if (records.empty()) return;
    std::vector<uint8_t> chunk = MakeChunk(records);
    records.clear();
    if (!file_) return;
    if (std::fwrite(chunk.data(), 1, chunk.size(), file_) != chunk.size() ||
        std::fflush(file_) != 0) {
        // The game goes on; the demo keeps what was written before.
        std::fprintf(stderr, "kvim3: the demo %s stops here: %s\n", path_.c_str(),
                     std::strerror(errno));
        std::fclose(file_);
        file_ = nullptr;
    }
}

}  // namespace platform::demo
