#pragma once
// Reads a demo file chunk by chunk, never whole: what it holds costs the reader one chunk of
// records at a time, whatever the file's size. Only a regular file is opened (a FIFO or a
// device never keeps the reader waiting), and no more than kLargestDemoBytes are read.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/demo/demo_format.h"

namespace platform::demo {

class DemoReader {
public:
    DemoReader() = default;
    DemoReader(const DemoReader&) = delete;
    DemoReader& operator=(const DemoReader&) = delete;
    ~DemoReader();

    // Opens the file and reads its header. False, with one line naming the file and the
    // reason, when it cannot be read or is no demo.
    bool Open(const std::string& path, std::string& error);
    // The same over an open stream, named `name` in messages; the reader closes it.
    bool Open(std::FILE* stream, const std::string& name, std::string& error);
    const Header& header() const { return header_; }

    // The next whole chunk's records, in place of `out`'s; false once there is none, and then
    // ending() says how the chunks ended and Problem() why, when not whole.
    bool NextChunk(std::vector<Record>& out);
    Ending ending() const { return ending_; }
    // One line for a demo that did not end whole: "PATH is damaged at byte N (...)".
    std::string Problem() const;
    // Back to the first chunk; false when the file cannot be read again.
    bool Rewind();

private:
    bool Fail(Ending ending, const std::string& why);

    std::FILE* stream_ = nullptr;
    std::string name_;
    Header header_;
    uint64_t body_at_ = 0;
    uint64_t at_ = 0;  // the offset of the next chunk
    PointerAt pointer_;
    Ending ending_ = Ending::Whole;
    std::string problem_;
    std::vector<uint8_t> bytes_;
};

}  // namespace platform::demo
