/*
 * Turns recorded sessions into bytes and back: a text header closed by its own check, then binary
 * chunks of variable-length records. On the way out, EncodeHeader builds the header, a
 * RecordWriter gathers records and MakeChunk frames its bytes. On the way in, DecodeHeader gives
 * the offset at which DecodeBody starts, and each chunk passes ReadChunkStart, then
 * ChunkCheckHolds, then DecodeRecords. Writer and reader each carry a pointer position that must
 * change at the same records, since event positions are stored as offsets from it. Any change to
 * one direction needs its mirror in the other.
 */
#include "platform/demo/demo_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/demo/demo_limits.h"
#include "platform/win32/files.h"

namespace platform::demo {

namespace {

// The largest value five bits hold, so 0 to 30 are stored in the tag byte itself; 31 has to be
// written as the escape followed by a varint 0.
constexpr uint8_t kEscape = 31;

// Each entry is one byte value pushed through eight steps of the bit-reversed CRC-32, low bit
// first, which lets Crc32 take a whole byte per lookup.
std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// `digits` is a minimum width padded with zeros; the buffer fits the 16 digits of the largest
// value and the terminator.
std::string Hex(uint64_t v, int digits) {
    char text[17];
    std::snprintf(text, sizeof text, "%0*llx", digits, (unsigned long long)v);
    return text;
}

// Succeeds only when the digits reach the end of the string, so "12g" fails although from_chars
// would accept its "12".
bool ParseHex(const std::string& s, uint64_t& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

bool ParseInt(const std::string& s, int64_t& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// The words of a header line, between spaces.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    for (size_t at = 0; at < line.size();) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        // Neighbouring spaces give an empty stretch, which is dropped, so no word is ever empty.
        if (end > at) words.emplace_back(line, at, end - at);
        at = end + 1;
    }
    return words;
}

// Assembles the bytes low first, whatever the processor's own byte order, to match how MakeChunk
// writes the check.
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Reads records from one chunk's bytes; false on a malformed record.
class RecordReader {
public:
    // Borrows both the bytes and the caller's pointer position; because the latter is a reference,
    // moves decoded here are still in effect when the next chunk gets a new reader.
    RecordReader(const uint8_t* p, size_t n, PointerAt& pointer)
        : p_(p), end_(p + n), pointer_(pointer) {}
    bool AtEnd() const { return p_ == end_; }

    bool Next(Record& r) {
        if (p_ == end_) return false;
        uint8_t tag = *p_++;
        // The caller reuses one Record, so deltas and event fields from the record before must be
        // cleared first.
        r = Record{};
        r.kind = Kind(tag & 7);
        r.value = tag >> 3;
        if (r.value == kEscape) {
            // With a varint of 9 after the escape, the value is 31 + 9 = 40.
            uint64_t rest;
            if (!Varint(rest)) return false;
            r.value = kEscape + rest;
        }
        if (r.kind == Kind::Event) return EventFields(r);
        if (r.kind == Kind::Frame) {
            // Clearing the lowest set bit each turn reads one difference per changed field, in
            // ascending field order: mask 0b101 takes two, for fields 0 and 2.
            for (uint64_t mask = r.value; mask; mask &= mask - 1) {
                uint64_t d;
                if (!Varint(d)) return false;
                r.deltas.push_back(ZigZagDecode(d));
            }
        }
        return true;
    }

private:
    // Seven bits a byte, lowest group first, the high bit meaning more follow: AC 02 gives 44 + (2
    // << 7) = 300. Running out of bytes fails, as does a tenth byte that still asks for another.
    bool Varint(uint64_t& out) {
        out = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p_ == end_) return false;
            uint8_t b = *p_++;
            out |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    // A signed value the recorder wrote from 32 bits (an offset from 64-bit arithmetic may
    // take 33 or 34).
    bool Signed(int64_t& out) {
        uint64_t v;
        if (!Varint(v)) return false;
        out = ZigZagDecode(v);
        // This bound also keeps the sums in EventFields and Position far from overflowing 64 bits.
        return out >= -(int64_t(1) << 34) && out <= int64_t(1) << 34;
    }
    static bool Fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }
    // A position, relative to the last one, that must fit in 32 bits.
    bool Position(int64_t offset, int32_t from, int32_t& out) {
        int64_t at = int64_t(from) + offset;
        if (!Fits32(at)) return false;
        out = int32_t(at);
        return true;
    }
    bool EventFields(Record& r) {
        Event& e = r.event;
        // Checked before the cast, so no number past the last event kind becomes an EventKind.
        if (r.value > uint64_t(EventKind::Expose)) return false;
        e.kind = EventKind(r.value);
        switch (e.kind) {
        case EventKind::PointerMove: {
            int64_t dx, dy, ox, oy;
            if (!Signed(dx) || !Signed(dy) || !Signed(ox) || !Signed(oy) || !Fits32(dx) ||
                !Fits32(dy))
                return false;
            e.dx = int32_t(dx);
            e.dy = int32_t(dy);
            // The position is stored as what the relative motion does not explain. From x = 100
            // with dx = 5 and ox = -2, the new x is 100 + 3 = 103.
            if (!Position(dx + ox, pointer_.x, e.x) || !Position(dy + oy, pointer_.y, e.y))
                return false;
            // Set only once both coordinates are valid. Button events leave it alone, exactly as
            // PutEvent does; updating it there would shift every later position.
            pointer_ = {e.x, e.y};
            return true;
        }
        case EventKind::ButtonDown:
        case EventKind::ButtonUp: {
            // The byte is tested before it is cast or consumed, so a number above Middle makes the
            // record malformed.
            if (p_ == end_ || *p_ > uint8_t(MouseButton::Middle)) return false;
            e.button = MouseButton(*p_++);
            int64_t ox, oy;
            return Signed(ox) && Signed(oy) && Position(ox, pointer_.x, e.x) &&
                   Position(oy, pointer_.y, e.y);
        }
        case EventKind::KeyDown:
        case EventKind::KeyUp:
            if (p_ == end_) return false;
            e.key = *p_++;
            return true;
        default: return true;
        }
    }

    const uint8_t* p_;
    const uint8_t* end_;
    PointerAt& pointer_;
};

}  // namespace

// Interleaves the signs so that small differences stay short as varints: 0, -1, 1, -2 become 0, 1,
// 2, 3. The shift is done unsigned, as doubling a large signed value could overflow.
uint64_t ZigZag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }

// The low bit selects the sign: 3 gives 1 ^ -1 = -2.
int64_t ZigZagDecode(uint64_t v) { return int64_t(v >> 1) ^ -int64_t(v & 1); }

// The table is built on the first call and kept. No bytes at all give 0, since the starting value
// and the final inversion cancel.
uint32_t Crc32(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

DataDigest DigestFile(const char* windows_path, const std::string& path) {
    DataDigest d;
    d.path = path;
    std::FILE* f = OpenStream(windows_path);
    if (!f) return d;
    uint64_t h = 0xcbf29ce484222325ull;
    int64_t size = 0;
    uint8_t buffer[1 << 15];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
        for (size_t i = 0; i < n; ++i) h = (h ^ buffer[i]) * 0x100000001b3ull;
        size += int64_t(n);
    }
    // fread returns 0 both at the end and on an error, so the stream is asked which it was, before
    // it is closed. After an error the partial hash is dropped and the size stays -1; an empty
    // file instead has size 0.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return d;
    d.size = size;
    d.fnv64 = h;
    return d;
}

std::string Printable(const std::string& text, size_t longest) {
    std::string out;
    for (size_t i = 0; i < text.size() && i < longest; ++i) {
        // Unsigned, so bytes from 0x80 up compare as large values and print as two hex digits.
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The backslash is escaped too, so a literal "\x41" in the text cannot be confused with an
        // escaped byte.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
        out += escaped;
    }
    if (text.size() > longest) out += "...";
    return out;
}

// Words are split at spaces when read back, so a data path must contain none: DecodeHeader wants
// exactly four words on its line.
std::string EncodeHeader(const Header& header) {
    std::string text = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    if (!header.program.empty()) text += "program " + header.program + "\n";
    for (const DataDigest& d : header.data) {
        text += "data " + d.path + " ";
        // Two dashes keep a missing file's line at four words.
        text += d.size < 0 ? "- -" : std::to_string(d.size) + " " + Hex(d.fnv64, 16);
        text += "\n";
    }
    text += "state";
    for (const std::string& name : header.state) text += " " + name;
    text += "\n";
    // Covers everything written so far, newline included, which is the same span DecodeHeader
    // checks when it reaches the last line.
    uint32_t check = Crc32(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return text + "check " + Hex(check, 8) + "\n";
}

bool DecodeHeader(const std::vector<uint8_t>& bytes, Header& out, size_t& body,
                  std::string& error) {
    out = Header{};
    size_t at = 0;
    bool first = true;
    while (true) {
        size_t eol = at;
        while (eol < bytes.size() && eol < kLargestHeaderBytes && bytes[eol] != '\n') ++eol;
        // Reaching the size limit is reported first, so a large file of another sort is refused
        // without scanning it all for a newline.
        if (eol >= kLargestHeaderBytes) {
            error = first ? "is not a kvim3 demo" : "has a header longer than any demo's";
            return false;
        }
        if (eol >= bytes.size()) {
            error = first ? "is not a kvim3 demo" : "ends inside its header";
            return false;
        }
        std::string line(bytes.begin() + at, bytes.begin() + eol);
        std::vector<std::string> w = Words(line);
        if (first) {
            int64_t version = 0;
            // The magic itself is two words, which makes the version the third. Searching
            // backwards from position 0 only tests whether the line starts with the magic.
            if (line.rfind(std::string(kMagic) + " ", 0) != 0 || w.size() != 3 ||
                !ParseInt(w[2], version)) {
                error = "is not a kvim3 demo";
                return false;
            }
            if (version != kVersion) {
                error = "is a kvim3 demo of format " + Printable(w[2], 20) +
                        "; this program reads format " + std::to_string(kVersion);
                return false;
            }
            first = false;
        } else if (w.size() == 2 && w[0] == "program" && out.program.empty() && out.data.empty() &&
                   w[1].size() <= 32 &&
                   w[1].find_first_not_of("0123456789.abcdefghijklmnopqrstuvwxyz"
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ+-_") == std::string::npos) {
            out.program = w[1];
        } else if (!w.empty() && w[0] == "data" && w.size() == 4) {
            DataDigest d;
            d.path = w[1];
            // For "-" the digest keeps its default size of -1, the mark of a missing file, and the
            // fourth word is not looked at.
            if (w[2] != "-" && (!ParseInt(w[2], d.size) || !ParseHex(w[3], d.fnv64))) {
                error = "has a damaged header (line '" + Printable(line) + "')";
                return false;
            }
            out.data.push_back(d);
        } else if (!w.empty() && w[0] == "state") {
            out.state.assign(w.begin() + 1, w.end());
        } else if (w.size() == 2 && w[0] == "check") {
            uint64_t check = 0;
            // `at` is where the check line starts, so the sum runs over all the lines before it.
            // This line is the only way out with success.
            if (!ParseHex(w[1], check) || check != Crc32(bytes.data(), at)) {
                error = "has a damaged header (its check does not match)";
                return false;
            }
            body = eol + 1;
            return true;
        } else {
            error = "has a damaged header (line '" + Printable(line) + "')";
            return false;
        }
        at = eol + 1;
    }
}

void RecordWriter::Varint(uint64_t v) {
    while (v >= 0x80) {
        bytes_.push_back(uint8_t(v) | 0x80);
        v >>= 7;
    }
    bytes_.push_back(uint8_t(v));
}

// A tick record (kind 1) of value 30 is the single byte F1; of value 40 it is F9 and then 09.
void RecordWriter::Put(Kind kind, uint64_t value) {
    if (value < kEscape) {
        bytes_.push_back(uint8_t(kind) | uint8_t(value << 3));
        return;
    }
    bytes_.push_back(uint8_t(kind) | uint8_t(kEscape << 3));
    Varint(value - kEscape);
}

// Fields go out in the order EventFields reads them. Subtractions are made in 64 bits, as two
// 32-bit positions may lie further apart than 32 bits can say.
void RecordWriter::PutEvent(const Event& e) {
    Put(Kind::Event, uint64_t(e.kind));
    switch (e.kind) {
    case EventKind::PointerMove:
        Varint(ZigZag(e.dx));
        Varint(ZigZag(e.dy));
        Varint(ZigZag(int64_t(e.x) - pointer_x_ - e.dx));
        Varint(ZigZag(int64_t(e.y) - pointer_y_ - e.dy));
        pointer_x_ = e.x;
        pointer_y_ = e.y;
        break;
    case EventKind::ButtonDown:
    case EventKind::ButtonUp:
        bytes_.push_back(uint8_t(e.button));
        Varint(ZigZag(int64_t(e.x) - pointer_x_));
        Varint(ZigZag(int64_t(e.y) - pointer_y_));
        break;
    case EventKind::KeyDown:
    case EventKind::KeyUp: bytes_.push_back(e.key); break;
    default: break;
    }
}

void RecordWriter::PutFrame(const std::vector<int64_t>& state, std::vector<int64_t>& last) {
    // New entries start at zero, so a first frame with an empty `last` records its nonzero fields
    // in full.
    last.resize(state.size(), 0);
    uint64_t mask = 0;
    for (size_t i = 0; i < state.size() && i < 64; ++i)
        if (state[i] != last[i]) mask |= uint64_t(1) << i;
    Put(Kind::Frame, mask);
    for (size_t i = 0; i < state.size() && i < 64; ++i) {
        if (!(mask >> i & 1)) continue;
        // Unsigned subtraction wraps instead of overflowing, and adding the difference back the
        // same way restores the field. State {5, 7, 9} after {5, 4, 9} writes mask 0b010 and the
        // one difference 3.
        Varint(ZigZag(int64_t(uint64_t(state[i]) - uint64_t(last[i]))));
        last[i] = state[i];
    }
}

std::vector<uint8_t> MakeChunk(const std::vector<uint8_t>& records) {
    const size_t n = records.size();
    // A longer chunk's length would wrap: a demo no reader could read.
    if (n > kLargestChunkBytes) std::abort();
    std::vector<uint8_t> chunk(4 + n + 4);
    // For 5 bytes of records the chunk opens with 05 00 FA FF. The cast is needed because ~ works
    // on a wider int.
    const uint16_t length = uint16_t(n), complement = uint16_t(~length);
    const uint32_t crc = Crc32(records.data(), n);
    chunk[0] = uint8_t(length);
    chunk[1] = uint8_t(length >> 8);
    chunk[2] = uint8_t(complement);
    chunk[3] = uint8_t(complement >> 8);
    std::copy(records.begin(), records.end(), chunk.begin() + 4);
    for (int i = 0; i < 4; ++i) chunk[4 + n + i] = uint8_t(crc >> (8 * i));
    return chunk;
}

ChunkStart ReadChunkStart(const uint8_t* at, size_t available) {
    ChunkStart start;
    if (available < 4) {
        start.ending = Ending::CutShort;
        return start;
    }
    // The complement is compared before the length is used, so a garbled length counts as damage
    // and not as a file cut short. A length of 10 needs 18 bytes in all.
    uint16_t n = uint16_t(at[0] | at[1] << 8);
    uint16_t not_n = uint16_t(at[2] | at[3] << 8);
    start.length = n;
    if (uint16_t(~n) != not_n)
        start.ending = Ending::Damaged;
    else if (available < size_t(4) + n + 4)
        start.ending = Ending::CutShort;
    return start;
}

// Reads four bytes past the records, so call it only after ReadChunkStart has found the chunk
// Whole.
bool ChunkCheckHolds(const uint8_t* records, size_t length) {
    return Get32(records + length) == Crc32(records, length);
}

bool DecodeRecords(const uint8_t* records, size_t size, PointerAt& pointer,
                   std::vector<Record>& out) {
    RecordReader reader(records, size, pointer);
    for (Record r; !reader.AtEnd();) {
        // On failure, records already appended stay in `out` and the pointer may have moved, so a
        // caller must discard both or stop.
        if (!reader.Next(r)) return false;
        out.push_back(std::move(r));
    }
    return true;
}

Body DecodeBody(const std::vector<uint8_t>& bytes, size_t offset) {
    Body body;
    PointerAt pointer;
    size_t at = offset;
    while (at < bytes.size()) {
        // Noted before the chunk is examined, so it already points at its first byte if decoding
        // stops here.
        body.damage_at = at;
        ChunkStart start = ReadChunkStart(bytes.data() + at, bytes.size() - at);
        const uint8_t* records = bytes.data() + at + 4;
        if (start.ending == Ending::Whole && !ChunkCheckHolds(records, start.length))
            start.ending = Ending::Damaged;
        // Decoded into a list of its own, so a chunk that proves malformed halfway adds none of
        // its records to the body.
        std::vector<Record> chunk;
        if (start.ending == Ending::Whole && !DecodeRecords(records, start.length, pointer, chunk))
            start.ending = Ending::Damaged;
        if (start.ending != Ending::Whole) {
            body.ending = start.ending;
            return body;
        }
        body.records.insert(body.records.end(), std::make_move_iterator(chunk.begin()),
                            std::make_move_iterator(chunk.end()));
        at += size_t(4) + start.length + 4;
    }
    body.damage_at = at;
    return body;
}

}  // namespace platform::demo
