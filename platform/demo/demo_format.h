#pragma once
// The demo file: what a session read from outside, frame by frame, so that it plays again
// exactly. A text header (format, data files, the state each frame is checked against) and
// then chunks of records, each with its own check, written as the game goes:
//
//   kvim3 demo 1
//   program VERSION          the version of the program that recorded it (absent: the first)
//   data PATH SIZE FNV64     one line per data file ('-' for both: missing)
//   state NAME NAME ...      the game's state fields checked at each frame
//   check CRC32              of the header's bytes before this line
//   chunk*                   u16 length, u16 its complement, records, u32 CRC32 of the records
//
// A record starts with one byte: its kind in the low 3 bits, a value in the high 5 (31: the
// value less 31 follows as a varint). Only the changes are written: a clock reading as the
// difference from the one before, a frame's state as a mask of the fields that changed and
// their differences. Chunks hold whole records, so a file cut short loses at most its last
// chunk; a damaged one fails its check.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/events/events.h"

namespace platform::demo {

inline constexpr const char* kMagic = "kvim3 demo";
inline constexpr int kVersion = 1;

enum class Kind : uint8_t {
    Nanoseconds = 0,  // value: zig-zag difference from the last reading, in kNsUnit
    Ticks = 1,        // value: zig-zag difference from the last tick reading
    TimeOfDay = 2,    // value: milliseconds since midnight, UTC
    Sleep = 3,        // value: 0 for SleepUntil, ms + 1 for Sleep(ms)
    Poll = 4,         // value: the number of Event records that follow
    Event = 5,        // value: the EventKind; its fields follow
    Frame = 6,        // value: mask of changed state fields; their zig-zag differences follow
    End = 7,          // the session ended (value 0)
};

// Recorded clock readings are whole multiples of this, the finest unit any reader of the
// clock uses (the performance counter's 10 MHz): the game sees what is written.
inline constexpr int64_t kNsUnit = 100;

struct DataDigest {
    std::string path;   // in the data folder, '/' between folders
    int64_t size = -1;  // -1: the file is missing
    uint64_t fnv64 = 0;
};

struct Header {
    std::string program;  // empty when the header does not say
    std::vector<DataDigest> data;
    std::vector<std::string> state;
};

// Fills the game's state fields, in the order the header names them.
using StateReader = std::function<void(std::vector<int64_t>&)>;

// FNV-1a, 64 bits, of a file's bytes; size -1 when it cannot be read.
DataDigest DigestFile(const char* windows_path, const std::string& path);
uint32_t Crc32(const uint8_t* data, size_t size);

std::string EncodeHeader(const Header& header);
// Parses the header at the start of `bytes`; on success `body` is the offset of the first
// chunk. On failure `error` says why, for "FILE <error>". A header longer than
// kLargestHeaderBytes is refused.
bool DecodeHeader(const std::vector<uint8_t>& bytes, Header& out, size_t& body, std::string& error);

// Text taken from a demo, fit to print on one line: control and other non-ASCII bytes as \xNN,
// cut to `longest` bytes of the file with "..." after.
std::string Printable(const std::string& text, size_t longest = 60);

// A record, decoded.
struct Record {
    Kind kind = Kind::End;
    uint64_t value = 0;
    Event event;                  // for Event
    std::vector<int64_t> deltas;  // for Frame, one per set bit of the mask
};

// Appends records to a chunk's bytes. Keeps the pointer position events are written against.
class RecordWriter {
public:
    void Put(Kind kind, uint64_t value);
    void PutEvent(const Event& e);
    void PutFrame(const std::vector<int64_t>& state, std::vector<int64_t>& last);
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    void Varint(uint64_t v);
    std::vector<uint8_t> bytes_;
    int32_t pointer_x_ = 0;
    int32_t pointer_y_ = 0;
};

// The most records' bytes a chunk holds (its length is 16 bits); a writer starts a new chunk
// well before it, as a record is at most a few dozen bytes.
inline constexpr size_t kLargestChunkBytes = 0xFFFF;
// Wraps records into a chunk: length, its complement, records, CRC32. At most
// kLargestChunkBytes of records.
std::vector<uint8_t> MakeChunk(const std::vector<uint8_t>& records);

// How the chunks of a file ended.
enum class Ending : uint8_t {
    Whole,     // every chunk whole and checked
    CutShort,  // the last chunk is incomplete: the recording stopped in the middle of it
    Damaged,   // a chunk failed its check
};

// Every record of the file's chunks, in order, up to the first chunk that is cut short or
// damaged. `damage_at` is then the byte offset of that chunk.
struct Body {
    std::vector<Record> records;
    Ending ending = Ending::Whole;
    size_t damage_at = 0;
};

Body DecodeBody(const std::vector<uint8_t>& bytes, size_t offset);

// The pointer position events are written against, carried from chunk to chunk.
struct PointerAt {
    int32_t x = 0;
    int32_t y = 0;
};
// Appends the records of one chunk's bytes (already checked); false when one is malformed or
// holds a value out of its range (a position past 32 bits).
bool DecodeRecords(const uint8_t* records, size_t size, PointerAt& pointer,
                   std::vector<Record>& out);
// How a chunk at `at` in `size` available bytes starts: its records' length, or the ending
// there (CutShort: fewer bytes than it needs; Damaged: its length and complement disagree).
struct ChunkStart {
    Ending ending = Ending::Whole;
    size_t length = 0;
};
ChunkStart ReadChunkStart(const uint8_t* at, size_t available);
// The check after a chunk's records.
bool ChunkCheckHolds(const uint8_t* records, size_t length);

int64_t ZigZagDecode(uint64_t v);
uint64_t ZigZag(int64_t v);

}  // namespace platform::demo
