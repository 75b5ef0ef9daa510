/*
 * Records a scripted game through the harness, loads the resulting demo into memory and turns
 * decoded records back into demo bytes. RecordWholeGame has to run before the index lookups, since
 * they search the body it decodes. A test can alter a copy of those records, or pass an edit, and
 * have Encode build a new demo from them.
 */
#include "demo_fixture.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace platform::demo;

std::string WholeGameScript() {
    std::ifstream in(KVIM_SOURCE_DIR "/tests/web/replay_game.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    const std::string before = "4000 move 400 380\n";
    size_t at = script.find(before);
    if (at != std::string::npos) script.insert(at + before.size(), "4000 shot script.bmp\n");
    return script;
}

std::vector<uint8_t> Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

void Write(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> Encode(const Header& header, const std::vector<Record>& records,
                            const FrameEdit& edit) {
    std::string text = EncodeHeader(header);
    std::vector<uint8_t> file(text.begin(), text.end());
    RecordWriter writer;
    std::vector<int64_t> state(header.state.size(), 0), last, edited;
    size_t in_chunk = 0;
    int64_t frame = 0;
    for (const Record& r : records) {
        if (r.kind == Kind::Event) {
            writer.PutEvent(r.event);
        } else if (r.kind == Kind::Frame) {
            size_t d = 0;
            // Bit i of the value marks field i as changed, and deltas holds one entry per set bit:
            // value 5 with deltas {3, -1} adds 3 to state[0] and -1 to state[2].
            for (size_t i = 0; i < state.size(); ++i)
                if (r.value >> i & 1) state[i] += r.deltas[d++];
            // The edit gets a copy, so a change to one frame does not leak into the running sums
            // of later frames.
            edited = state;
            if (edit) edit(frame, edited);
            writer.PutFrame(edited, last);
            ++frame;
        } else {
            writer.Put(r.kind, r.value);
        }
        if (++in_chunk == 500) {
            std::vector<uint8_t> chunk = MakeChunk(writer.Bytes());
            file.insert(file.end(), chunk.begin(), chunk.end());
            writer.Bytes().clear();
            in_chunk = 0;
        }
    }
    // Takes the records left over; after exactly 1000 records it is a third chunk made from no
    // bytes.
    std::vector<uint8_t> chunk = MakeChunk(writer.Bytes());
    file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

void DemoTest::RecordWholeGame(bool audio) {
    std::string args = "--record demo.k3d --trace script.csv";
    if (audio) args += " --audio script.wav";
    ASSERT_EQ(Replay(WholeGameScript(), args), 0) << stderr_;
    script_frags_ = Slurp(data_ / "Frags.frg");
    ASSERT_EQ(script_frags_.size(), 4u);
    // Removed so that a score file found after playback can only come from the playback.
    fs::remove(data_ / "Frags.frg");
    demo_ = Slurp(work_ / "demo.k3d");
    size_t body = 0;
    std::string error;
    ASSERT_TRUE(DecodeHeader(demo_, header_, body, error)) << error;
    body_ = DecodeBody(demo_, body);
    ASSERT_EQ(body_.ending, Ending::Whole);
    body_at_ = body;
}

// Frames count from 0; past the last one the result is records.size() or more, not a valid index.
size_t DemoTest::FrameRecord(int64_t frame) const {
    size_t at = Next(Kind::Frame, 0);
    for (int64_t f = 0; f < frame; ++f) at = Next(Kind::Frame, at + 1);
    return at;
}

size_t DemoTest::Next(Kind kind, size_t from) const {
    while (from < body_.records.size() && body_.records[from].kind != kind) ++from;
    return from;
}
