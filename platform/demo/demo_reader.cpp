/*
 * Turns a demo file into records. Open decodes the header and notes where it ends; NextChunk then
 * reads, checks and decodes one chunk at a time, carrying the pointer's position from each to the
 * next. A failure is kept in ending_ and problem_, and no more chunks are read until Rewind clears
 * them.
 */
#include "platform/demo/demo_reader.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/demo/demo_limits.h"
#include "platform/win32/files.h"

namespace platform::demo {

DemoReader::~DemoReader() {
    if (stream_) std::fclose(stream_);
}

bool DemoReader::Open(const std::string& path, std::string& error) {
    std::string reason;
    std::FILE* stream = OpenRegularFile(path, reason);
    if (!stream) {
        error = "cannot read the demo " + path + ": " + reason;
        return false;
    }
    return Open(stream, path, error);
}

bool DemoReader::Open(std::FILE* stream, const std::string& name, std::string& error) {
    if (stream_) std::fclose(stream_);
    // The stream belongs to the reader from here on, even when opening fails: the next Open or the
    // destructor closes it.
    stream_ = stream;
    name_ = name;
    // The header is read whole, within its limit, and the chunks start where it ends.
    std::vector<uint8_t> start(kLargestHeaderBytes + 1);
    start.resize(std::fread(start.data(), 1, start.size(), stream_));
    if (std::ferror(stream_)) {
        error = "cannot read the demo " + name + ": " + std::strerror(errno);
        return false;
    }
    size_t body = 0;
    if (!DecodeHeader(start, header_, body, error)) {
        error = name + " " + error;
        return false;
    }
    body_at_ = body;
    // The header read may have run on into the chunks, so the file is put back to the first of
    // them.
    if (!Rewind()) {
        error = problem_;
        return false;
    }
    return true;
}

bool DemoReader::Rewind() {
    at_ = body_at_;
    // The second pass must decode from the same pointer state as the first, or its positions would
    // differ.
    pointer_ = PointerAt{};
    ending_ = Ending::Whole;
    problem_.clear();
    std::clearerr(stream_);
    if (std::fseek(stream_, long(body_at_), SEEK_SET) != 0)
        return Fail(Ending::Damaged, "cannot read the demo " + name_ + ": " + std::strerror(errno));
    return true;
}

bool DemoReader::Fail(Ending ending, const std::string& why) {
    ending_ = ending;
    problem_ = why;
    return false;
}

bool DemoReader::NextChunk(std::vector<Record>& out) {
    out.clear();
    if (ending_ != Ending::Whole || !stream_) return false;
    const std::string damaged = name_ + " is damaged at byte " + std::to_string(at_);
    bytes_.resize(4);
    size_t got = std::fread(bytes_.data(), 1, 4, stream_);
    if (got == 0 && !std::ferror(stream_)) return false;  // the end, after whole chunks
    // Its length first, then as much as it says.
    ChunkStart start = ReadChunkStart(bytes_.data(), got < 4 ? got : SIZE_MAX);
    if (start.ending == Ending::Whole) {
        // Four bytes of length, the records, and four more after them: a length of 100 makes 108
        // bytes in all.
        bytes_.resize(4 + start.length + 4);
        got += std::fread(bytes_.data() + 4, 1, start.length + 4, stream_);
        if (got < bytes_.size()) start.ending = Ending::CutShort;
    }
    // A read error also gives a short count, so it is tested before the cut-short case, which
    // Player would accept as playable.
    if (std::ferror(stream_))
        return Fail(Ending::Damaged, "cannot read the demo " + name_ + ": " + std::strerror(errno));
    if (at_ + got > kLargestDemoBytes)
        return Fail(Ending::Damaged, name_ + " is larger than a demo may be (" +
                                         std::to_string(kLargestDemoBytes >> 20) + " MiB)");
    if (start.ending == Ending::CutShort)
        return Fail(Ending::CutShort, name_ + " is cut short at byte " + std::to_string(at_));
    if (start.ending == Ending::Damaged)
        return Fail(Ending::Damaged, damaged + " (a chunk's length is damaged)");
    if (!ChunkCheckHolds(bytes_.data() + 4, start.length))
        return Fail(Ending::Damaged, damaged + " (a chunk fails its check)");
    if (!DecodeRecords(bytes_.data() + 4, start.length, pointer_, out))
        return Fail(Ending::Damaged, damaged + " (a record is out of its range)");
    // Moves on only past a chunk that decoded, so a message names the byte where the bad chunk
    // starts.
    at_ += got;
    return true;
}

std::string DemoReader::Problem() const { return problem_; }

}  // namespace platform::demo
